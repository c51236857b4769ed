# `make package` (the `package` target): gravity_<version>_<arch>.deb with everything the
# install rules put in place, under /usr. The libraries' run-time dependencies come from
# dpkg-shlibdeps; to those, what they load or read without linking it: the libdecor plugin
# that draws a Wayland window's title bar and frame, and the default font.
execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE GRAVITY_DEB_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT GRAVITY_DEB_ARCHITECTURE)
  set(GRAVITY_DEB_ARCHITECTURE amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gravity)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Gravity toys, and the display and Graph libraries they draw with")
set(CPACK_PACKAGE_DESCRIPTION
    "Four small interactive gravity programs (tribody, driftfield, swarmfall, orrery) and \
the showcase example, with the shared libraries they use: the display library (a window \
with a back buffer, drawing, text and input) and the pixel-plotting Graph platform, their \
headers, a CMake package and pkg-config files.")
set(CPACK_PACKAGE_CONTACT "Gravity developers <gravity@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${GRAVITY_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libdecor-0-plugin-1-cairo, fonts-dejavu-core")
# shlibs entries for packages built against the libraries; CPack adds the ldconfig calls.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_STRIP_FILES OFF)
include(CPack)

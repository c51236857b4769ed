# The installed package: the shared libraries with their public headers, a CMake package
# (find_package(gravity) gives gravity::display and gravity::graph) and pkg-config files;
# the `uninstall` target; and `make package`, a .deb of all of it with the programs.
include(CMakePackageConfigHelpers)

set(GRAVITY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gravity)

install(TARGETS gravity_runtime gravity_display gravity_graph
        EXPORT gravityTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT gravityTargets NAMESPACE gravity:: DESTINATION ${GRAVITY_CMAKE_DIR})

configure_package_config_file(cmake/gravityConfig.cmake.in
  ${PROJECT_BINARY_DIR}/gravityConfig.cmake
  INSTALL_DESTINATION ${GRAVITY_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/gravityConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/gravityConfig.cmake
              ${PROJECT_BINARY_DIR}/gravityConfigVersion.cmake
        DESTINATION ${GRAVITY_CMAKE_DIR})

# The .pc files find the prefix from where they lie, so the tree installs anywhere.
file(RELATIVE_PATH GRAVITY_PC_TO_PREFIX
     /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" GRAVITY_PC_TO_PREFIX "${GRAVITY_PC_TO_PREFIX}")
foreach(library display graph)
  configure_file(cmake/gravity-${library}.pc.in
                 ${PROJECT_BINARY_DIR}/gravity-${library}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/gravity-${library}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(GRAVITY_REFERENCE)
  gravity_reference(${PROJECT_BINARY_DIR}/reference/html)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/reference/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/html)
endif()

# Removes what the last `cmake --install` of this build put in place (its install_manifest.txt).
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -D MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/GravityUninstall.cmake
  COMMENT "Removing the files of the last install")

include(GravityDebian)

# Finds what the build needs. A dependency that is missing stops the configure with the
# package that brings it on Debian/Ubuntu, Fedora and Arch (scripts/dependencies.txt).

set(GRAVITY_DEPENDENCY_TABLE ${CMAKE_CURRENT_LIST_DIR}/../scripts/dependencies.txt)

function(gravity_missing_dependency check)
  file(STRINGS ${GRAVITY_DEPENDENCY_TABLE} rows REGEX "^[a-z,]+[ \t]+${check}[ \t]")
  list(GET rows 0 row)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(GET fields 2 debian)
  list(GET fields 3 fedora)
  list(GET fields 4 arch)
  message(FATAL_ERROR "${check} not found. Install the package ${debian} (Debian/Ubuntu), "
                      "${fedora} (Fedora) or ${arch} (Arch), or run scripts/install-deps.")
endfunction()

# pkg_check_modules with an imported target PkgConfig::<prefix>, or the package to install.
macro(gravity_require_module prefix module)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    gravity_missing_dependency(pc:${module})
  endif()
endmacro()

# find_package(name), or a configure error naming the package that provides `need`.
macro(gravity_require_package name need)
  find_package(${name} QUIET)
  if(NOT ${name}_FOUND)
    gravity_missing_dependency(${need})
  endif()
endmacro()

# GRAVITY_DEJAVU_DIR: DejaVu Sans's folder, which the browser build packs and text on Linux
# falls back on. The programs look for it where the build machine has it (Debian's,
# Fedora's or Arch's folder), also when they are built for another machine.
macro(gravity_find_dejavu)
  find_path(GRAVITY_DEJAVU_DIR DejaVuSans.ttf
            PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu-sans-fonts
                  /usr/share/fonts/TTF
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT GRAVITY_DEJAVU_DIR)
    gravity_missing_dependency(font:DejaVu_Sans)
  endif()
endmacro()

macro(gravity_find_library_dependencies)
  if(EMSCRIPTEN)
    gravity_find_web_dependencies()
  else()
    gravity_find_linux_dependencies()
  endif()
endmacro()

# The browser build: FreeType built for WebAssembly from Debian's source package
# (scripts/build-freetype-web), and the DejaVu Sans files the programs embed.
macro(gravity_find_web_dependencies)
  set(GRAVITY_FREETYPE_PREFIX "${PROJECT_BINARY_DIR}/freetype" CACHE PATH
      "FreeType built for WebAssembly (scripts/build-freetype-web)")
  find_library(GRAVITY_FREETYPE_LIBRARY freetype PATHS ${GRAVITY_FREETYPE_PREFIX}/lib
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_path(GRAVITY_FREETYPE_INCLUDE_DIR ft2build.h PATHS ${GRAVITY_FREETYPE_PREFIX}/include/freetype2
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT GRAVITY_FREETYPE_LIBRARY OR NOT GRAVITY_FREETYPE_INCLUDE_DIR)
    message(FATAL_ERROR "FreeType for WebAssembly not found under ${GRAVITY_FREETYPE_PREFIX}: "
                        "run scripts/build-freetype-web (make web does).")
  endif()
  add_library(PkgConfig::FREETYPE INTERFACE IMPORTED)
  target_include_directories(PkgConfig::FREETYPE INTERFACE ${GRAVITY_FREETYPE_INCLUDE_DIR})
  target_link_libraries(PkgConfig::FREETYPE INTERFACE ${GRAVITY_FREETYPE_LIBRARY})
  gravity_find_dejavu()
  find_package(Threads REQUIRED)
endmacro()

macro(gravity_find_linux_dependencies)
  gravity_require_package(PkgConfig cmd:pkg-config)
  gravity_require_module(SDL2 sdl2)
  gravity_require_module(FREETYPE freetype2)
  gravity_require_module(FONTCONFIG fontconfig)
  gravity_find_dejavu()
  gravity_require_module(LIBDW libdw)
  gravity_require_module(XLIB x11)  # the display-loss handling reads Xlib's header
  find_path(GRAVITY_BACKWARD_INCLUDE_DIR backward.hpp)
  if(NOT GRAVITY_BACKWARD_INCLUDE_DIR)
    gravity_missing_dependency(header:backward.hpp)
  endif()
  find_package(Threads REQUIRED)
endmacro()

macro(gravity_find_test_dependencies)
  gravity_require_package(GTest pc:gtest)
  gravity_require_package(X11 pc:x11)
  if(NOT X11_Xtst_FOUND)
    gravity_missing_dependency(pc:xtst)
  endif()
  gravity_require_package(PNG pc:libpng)
  gravity_require_module(WAYLAND_CLIENT wayland-client)  # a test breaks a connection by hand
endmacro()

macro(gravity_find_benchmark_dependencies)
  gravity_require_package(benchmark pc:benchmark)
endmacro()

# Cross-building for ARM64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu) against
# a sysroot of Debian's arm64 packages (scripts/make-arm64-sysroot; `make arm64` makes both).
# Programs and tests built here run on this machine under qemu-user, which the build names as
# its emulator. On an ARM64 machine none of this is needed: the native build is the ARM64
# build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GRAVITY_CROSS_TRIPLET aarch64-linux-gnu)

set(GRAVITY_ARM64_SYSROOT "${CMAKE_BINARY_DIR}/sysroot" CACHE PATH
    "Debian's arm64 packages unpacked (scripts/make-arm64-sysroot)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRAVITY_ARM64_SYSROOT)  # the checks' builds
if(NOT EXISTS "${GRAVITY_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "No arm64 sysroot in ${GRAVITY_ARM64_SYSROOT}: run "
                      "scripts/make-arm64-sysroot (make arm64 does).")
endif()
set(CMAKE_SYSROOT "${GRAVITY_ARM64_SYSROOT}")

set(CMAKE_C_COMPILER ${GRAVITY_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GRAVITY_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${GRAVITY_CROSS_TRIPLET})

# Libraries, headers and package files from the sysroot alone; programs from the machine.
set(CMAKE_FIND_ROOT_PATH "${GRAVITY_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GRAVITY_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${GRAVITY_ARM64_SYSROOT}/usr/lib/${GRAVITY_CROSS_TRIPLET}/pkgconfig:${GRAVITY_ARM64_SYSROOT}/usr/share/pkgconfig")

# The sysroot's libraries find theirs through absolute paths in their package (libc's linker
# scripts) and the loader's default folders, which the link follows within the sysroot.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${GRAVITY_ARM64_SYSROOT}/lib/${GRAVITY_CROSS_TRIPLET}:${GRAVITY_ARM64_SYSROOT}/usr/lib/${GRAVITY_CROSS_TRIPLET}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_EXE_LINKER_FLAGS_INIT}")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${GRAVITY_ARM64_SYSROOT}")

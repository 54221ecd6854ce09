# Cross-compiling the Linux program for arm64 on an x86-64 Debian machine
# with Debian's cross compiler. The arm64 root made by tools/arm64/root.sh is
# the system root: its headers, libraries and Qt's CMake files are the arm64
# ones, and the build machine's own packages stay as they are. Qt's tools
# (moc) are the build machine's, of the same Qt release.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

# Where tools/arm64/root.sh keeps it (ZENTAPHYL_ARM64_CACHE moves both).
if(DEFINED ENV{ZENTAPHYL_ARM64_CACHE})
  set(_zentaphyl_arm64_cache "$ENV{ZENTAPHYL_ARM64_CACHE}")
else()
  set(_zentaphyl_arm64_cache /var/cache/zentaphylfront/arm64)
endif()
set(ZENTAPHYL_ARM64_ROOT "${_zentaphyl_arm64_cache}/root"
    CACHE PATH "The arm64 root: system root of the build and machine of its tests")
set(CMAKE_SYSROOT ${ZENTAPHYL_ARM64_ROOT})
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and packages from the arm64 root only; programs (python3,
# lintian, the display server the tests start) by their paths on the build
# machine, which are the same inside the root.
set(CMAKE_FIND_ROOT_PATH ${ZENTAPHYL_ARM64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr CACHE PATH "Qt's tools for the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Their CMake files")

# pkg-config reads the root's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ZENTAPHYL_ARM64_ROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    "${ZENTAPHYL_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZENTAPHYL_ARM64_ROOT}/usr/share/pkgconfig")

# The package is named for the processor it is built for, not the build
# machine's (dpkg would say amd64 here).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)

# Every test runs inside the arm64 root, under emulation.
get_filename_component(_zentaphyl_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${_zentaphyl_source_dir}/tools/arm64/run-in-root.sh;${ZENTAPHYL_ARM64_ROOT}")

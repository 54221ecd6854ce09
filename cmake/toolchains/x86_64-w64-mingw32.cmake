# Cross-compiling the Windows program on Debian with MinGW-w64 (64-bit).
# The posix-thread compilers give the C++ standard library its threads and
# mutexes (GoogleTest needs them); linking statically leaves the executable
# with no DLL of ours or of the compiler's beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZENTAPHYL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZENTAPHYL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTAPHYL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTAPHYL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ZENTAPHYL_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${ZENTAPHYL_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# Libraries, headers and packages come from the MinGW tree only; programs
# (python3, wrestool, makensis) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZENTAPHYL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Executables built here run under Wine, in a prefix of the build tree's own
# (build/<preset>/wine), never in the user's ~/.wine.
get_filename_component(_zentaphyl_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${_zentaphyl_source_dir}/tools/wine/run.sh;${CMAKE_BINARY_DIR}/wine")

# The release executable ships stripped. -O2 as in the Linux build: at -O3
# this GCC 12 warns falsely (-Wrestrict) inside std::string's operator+.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for release builds")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for release builds")

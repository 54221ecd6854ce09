# Compiling for the web: Debian's emscripten (package emscripten), WebAssembly
# in 32 bits, with node running what is built here (the panel's tests).
get_filename_component(_zentaphyl_toolchains "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)

# Node 18 and later have a fetch() of their own, which this emscripten's
# loader then takes for a browser's and cannot load a file's program with.
find_program(ZENTAPHYL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZENTAPHYL_NODE};--no-experimental-fetch")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's settings, with its node told where Debian keeps node modules:
# the optimizer needs acorn (package node-acorn) from there.
set(CMAKE_C_FLAGS_INIT "--em-config ${_zentaphyl_toolchains}/emscripten-config.py")
# C++ exceptions are caught as on the other builds (emscripten's default
# turns every throw into an abort): the panel reports misuse by throwing, and
# its tests check that it does.
set(CMAKE_CXX_FLAGS_INIT "--em-config ${_zentaphyl_toolchains}/emscripten-config.py -fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

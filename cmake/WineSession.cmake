# The Wine session that the Windows build's tests share (tools/wine/session.sh):
# a fresh prefix in the build tree, a persistent Wine server and a virtual
# display with a window manager. CTest starts it before the first test that
# needs it and stops it after the last.
#
# Scripts that drive Windows programs source tools/wine/env.sh with
# ${ZENTAPHYL_WINE_SESSION}: it sets WINEPREFIX and DISPLAY and names Wine's
# binaries. Programs run through CMake's emulator (tools/wine/run.sh) find
# both by themselves.
set(ZENTAPHYL_WINE_SESSION ${PROJECT_BINARY_DIR}/wine)
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "tools/wine/run\\.sh;")
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 ZENTAPHYL_WINE_SESSION)
endif()
set(ZENTAPHYL_WINE_FIXTURE wine_session)
set(ZENTAPHYL_WINE_SCRIPTS ${PROJECT_SOURCE_DIR}/tools/wine)

add_test(NAME windows.session.start
         COMMAND bash ${ZENTAPHYL_WINE_SCRIPTS}/session.sh start ${ZENTAPHYL_WINE_SESSION})
add_test(NAME windows.session.stop
         COMMAND bash ${ZENTAPHYL_WINE_SCRIPTS}/session.sh stop ${ZENTAPHYL_WINE_SESSION})
set_tests_properties(windows.session.start PROPERTIES
                     FIXTURES_SETUP ${ZENTAPHYL_WINE_FIXTURE} TIMEOUT 300)
set_tests_properties(windows.session.stop PROPERTIES
                     FIXTURES_CLEANUP ${ZENTAPHYL_WINE_FIXTURE} TIMEOUT 120)

# Tests that run Windows programs.
function(zentaphyl_wine_tests)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED ${ZENTAPHYL_WINE_FIXTURE})
endfunction()

# Tests that open windows on the session's display. The keyboard focus is one
# for the whole display, so they run one at a time.
function(zentaphyl_wine_window_tests)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED ${ZENTAPHYL_WINE_FIXTURE}
                       RESOURCE_LOCK wine_display)
endfunction()

# In a cross build whose tests run through an emulator (the arm64 build: each
# test inside the arm64 root), every test goes through it, not only those
# whose command is one of our programs, which CMake sends through it itself:
# a test that is a script (python3, bash, cmake -P) runs the root's own
# interpreter and tools beside the arm64 programs it starts.
# add_test(NAME ... COMMAND ...) is the only form our suites use.
function(add_test)
  cmake_parse_arguments(PARSE_ARGV 0 _test "COMMAND_EXPAND_LISTS" "NAME;WORKING_DIRECTORY"
                        "COMMAND;CONFIGURATIONS")
  if(NOT _test_NAME OR NOT _test_COMMAND OR _test_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_test: only add_test(NAME name COMMAND command...) is handled here")
  endif()
  list(GET _test_COMMAND 0 _program)
  if(NOT TARGET "${_program}")
    list(PREPEND _test_COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  set(_options "")
  if(_test_WORKING_DIRECTORY)
    list(APPEND _options WORKING_DIRECTORY "${_test_WORKING_DIRECTORY}")
  endif()
  if(_test_CONFIGURATIONS)
    list(APPEND _options CONFIGURATIONS ${_test_CONFIGURATIONS})
  endif()
  if(_test_COMMAND_EXPAND_LISTS)
    list(APPEND _options COMMAND_EXPAND_LISTS)
  endif()
  _add_test(NAME "${_test_NAME}" COMMAND ${_test_COMMAND} ${_options})
endfunction()

# A test that runs on the build machine itself, as a native build's would,
# and reaches into the root only where it says so (the arm64 window's check
# beside the build machine's own window).
function(zentaphyl_host_test)
  _add_test(${ARGV})
endfunction()

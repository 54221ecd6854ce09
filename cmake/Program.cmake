include(GNUInstallDirs)

# zentaphyl_program(<target> [INSTALL] [<extra sources>...])
#
# Defines a program that opens the window, on the front end this build is
# for: the shipped program, and the benchmarks' builds of it with a probe
# linked in (their extra sources). On Windows a window program with the
# version record and the icon (packaging/ makes them, before the programs),
# the manifest and the photographs, linked statically, entered at wWinMain;
# on Linux the Qt program. INSTALL names it after the executable the
# identity gives and installs it; a stripped install drops the compiler's
# version note, which nothing reads at run time.
function(zentaphyl_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INSTALL" "" "")
  if(WIN32)
    add_executable(${target} WIN32 ${PROJECT_SOURCE_DIR}/winshell/main.cpp
                   ${ZENTAPHYL_RC_FILE} ${arg_UNPARSED_ARGUMENTS})
    # -municode: the entry point is wWinMain. Static: no DLL of the
    # compiler's own goes with the program.
    target_link_options(${target} PRIVATE -municode -static)
    target_link_libraries(${target} PRIVATE zentaphyl_winshell zentaphyl_winshell_resources
                          zentaphyl_options)
    # The resource compiler does not tell which files the script takes in:
    # a redrawn icon must still make the executable anew.
    set_source_files_properties(${ZENTAPHYL_RC_FILE} TARGET_DIRECTORY ${target} PROPERTIES
                                OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/assets/ZentaphylFront.ico)
  else()
    add_executable(${target} ${PROJECT_SOURCE_DIR}/shell/main.cpp ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE zentaphyl_shell zentaphyl_options)
  endif()
  if(NOT arg_INSTALL)
    return()
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ZENTAPHYL_EXECUTABLE})
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_OBJCOPY)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endif()
endfunction()

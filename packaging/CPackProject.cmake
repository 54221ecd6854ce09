# Read by cpack before it makes each package.

# Every packaged file carries the build's one time (CPack's DEB generator
# takes it from SOURCE_DATE_EPOCH, the Windows packages' staged files from
# packaging/windows/SourceTimes.cmake): the time that configuring fixed
# (cmake/SourceDate.cmake), whether the build's package target runs cpack
# or someone runs it by hand, and whatever the environment says meanwhile.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_ZENTAPHYL_BUILD_EPOCH})

# A zip stores each file's time as the local time of the one who packs it:
# the build's time in universal time, whatever the time zone.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(ENV{TZ} "UTC")
endif()

# A new Debian package replaces the ones before (of other versions, say) in
# the package folder, so that installing "packages/*.deb" takes just the one.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB _older "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}_*.deb")
  if(_older)
    file(REMOVE ${_older})
  endif()
endif()

# The source archive (the only package made from no install tree) holds
# exactly the files git tracks, copied into a fresh folder that cpack packs
# whole. Sources that are not a git checkout, such as an unpacked archive, are
# packed as they are, without the build tree.
find_program(_git git)
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  # The sources sit at the top of the archive, not under the /usr that the
  # Debian package installs to.
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(_source ${CPACK_ZENTAPHYL_SOURCE_DIR})
  set(_files "")
  if(_git AND EXISTS ${_source}/.git)
    execute_process(COMMAND ${_git} -c core.quotePath=false ls-files
                    WORKING_DIRECTORY ${_source}
                    OUTPUT_VARIABLE _listing
                    COMMAND_ERROR_IS_FATAL ANY)
    # git quotes a name it cannot print plainly, and a CMake list cannot hold
    # a semicolon: such a name stops the archive rather than go missing.
    if(_listing MATCHES "(^|\n)\"" OR _listing MATCHES ";")
      message(FATAL_ERROR "A tracked file name holds a quote, a semicolon or a line break")
    endif()
    string(REPLACE "\n" ";" _files "${_listing}")
  endif()
  if(_files)
    set(_stage ${CPACK_ZENTAPHYL_SOURCE_STAGE})
    file(REMOVE_RECURSE ${_stage})
    foreach(_file IN LISTS _files)
      # A tracked file deleted from the work tree is not in it any more.
      if(_file STREQUAL "" OR NOT EXISTS ${_source}/${_file})
        continue()
      endif()
      get_filename_component(_folder ${_file} DIRECTORY)
      file(COPY ${_source}/${_file} DESTINATION ${_stage}/${_folder})
    endforeach()
    set(CPACK_INSTALLED_DIRECTORIES "${_stage};/")
    set(CPACK_IGNORE_FILES "")
  else()
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" _binary "${CPACK_ZENTAPHYL_BINARY_DIR}")
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" _source_re "${_source}")
    set(CPACK_IGNORE_FILES "^${_binary}/" "^${_source_re}/build/" "/\\.git/" "~$")
  endif()
endif()

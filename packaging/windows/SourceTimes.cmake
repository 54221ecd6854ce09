# Run by cpack once the files to pack are staged: every staged file and
# folder gets the time SOURCE_DATE_EPOCH names (packaging/CPackProject.cmake
# sets it), so that the installer and the zip hold no time of the build.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set for the package")
endif()
find_program(_touch touch REQUIRED)
file(GLOB_RECURSE _staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT _staged)
foreach(_path IN LISTS _staged)
  execute_process(COMMAND ${_touch} -h -d @$ENV{SOURCE_DATE_EPOCH} ${_path}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

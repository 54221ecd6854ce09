# The numbers in the names of asset files: zentaphyl_numbered_files(<out>
# <glob> <regex>) sets <out> to the first group of <regex> in the name of
# each file <glob> finds, ascending. A new file needs nothing but itself.
function(zentaphyl_numbered_files out glob regex)
  file(GLOB _found CONFIGURE_DEPENDS ${glob})
  set(_numbers "")
  foreach(_file IN LISTS _found)
    get_filename_component(_name ${_file} NAME)
    if(_name MATCHES "${regex}")
      list(APPEND _numbers ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SORT _numbers COMPARE NATURAL)
  set(${out} ${_numbers} PARENT_SCOPE)
endfunction()

# The photograph at each density there is: assets/instrument.png (1x) and
# every assets/instrument@<n>x.png. The photograph library
# (panel/CMakeLists.txt) compiles in what this finds for every front end, so
# a new density needs nothing but its file.
#   zentaphyl_photographs(<scales> <files>): the scales, ascending, and the
#   files in the same order.
function(zentaphyl_photographs scales_out files_out)
  set(_assets ${PROJECT_SOURCE_DIR}/assets)
  zentaphyl_numbered_files(_scales ${_assets}/instrument@*x.png "^instrument@([2-9])x\\.png$")
  set(_files "")
  foreach(_scale IN LISTS _scales)
    list(APPEND _files ${_assets}/instrument@${_scale}x.png)
  endforeach()
  if(EXISTS ${_assets}/instrument.png)
    list(PREPEND _scales 1)
    list(PREPEND _files ${_assets}/instrument.png)
  endif()
  if(NOT _scales)
    message(FATAL_ERROR "No photograph found in ${_assets}")
  endif()
  set(${scales_out} ${_scales} PARENT_SCOPE)
  set(${files_out} ${_files} PARENT_SCOPE)
endfunction()

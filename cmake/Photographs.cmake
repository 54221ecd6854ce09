# The photograph at each density there is: assets/instrument.png (1x) and
# every assets/instrument@<n>x.png. Both front ends compile in what this
# finds, so a new density needs nothing but its file.
#   zentaphyl_photographs(<scales> <files>): the scales, ascending, and the
#   files in the same order.
function(zentaphyl_photographs scales_out files_out)
  file(GLOB _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/instrument.png
       ${PROJECT_SOURCE_DIR}/assets/instrument@*x.png)
  set(_scales "")
  foreach(_file IN LISTS _found)
    get_filename_component(_name ${_file} NAME)
    if(_name STREQUAL "instrument.png")
      list(APPEND _scales 1)
    elseif(_name MATCHES "^instrument@([1-9])x\\.png$")
      list(APPEND _scales ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(SORT _scales COMPARE NATURAL)
  if(NOT _scales)
    message(FATAL_ERROR "No photograph found in ${PROJECT_SOURCE_DIR}/assets")
  endif()
  set(_files "")
  foreach(_scale IN LISTS _scales)
    if(_scale EQUAL 1)
      list(APPEND _files ${PROJECT_SOURCE_DIR}/assets/instrument.png)
    else()
      list(APPEND _files ${PROJECT_SOURCE_DIR}/assets/instrument@${_scale}x.png)
    endif()
  endforeach()
  set(${scales_out} ${_scales} PARENT_SCOPE)
  set(${files_out} ${_files} PARENT_SCOPE)
endfunction()

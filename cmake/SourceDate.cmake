# Fixed dates for whatever the build writes into packaged files, so that the
# same sources give the same package whenever and wherever they are built.
#
# ZENTAPHYL_RELEASE_EPOCH      midnight UTC of ZENTAPHYL_RELEASE_DATE, in Unix
#                              seconds: the date of the changelog entry and of
#                              the manual page.
# ZENTAPHYL_RELEASE_RFC2822    the same moment as a changelog writes it.
# ZENTAPHYL_SOURCE_DATE_EPOCH  the time of the sources, which every packaged
#                              file carries: SOURCE_DATE_EPOCH from the
#                              environment when it is set, else the time of
#                              the last commit, else the release's.

# Unix seconds of midnight UTC of a date written YYYY-MM-DD.
function(zentaphyl_date_epoch out date)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9])$")
    message(FATAL_ERROR "A date must be written YYYY-MM-DD: '${date}'")
  endif()
  # A leading 1 keeps "08" and "09" from reading as octal.
  math(EXPR year "1${CMAKE_MATCH_1} - 10000")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  # Days since 1970-01-01 in the proleptic Gregorian calendar, counted in
  # 400-year eras of years that begin in March (so that leap days come last).
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR month_from_march "(${month} + 9) % 12")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

zentaphyl_date_epoch(ZENTAPHYL_RELEASE_EPOCH "${ZENTAPHYL_RELEASE_DATE}")

# string(TIMESTAMP) formats the time SOURCE_DATE_EPOCH names, in the C locale.
set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${ZENTAPHYL_RELEASE_EPOCH})
string(TIMESTAMP ZENTAPHYL_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP _check "%Y-%m-%d" UTC)
if(_saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
endif()
if(NOT _check STREQUAL ZENTAPHYL_RELEASE_DATE)
  message(FATAL_ERROR "The release date ${ZENTAPHYL_RELEASE_DATE} came back as ${_check}")
endif()

if(NOT _saved_epoch STREQUAL "")
  if(NOT _saved_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds: '${_saved_epoch}'")
  endif()
  set(ZENTAPHYL_SOURCE_DATE_EPOCH ${_saved_epoch})
else()
  set(ZENTAPHYL_SOURCE_DATE_EPOCH ${ZENTAPHYL_RELEASE_EPOCH})
  # Only a checkout of this project itself counts; sources unpacked inside
  # some other repository take the release's date.
  find_package(Git QUIET)
  if(Git_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE _commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _status ERROR_QUIET)
    if(_status EQUAL 0 AND _commit_time MATCHES "^[0-9]+$")
      set(ZENTAPHYL_SOURCE_DATE_EPOCH ${_commit_time})
    endif()
    # A new commit configures again, so that the packages carry its time.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute
                            --git-path logs/HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE _head_log OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _status ERROR_QUIET)
    if(_status EQUAL 0 AND EXISTS "${_head_log}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_head_log}")
    endif()
  endif()
endif()
unset(_saved_epoch)
unset(_check)
unset(_commit_time)
unset(_head_log)
unset(_status)

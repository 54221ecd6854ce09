# Fixed dates for whatever the build writes into packaged files, so that the
# same sources give the same package whenever and wherever they are built.
#
# ZENTAPHYL_RELEASE_EPOCH    midnight UTC of ZENTAPHYL_RELEASE_DATE, in Unix
#                            seconds: the date of the changelog entry and of
#                            the manual page.
# ZENTAPHYL_RELEASE_RFC2822  the same moment as a changelog writes it.
# ZENTAPHYL_BUILD_EPOCH      the time the build writes wherever a tool asks
#                            for one: SOURCE_DATE_EPOCH as the environment
#                            gave it when configuring, else the release's.
#
# The build's own tools run with SOURCE_DATE_EPOCH set to it. (The resource
# compiler, for one, stores a time for every file it embeds, and would
# otherwise take each file's modification time; the Windows linker stamps
# the time of the link into each program's header.) So do the packages'
# files, whether cpack runs from the build's package target or on its own
# (packaging/CPackProject.cmake).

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

if(_saved_epoch MATCHES "^[0-9]+$")
  set(ZENTAPHYL_BUILD_EPOCH ${_saved_epoch})
else()
  set(ZENTAPHYL_BUILD_EPOCH ${ZENTAPHYL_RELEASE_EPOCH})
endif()
# The launcher of custom commands is free unless CTest's launchers hold it.
get_property(_launcher GLOBAL PROPERTY RULE_LAUNCH_CUSTOM)
if(NOT _launcher)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZENTAPHYL_BUILD_EPOCH}")
endif()
# The Windows linker writes a time into every program's header (and so into
# its checksum): the same one, not the time of the link.
get_property(_launcher GLOBAL PROPERTY RULE_LAUNCH_LINK)
if(WIN32 AND NOT _launcher)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZENTAPHYL_BUILD_EPOCH}")
endif()
unset(_saved_epoch)
unset(_check)
unset(_launcher)

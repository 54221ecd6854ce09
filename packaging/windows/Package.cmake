# The Windows program's packages: a 64-bit installer (NSIS) that installs it
# for all users or for the current user, with a Start-menu shortcut and an
# entry in the list of installed programs, and a zip of the executable and
# its licence. Both are built by
# `cmake --build --preset windows --target package` into build/windows/packages.
# Included by packaging/CMakeLists.txt after what every package says, before
# it includes CPack.

# Text for the installer script: NSIS expands "$" and ends strings at quotes.
function(zentaphyl_nsis_escape out value)
  string(REPLACE "$" "$$" value "${value}")
  string(REPLACE "\"" "$\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR "NSIS;ZIP")
# Windows names programs and their files as the product is spelled.
set(CPACK_PACKAGE_NAME ${ZENTAPHYL_PRODUCT_NAME})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${ZENTAPHYL_PRODUCT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${ZENTAPHYL_PRODUCT_NAME})
# The release executable is stripped as it is linked; stripping it again here
# would only change its bytes.
set(CPACK_STRIP_FILES OFF)

zentaphyl_nsis_escape(CPACK_NSIS_PACKAGE_NAME "${ZENTAPHYL_PRODUCT_NAME}")
zentaphyl_nsis_escape(CPACK_NSIS_DISPLAY_NAME "${ZENTAPHYL_PRODUCT_NAME}")
# The publisher the list of installed programs shows is the company the
# executable's version record names.
zentaphyl_nsis_escape(CPACK_ZENTAPHYL_PUBLISHER "${ZENTAPHYL_COMPANY_NAME}")
zentaphyl_nsis_escape(CPACK_NSIS_URL_INFO_ABOUT "${ZENTAPHYL_WEB_ADDRESS}")
zentaphyl_nsis_escape(CPACK_ZENTAPHYL_COPYRIGHT "${ZENTAPHYL_COPYRIGHT}")
set(CPACK_ZENTAPHYL_WINDOW_CLASS ${ZENTAPHYL_WINDOW_CLASS})
set(CPACK_ZENTAPHYL_VERSION_NUMERIC ${ZENTAPHYL_VERSION_NUMERIC})
set(CPACK_NSIS_INSTALLED_ICON_NAME ${ZENTAPHYL_ORIGINAL_FILENAME})
set(CPACK_NSIS_MUI_ICON ${ZENTAPHYL_ICON_FILE})
set(CPACK_NSIS_MUI_UNIICON ${ZENTAPHYL_ICON_FILE})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")

# CPack looks for NSIS.template.in here first: ours is a 64-bit installer.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The staged files carry the time of the sources, as the Debian package's
# do: the installer stores each file's time, and would otherwise store the
# time of the build.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SourceTimes.cmake)

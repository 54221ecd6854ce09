# Checks of the Windows program as built and as packaged: its version record
# and icon, its imports, the installer run under Wine, and the zip.
if(NOT TARGET ZentaphylFront)
  return()
endif()
find_program(ZENTAPHYL_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(ZENTAPHYL_XDOTOOL xdotool REQUIRED)
set(program $<TARGET_FILE:ZentaphylFront>)

add_test(NAME packaging.windows_executable_version_record
         COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/check_windows_resource.py
                 --identity ${identity_json} --exe ${program}
                 --ico ${PROJECT_SOURCE_DIR}/assets/ZentaphylFront.ico
                 --wrestool ${ZENTAPHYL_WRESTOOL})
add_test(NAME packaging.windows_executable_imports
         COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/check_windows_executable.py
                 --objdump ${ZENTAPHYL_MINGW_OBJDUMP} --exe ${program})

# The installer and the zip, made by CPack as `--target package` makes them.
set(packages ${work}/windows-packages)
add_test(NAME packaging.windows_packages_made
         COMMAND ${CMAKE_CPACK_COMMAND} --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
                 -B ${packages})
set_tests_properties(packaging.windows_packages_made PROPERTIES
                     FIXTURES_SETUP windows_packages TIMEOUT 120)
add_test(NAME packaging.windows_zip
         COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/check_windows_zip.py
                 --identity ${identity_json} --packages ${packages} --exe ${program})
add_test(NAME packaging.windows_installer
         COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/check_windows_installer.py
                 --identity ${identity_json} --runner ${ZENTAPHYL_WINE_SCRIPTS}/run.sh
                 --session ${ZENTAPHYL_WINE_SESSION}
                 --installer ${packages}/${ZENTAPHYL_PRODUCT_NAME}-${ZENTAPHYL_VERSION_TEXT}-win64.exe
                 --exe ${program} --caption ${ZENTAPHYL_WINDOW_CAPTION}
                 --xdotool ${ZENTAPHYL_XDOTOOL})
set_tests_properties(packaging.windows_zip PROPERTIES FIXTURES_REQUIRED windows_packages)
set_tests_properties(packaging.windows_installer PROPERTIES
                     FIXTURES_REQUIRED "windows_packages;${ZENTAPHYL_WINE_FIXTURE}"
                     RESOURCE_LOCK wine_display TIMEOUT 180)

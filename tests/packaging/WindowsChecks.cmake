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
                 --identity ${identity_json} --packages ${packages} --exe ${program}
                 --license ${PROJECT_SOURCE_DIR}/LICENSE)
set_tests_properties(packaging.windows_zip PROPERTIES FIXTURES_REQUIRED windows_packages)
# A copy that will not close, for the installer's test over a running copy.
add_executable(stubborn_copy WIN32 StubbornCopy.cpp)
target_compile_definitions(stubborn_copy PRIVATE UNICODE _UNICODE
                           "ZENTAPHYL_WINDOW_CLASS=L\"${ZENTAPHYL_WINDOW_CLASS}\"")
target_link_options(stubborn_copy PRIVATE -municode)
target_link_libraries(stubborn_copy PRIVATE zentaphyl_options)

# The installer under Wine: installs of each kind and their uninstalls, and
# installs over a running copy, and two kinds of install into one folder. They share the session's prefix and display,
# so they run one at a time.
foreach(scenario IN ITEMS installs running-copy one-folder)
  string(REPLACE "-" "_" name "packaging.windows_installer_${scenario}")
  add_test(NAME ${name}
           COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/check_windows_installer.py --scenario ${scenario}
                   --identity ${identity_json} --runner ${ZENTAPHYL_WINE_SCRIPTS}/run.sh
                   --session ${ZENTAPHYL_WINE_SESSION}
                   --installer ${packages}/${ZENTAPHYL_PRODUCT_NAME}-${ZENTAPHYL_VERSION_TEXT}-win64.exe
                   --exe ${program} --license ${PROJECT_SOURCE_DIR}/LICENSE
                   --caption ${ZENTAPHYL_WINDOW_CAPTION} --xdotool ${ZENTAPHYL_XDOTOOL}
                   --stubborn $<TARGET_FILE:stubborn_copy>)
  set_tests_properties(${name} PROPERTIES
                       FIXTURES_REQUIRED "windows_packages;${ZENTAPHYL_WINE_FIXTURE}"
                       RESOURCE_LOCK wine_display TIMEOUT 180)
endforeach()

# Two builds of the program, the installer and the zip from the release
# source archive, in different folders, one after the other and in different
# time zones, give the same bytes. Each builds the program afresh, with as
# many jobs as the processors the test holds.
set(source_archive_dir ${work}/source-package)
add_test(NAME packaging.windows_source_archive_built
         COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/build_package.py --cpack ${CMAKE_CPACK_COMMAND}
                 --generator TGZ --config ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake
                 --out ${source_archive_dir})
set_tests_properties(packaging.windows_source_archive_built PROPERTIES
                     FIXTURES_SETUP windows_source_archive)
add_test(NAME packaging.reproducible_windows
         COMMAND ${ZENTAPHYL_PYTHON3} ${checks}/check_reproducible.py --platform windows
                 --identity ${identity_json}
                 --archive ${source_archive_dir}/${ZENTAPHYL_PACKAGE_NAME}-${ZENTAPHYL_VERSION_TEXT}.tar.gz
                 --work-dir ${work}/reproducible --cmake ${CMAKE_COMMAND}
                 --cpack ${CMAKE_CPACK_COMMAND} --target ZentaphylFront --jobs 4)
set_tests_properties(packaging.reproducible_windows PROPERTIES
                     FIXTURES_REQUIRED windows_source_archive PROCESSORS 4 TIMEOUT 600)

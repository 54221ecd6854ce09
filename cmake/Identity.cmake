# The program's identity, written once. The project version, the values the
# application reports at run time, the Windows version record, the desktop
# entry and the AppStream metainfo are all made from these.
set(ZENTAPHYL_VERSION_NUMERIC "1.0.0.0")       # numeric file and product version
set(ZENTAPHYL_VERSION_TEXT "1.00")             # FileVersion and ProductVersion
set(ZENTAPHYL_PRODUCT_NAME "ZentaphylFront")   # ProductName
set(ZENTAPHYL_INTERNAL_NAME "ZentaphylFront")  # InternalName
set(ZENTAPHYL_ORIGINAL_FILENAME "ZentaphylFront.exe")
set(ZENTAPHYL_WEB_ADDRESS "https://zentaphyl.example")
set(ZENTAPHYL_COMPANY_NAME "Zentaphyl Mark X front v1.0 alpha (${ZENTAPHYL_WEB_ADDRESS})")
set(ZENTAPHYL_ORGANIZATION "Zentaphyl")
set(ZENTAPHYL_LANGUAGE "040904B0")             # United States English, Unicode
set(ZENTAPHYL_WINDOW_CAPTION "Zentaphyl X - FRONT")

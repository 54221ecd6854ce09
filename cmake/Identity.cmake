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
set(ZENTAPHYL_FILE_DESCRIPTION "ZentaphylFront") # FileDescription: what Task Manager and Explorer show
# LegalCopyright: the copyright line of LICENSE, word for word.
set(ZENTAPHYL_COPYRIGHT "Copyright (c) 2026 The ZentaphylFront authors")
# The class of the Windows program's window (winshell/Form1.cpp registers it,
# as identity::windowClass), by which its installer finds a running copy.
set(ZENTAPHYL_WINDOW_CLASS "ZentaphylFrontForm1")

# How the desktop knows the program: the reverse-DNS id names the desktop
# entry, the icon and the AppStream component, and is what the window reports
# as its application id, so that the desktop ties the window to its entry.
# All lower case, as AppStream asks of component ids.
set(ZENTAPHYL_ORGANIZATION_DOMAIN "zentaphyl.example")
set(ZENTAPHYL_APP_ID "example.zentaphyl.zentaphylfront")
set(ZENTAPHYL_EXECUTABLE "ZentaphylFront")
set(ZENTAPHYL_SUMMARY "Animated front panel of a hand-held instrument")
set(ZENTAPHYL_DESCRIPTION
    "ZentaphylFront shows the front of a hand-held instrument in a small window. Start brings the panel to life: two green lamps blink in turn, and two rows of eight lamps light up in pairs that move from the centre outwards. Stop puts the panel back to its idle look.")
set(ZENTAPHYL_RELEASE_DATE "2026-12-22")        # date of the release named by ZENTAPHYL_VERSION_TEXT
set(ZENTAPHYL_DEVELOPER_NAME "Zentaphyl")
set(ZENTAPHYL_MAINTAINER "Zentaphyl developers <developers@zentaphyl.example>")
set(ZENTAPHYL_PACKAGE_NAME "zentaphylfront")    # Debian package names are lower case
set(ZENTAPHYL_LICENSE "MIT")                    # SPDX name of the licence in LICENSE
set(ZENTAPHYL_RELEASE_NOTE
    "First release: the instrument's front panel with Start and Stop, the green lamps that blink in turn and the two rows of lamps whose lit pairs move outwards.")

#!/usr/bin/env bash
# Runs the Windows program under Wine on a virtual display, at 96 and at 192
# dots per inch, and takes a picture of its running window at each:
# docs/screenshots/windows-96dpi.png and windows-192dpi.png. The pictures
# come from the window tests' own run, so they pass those checks too.
# Usage: tools/screenshot-windows.sh   (builds the windows preset if needed)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$PWD/build/windows
if [ ! -e "$build/winshell/ZentaphylFront.exe" ] ||
    [ ! -e "$build/tests/winshell/open_system_menu.exe" ]; then
    cmake --preset windows
    cmake --build --preset windows
fi
session=$build/screenshots
pictures=$session/pictures
unset DISPLAY WAYLAND_DISPLAY
bash tools/wine/session.sh start "$session" >/dev/null
trap 'bash tools/wine/session.sh stop "$session" >/dev/null' EXIT
mkdir -p docs/screenshots
for dpi in 96 192; do
    python3 tests/winshell/window_test.py looks --dpi "$dpi" --save "$pictures" \
        --session "$session" \
        --program "$build/winshell/ZentaphylFront.exe" \
        --layout "$build/tools/layout/zentaphyl_layout.exe" \
        --menu-opener "$build/tests/winshell/open_system_menu.exe" \
        --keys tests/common/key-table.txt --assets assets
    cp "$pictures/windows-${dpi}dpi-running.png" "docs/screenshots/windows-${dpi}dpi.png"
done
echo "Wrote docs/screenshots/windows-96dpi.png and windows-192dpi.png"

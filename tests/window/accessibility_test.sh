#!/usr/bin/env bash
# The real program as a screen reader meets it: on a virtual X display under
# openbox, with the accessibility bus of a private session bus, read through
# AT-SPI by accessibility_check.py (the panel's name and description before
# and after Start and Stop, and the change events).
# Usage: accessibility_test.sh <program> <layout printer> <python3>
set -uo pipefail
program=$1
layout=$2
python=$3

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
start_xvfb 1280x1024x24
start_openbox

# A session bus of its own, which starts the accessibility bus when the
# checker first asks for it, and ends with the test. Both take their folder
# (the test's own runtime folder) and display from here, so that tests beside
# this one each have their own.
# The checker listens first and then starts the program, as a screen reader
# that runs before the program starts.
dbus-run-session -- "$python" "$(dirname "${BASH_SOURCE[0]}")/accessibility_check.py" \
    "$program" "$layout" || fail "the panel is not read as it should be"

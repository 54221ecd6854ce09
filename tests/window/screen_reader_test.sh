#!/usr/bin/env bash
# The real program read by the screen reader Orca, as a blind user hears it
# (screen_reader_check.py): on a virtual X display under openbox, with a
# session bus of its own, which starts the accessibility bus when Orca first
# asks for it. Orca's settings, speech-dispatcher's configuration and what
# was spoken live in a private folder in the build tree, removed at the end;
# on a failure the test prints Orca's and the servers' logs first.
# Usage: screen_reader_test.sh <program> <layout printer> <orca> <python3> <build folder>
set -uo pipefail
program=$1
layout=$2
orca=$3
python=$4
build=$5

# shellcheck source=tests/window/servers.sh
. "$(dirname "${BASH_SOURCE[0]}")/servers.sh"

private=$(mktemp -d "$build/screen-reader.XXXXXX")
trap 'cleanup; rm -rf "$private"' EXIT

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
start_xvfb 1280x1024x24
start_openbox

# Sockets in the short scratch folder ($tmp), whatever the build folder's
# path: a socket's path has room for about a hundred characters only.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$private/home" XDG_CONFIG_HOME="$private/config" XDG_DATA_HOME="$private/data" \
    XDG_CACHE_HOME="$private/cache" ZENTAPHYL_PRIVATE="$private"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
unset XDG_CONFIG_DIRS XDG_DATA_DIRS

if ! dbus-run-session -- "$python" "$(dirname "${BASH_SOURCE[0]}")/screen_reader_check.py" \
    "$program" "$layout" "$orca" "$python"; then
    for log in servers.log speechd-log/speech-dispatcher.log; do
        if [ -s "$private/$log" ]; then
            echo "--- $log (last lines):"
            tail -n 40 "$private/$log"
        fi
    done
    fail "the screen reader did not say what Start and Stop did"
fi

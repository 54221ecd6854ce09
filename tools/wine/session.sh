#!/usr/bin/env bash
# The Wine session the Windows tests run in, set up and torn down by CTest
# fixtures: a fresh prefix in the build tree, a persistent Wine server (each
# program then starts in a tenth of a second instead of waiting seconds for
# Wine's helpers to let go of CTest's output), and a virtual X display with
# a window manager for the tests that open windows.
# Usage: session.sh start|stop SESSION_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
action=$1
# shellcheck source=tools/wine/env.sh
source "$here/env.sh" "$2"
# shellcheck source=tools/lib/displays.sh
source "$here/../lib/displays.sh"
session=$zentaphyl_session

# Whether a process runs. An ended daemon stays a zombie until whatever
# adopted it reaps it, which in a container may take seconds.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# Ends a process recorded in a pid file, if it still runs and is still the
# program recorded (an old file may name a number the system has reused).
stop_recorded() {
    local file=$session/$1.pid program=$2 pid
    [ -s "$file" ] || return 0
    pid=$(cat "$file")
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$program" ] && kill "$pid" 2>/dev/null; then
        for _ in $(seq 50); do running "$pid" || break; sleep 0.05; done
        running "$pid" && kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$file"
}

stop_session() {
    if [ -d "$WINEPREFIX" ]; then
        "$ZENTAPHYL_WINESERVER" -k 2>/dev/null || true
        "$ZENTAPHYL_WINESERVER" -w 2>/dev/null || true
    fi
    stop_recorded openbox openbox
    stop_recorded xvfb Xvfb
    rm -f "$session/wineserver.pid"
    rm -f "$session/display"
    unset DISPLAY
}

# Starts a daemon detached from CTest's output, recording its pid.
start_detached() {
    local name=$1
    shift
    setsid "$@" </dev/null >"$session/$name.log" 2>&1 &
    echo $! >"$session/$name.pid"
}

start_display() {
    start_virtual_display --detached "$session" 1280x1024x24 -noreset || exit 1
    echo "$xvfb_pid" >"$session/xvfb.pid"
    # Without a window manager Wine cannot activate windows and closing one
    # takes seconds.
    # openbox keeps its log in a home of the session's own.
    mkdir -p "$session/home"
    HOME=$session/home start_detached openbox openbox --sm-disable
    wait_for_window_manager || true
    echo "$DISPLAY" >"$session/display"
}

case $action in
start)
    stop_session
    # A prefix booted during this same CTest run (when the test lists were
    # read) is fresh; any other is thrown away.
    if [ "$(cat "$WINEPREFIX/.booted" 2>/dev/null || true)" != "$PPID" ]; then
        rm -rf "$WINEPREFIX"
    fi
    start_display
    ZENTAPHYL_BOOTED_BY=$PPID zentaphyl_wine_boot
    # Persistent for a quarter of an hour after the last program, so that an
    # interrupted run does not leave it behind for good.
    start_detached wineserver "$ZENTAPHYL_WINESERVER" -f -p900
    for _ in $(seq 50); do
        "$ZENTAPHYL_WINE" cmd /c exit 0 >/dev/null 2>&1 </dev/null && break
        sleep 0.1
    done
    echo "Wine session: prefix $WINEPREFIX, display $DISPLAY"
    ;;
stop)
    stop_session
    rm -rf "$WINEPREFIX" "$TMPDIR" "${session:?}/home"
    echo "Wine session stopped"
    ;;
*)
    echo "usage: session.sh start|stop SESSION_DIR" >&2
    exit 2
    ;;
esac

# shellcheck shell=bash
# Virtual X displays and window managers for the scripts that open windows:
# the window tests, the Wine session, the screenshots, the benchmarks and the
# memory checks. Source it; it defines functions and changes nothing else.

# Runs a check every tenth of a second until it holds, for up to ten seconds;
# its status is the last check's.
wait_until() {
    for _ in $(seq 99); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Whether a window manager manages the screen of DISPLAY.
has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Waits up to ten seconds for a window manager on DISPLAY.
wait_for_window_manager() { wait_until has_window_manager; }

# Starts Xvfb on a free display number (-displayfd: a fixed number could
# clash with another server on this machine) and exports DISPLAY.
#   start_virtual_display [--detached] DIR SCREEN [XVFB OPTIONS...]
# SCREEN is WIDTHxHEIGHTxDEPTH. DIR receives display.number and xvfb.log.
# --detached starts it in a session of its own, for a server that outlives
# the script. Sets xvfb_pid; on failure prints the server's log, ends the
# server and returns 1.
start_virtual_display() {
    local launcher=()
    if [ "$1" = --detached ]; then
        launcher=(setsid)
        shift
    fi
    local dir=$1 screen=$2 number=""
    shift 2
    rm -f "$dir/display.number"
    "${launcher[@]}" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" \
        3>"$dir/display.number" </dev/null >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        number=$(tr -dc 0-9 <"$dir/display.number" 2>/dev/null || true)
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "the virtual X display did not start:" >&2
        cat "$dir/xvfb.log" >&2
        kill "$xvfb_pid" 2>/dev/null || true
        return 1
    fi
    export DISPLAY=:$number
}

# Runs the calling script again inside a virtual X display of its own
# (1280x1024, 24 bits), unless it already runs inside one, and ends with the
# script's status. Call it before the script's real work:
#   run_inside_virtual_display [--no-reset] "$0" "$@"
# --no-reset keeps the server from resetting each time its last client
# leaves, as a desktop's display never does. Inside, it returns at once with
# DISPLAY set (and the server's process number in
# ZENTAPHYL_VIRTUAL_DISPLAY_SERVER) and nothing else started.
run_inside_virtual_display() {
    [ -n "${ZENTAPHYL_VIRTUAL_DISPLAY:-}" ] && return 0
    local options=() dir status=0
    if [ "$1" = --no-reset ]; then
        options=(-noreset)
        shift
    fi
    dir=$(mktemp -d)
    unset DISPLAY WAYLAND_DISPLAY
    if start_virtual_display "$dir" 1280x1024x24 "${options[@]}"; then
        ZENTAPHYL_VIRTUAL_DISPLAY=$DISPLAY ZENTAPHYL_VIRTUAL_DISPLAY_SERVER=$xvfb_pid \
            bash "$@" || status=$?
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    else
        status=1
    fi
    rm -rf "$dir"
    exit "$status"
}

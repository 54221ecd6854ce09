# Sourced by the window tests: a scratch folder, and the servers a test
# starts, all ended in reverse order when the test exits.

tmp=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT

# Ends the test as failed, with what the program printed (in $tmp/out). A
# test with other logs to show defines its own after sourcing this.
fail() {
    echo "FAIL: $*"
    if [ -s "$tmp/out" ]; then
        echo "--- program output:"
        cat "$tmp/out"
    fi
    exit 1
}

# Runs a check every tenth of a second until it holds, for up to ten seconds;
# its status is the last check's.
wait_until() {
    for _ in $(seq 99); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Waits up to ten seconds for the program ($program_pid) to end, and sets
# status to its exit status.
wait_for_exit() {
    status="still running"
    for _ in $(seq 100); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid"
            status=$?
            return
        fi
        sleep 0.1
    done
}

has_display_number() { [ -s "$tmp/display" ]; }
has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A virtual X display of its own, of the given size (WIDTHxHEIGHTxDEPTH): the
# server picks a free display number, since other displays may run beside
# it. Sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 4 -screen 0 "$1" -nolisten tcp 4>"$tmp/display" \
        </dev/null >"$tmp/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until has_display_number || fail "the virtual X display did not start"
    export DISPLAY=":$(head -n1 "$tmp/display")"
}

# openbox on DISPLAY, waited for until it manages the screen.
start_openbox() {
    openbox --sm-disable </dev/null >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    wait_until has_window_manager || fail "openbox did not start"
}

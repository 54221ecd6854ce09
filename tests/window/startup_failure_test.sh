#!/usr/bin/env bash
# When no window can be shown, the program says why in one plain first line,
# adds the toolkit's own reason on a second line when it has one, and ends
# with status 1, never with an abort. Every case runs without a display and
# without standard input.
# Usage: startup_failure_test.sh <program> <directory of the unloadable plugin>
set -uo pipefail
program=$1
plugin_dir=$2
no_display='ZentaphylFront: cannot open the display; no window can be shown.'
no_support="ZentaphylFront: the window system's support library is missing or cannot be loaded; no window can be shown."

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A runtime directory with no compositor in it.
mkdir -m 700 "$tmp/runtime"

failures=0
# check <name> <first line> <text the second line holds, or "" for no second
# line> <environment and arguments...>
check() {
    local name=$1 first=$2 reason=$3
    shift 3
    local args=() envs=()
    for word in "$@"; do
        case "$word" in
        -platform | -display | --platform | --display | arg:*) args+=("${word#arg:}") ;;
        *) envs+=("$word") ;;
        esac
    done
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        -u QT_QPA_PLATFORM_PLUGIN_PATH XDG_RUNTIME_DIR="$tmp/runtime" "${envs[@]}" \
        "$program" "${args[@]}" </dev/null >"$tmp/out" 2>&1
    local status=$? fault=""
    if [ "$status" -ne 1 ]; then
        fault="exit status $status, expected 1"
    elif [ "$(head -n1 "$tmp/out")" != "$first" ]; then
        fault="first line is not '$first'"
    elif [ -z "$reason" ] && [ "$(wc -l <"$tmp/out")" -ne 1 ]; then
        fault="more than one line"
    elif [ -n "$reason" ] && { [ "$(wc -l <"$tmp/out")" -ne 2 ] ||
        ! sed -n 2p "$tmp/out" | grep -qF -- "$reason"; }; then
        fault="the second line does not name '$reason'"
    fi
    if [ -n "$fault" ]; then
        echo "FAIL $name: $fault"
        sed 's/^/    | /' "$tmp/out"
        failures=$((failures + 1))
    else
        echo "PASS $name"
    fi
}

check "no display at all" "$no_display" ""
check "a display that does not answer" "$no_display" "" DISPLAY=:59999
check "X11 chosen, no display" "$no_display" "" QT_QPA_PLATFORM=xcb
check "Wayland chosen, no compositor" "$no_display" "" QT_QPA_PLATFORM=wayland
check "a Wayland variant chosen, no compositor" "$no_display" "" QT_QPA_PLATFORM=wayland-egl
check "Wayland chosen on the command line, no compositor" "$no_display" "" \
    -platform arg:wayland
check "a Wayland session with neither compositor nor X display" "$no_display" "" \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-0
check "Wayland then X11 chosen, neither answers" "$no_display" "" "QT_QPA_PLATFORM=wayland;xcb"
check "an unknown window system" "$no_support" '"no-such-platform"' \
    QT_QPA_PLATFORM=no-such-platform
# The plugin loader's own messages come before the reason; they are not it.
check "an unknown window system, the plugin loader talking" "$no_support" '"no-such-platform"' \
    QT_QPA_PLATFORM=no-such-platform QT_DEBUG_PLUGINS=1
check "an unknown window system on the command line" "$no_support" '"no-such-platform"' \
    -platform arg:no-such-platform
# The toolkit takes its options with two dashes as well.
check "an unknown window system on the command line, with two dashes" "$no_support" \
    '"no-such-platform"' --platform arg:no-such-platform
check "a support library that cannot be loaded" "$no_support" \
    "libzentaphyl_missing_library.so: cannot open shared object file" \
    QT_QPA_PLATFORM=unloadable QT_QPA_PLATFORM_PLUGIN_PATH="$plugin_dir"

[ "$failures" -eq 0 ] || exit 1

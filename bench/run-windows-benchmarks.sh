#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# Builds the Windows program and measures it under Wine on a virtual display
# of its own, side by side with the bare Win32 reference window
# (bench/windows), and prints a table of both with their ratio.
#
#   bench/run-windows-benchmarks.sh [--skip-build] [--runs N] [--seconds S]
#
#   --skip-build  use what is in build/windows as it is
#   --runs N      start-up timing runs of each program (default 30)
#   --seconds S   length of the idle and of the running measurement (default 10)
#
# Both programs run in the same fresh Wine prefix (build/windows/bench-wine)
# with a persistent Wine server, on one Xvfb display with openbox.
#   start-up   wall-clock time from just before launch until the window and
#              its buttons are painted; the median of N runs, alternating the
#              two programs. Taken with the paint probe builds, which report
#              the moment and exit.
#   memory     peak resident set size (VmHWM) of the shipped program's process.
#   CPU        CPU time of all the process's threads (schedstat) over S seconds
#              idle and S seconds running (after Alt+S, which clicks Start),
#              and the Wine server's CPU time over the same periods.
#   wake-ups   voluntary context switches of the process's threads: how often
#              it woke up and went back to sleep; while running, set beside
#              the floor of the reference window with a bare 100 ms timer
#              (--timer) measured in the same run.
#   repaints   paints of the window over the same periods, counted by the
#              probe builds, with the area they covered, the largest, and how
#              many covered the whole window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/windows
session=$build/bench-wine

skip_build=0 runs=30 seconds=10
while [ $# -gt 0 ]; do
    case $1 in
    --skip-build) skip_build=1 ;;
    --runs) runs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

ref_title="Reference window"
app_exe=$build/winshell/ZentaphylFront.exe
layout=$build/tools/layout/zentaphyl_layout.exe
app_probe=$build/bench/windows/ZentaphylFront_probe.exe
ref_exe=$build/bench/windows/reference_window.exe
ref_probe=$build/bench/windows/reference_window_probe.exe

if [ "$skip_build" -eq 0 ]; then
    bash "$root/tools/install-deps.sh"
    (cd "$root" && cmake --preset windows >/dev/null && cmake --build --preset windows)
fi
for f in "$app_exe" "$app_probe" "$ref_exe" "$ref_probe" "$layout"; do
    [ -f "$f" ] || { echo "missing $f: build the windows preset first" >&2; exit 1; }
done

unset DISPLAY WAYLAND_DISPLAY
tmp=$(mktemp -d)
cleanup() {
    bash "$root/tools/wine/session.sh" stop "$session" >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT
echo "== starting a Wine session (fresh prefix, Xvfb, openbox) =="
bash "$root/tools/wine/session.sh" start "$session"
# shellcheck source=tools/wine/env.sh
source "$root/tools/wine/env.sh" "$session"
# shellcheck source=bench/lib/measures.sh
. "$root/bench/lib/measures.sh"
server_pid=$(cat "$session/wineserver.pid")
# The program's caption, from the layout printer.
eval "$("$ZENTAPHYL_WINE" "$layout" </dev/null | tr -d '\r')"
app_title=$caption

# Voluntary context switches of every thread of a process: its wake-ups.
wakeups() {
    local total=0 t n
    for t in /proc/"$1"/task/*/status; do
        n=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t" 2>/dev/null || echo 0)
        total=$((total + ${n:-0}))
    done
    echo "$total"
}

press_start() {
    xdotool windowactivate --sync "$1" key --clearmodifiers alt+s
}

# Asks the program to close, as its close box does, and waits for it.
close_program() {
    "$ZENTAPHYL_WINE" taskkill /im "$(basename "$1")" >/dev/null 2>&1 || true
    wait "$2" || true
}

# Start-up time of a probe build, in microseconds.
startup_us() {
    local t0 t1
    t0=$(now_us)
    ZPROBE_EXIT_AFTER_PAINT=1 "$ZENTAPHYL_WINE" "$1" >/dev/null 2>"$tmp/startup.err" </dev/null
    t1=$(tr -d '\r' <"$tmp/startup.err" | awk '/^zprobe first-paint/ {print $3}')
    echo $((t1 - t0))
}

# CPU, wake-ups and memory of a shipped program, and the Wine server's CPU.
# Prints: idle_ns idle_ticks idle_wake idle_server run_ns run_ticks run_wake
#         run_server peak_kib
measure_shipped() {
    local exe=$1 title=$2 pid wid c0 c1 c2 c3 k0 k1 k2 k3 w0 w1 w2 w3 s0 s1 s2 s3 peak
    "$ZENTAPHYL_WINE" "$exe" >/dev/null 2>&1 </dev/null &
    pid=$!
    wid=$(window_of "$title")
    sleep 2
    c0=$(cpu_ns "$pid") k0=$(cpu_ticks "$pid") w0=$(wakeups "$pid") s0=$(cpu_ns "$server_pid")
    sleep "$seconds"
    c1=$(cpu_ns "$pid") k1=$(cpu_ticks "$pid") w1=$(wakeups "$pid") s1=$(cpu_ns "$server_pid")
    press_start "$wid"
    sleep 1
    c2=$(cpu_ns "$pid") k2=$(cpu_ticks "$pid") w2=$(wakeups "$pid") s2=$(cpu_ns "$server_pid")
    sleep "$seconds"
    c3=$(cpu_ns "$pid") k3=$(cpu_ticks "$pid") w3=$(wakeups "$pid") s3=$(cpu_ns "$server_pid")
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    close_program "$exe" "$pid"
    echo "$((c1 - c0)) $((k1 - k0)) $((w1 - w0)) $((s1 - s0))" \
         "$((c3 - c2)) $((k3 - k2)) $((w3 - w2)) $((s3 - s2)) $peak"
}

# Paints of a probe build over the idle and the running period.
# Prints: idle_n idle_area idle_max idle_full run_n run_area run_max run_full
measure_repaints() {
    local exe=$1 title=$2 pid wid i0 i1 r0 r1
    "$ZENTAPHYL_WINE" "$exe" >/dev/null 2>"$tmp/probe.err" </dev/null &
    pid=$!
    wid=$(window_of "$title")
    sleep 2
    i0=$(now_us)
    sleep "$seconds"
    i1=$(now_us)
    press_start "$wid"
    sleep 1
    r0=$(now_us)
    sleep "$seconds"
    r1=$(now_us)
    close_program "$exe" "$pid"
    # The first paint is the whole client area: the size of the window.
    tr -d '\r' <"$tmp/probe.err" | awk -v i0="$i0" -v i1="$i1" -v r0="$r0" -v r1="$r1" '
        $1 == "zprobe" && $2 == "paint" {
            area = $6 * $7
            if (whole == "") whole = area
            p = ($3 >= i0 && $3 < i1) ? "idle" : ($3 >= r0 && $3 < r1) ? "run" : ""
            if (p == "") next
            n[p]++; sum[p] += area
            if (area > max[p]) max[p] = area
            if (area >= whole) full[p]++
        }
        END {
            printf "%d %d %d %d %d %d %d %d %d\n", n["idle"], sum["idle"], max["idle"],
                full["idle"], n["run"], sum["run"], max["run"], full["run"], whole
        }'
}

# Wake-ups of the reference window with its bare 100 ms timer over S seconds.
measure_floor() {
    local pid w0 w1
    "$ZENTAPHYL_WINE" "$ref_exe" --timer >/dev/null 2>&1 </dev/null &
    pid=$!
    window_of "$ref_title" >/dev/null
    sleep 2
    w0=$(wakeups "$pid")
    sleep "$seconds"
    w1=$(wakeups "$pid")
    close_program "$ref_exe" "$pid"
    echo $((w1 - w0))
}

declare -A fig
measure() {
    local who=$1 exe=$2 probe=$3 title=$4
    read -r "fig[$who.idle_ns]" "fig[$who.idle_ticks]" "fig[$who.idle_wake]" "fig[$who.idle_server]" \
        "fig[$who.run_ns]" "fig[$who.run_ticks]" "fig[$who.run_wake]" "fig[$who.run_server]" \
        "fig[$who.rss]" < <(measure_shipped "$exe" "$title")
    read -r "fig[$who.idle_n]" "fig[$who.idle_area]" "fig[$who.idle_max]" "fig[$who.idle_full]" \
        "fig[$who.run_n]" "fig[$who.run_area]" "fig[$who.run_max]" "fig[$who.run_full]" \
        "fig[$who.window_area]" < <(measure_repaints "$probe" "$title")
    fig[$who.size]=$(stat -c %s "$exe")
}

echo "== start-up: $runs runs of each, alternating =="
startup_us "$ref_probe" >/dev/null
startup_us "$app_probe" >/dev/null
: >"$tmp/ref.startup"
: >"$tmp/app.startup"
for ((i = 0; i < runs; ++i)); do
    startup_us "$ref_probe" >>"$tmp/ref.startup"
    startup_us "$app_probe" >>"$tmp/app.startup"
done
fig[ref.startup]=$(median <"$tmp/ref.startup")
fig[app.startup]=$(median <"$tmp/app.startup")

echo "== ${seconds} s idle and ${seconds} s running, each program twice (shipped, probe) =="
measure ref "$ref_exe" "$ref_probe" "$ref_title"
measure app "$app_exe" "$app_probe" "$app_title"
echo "== ${seconds} s of the reference window with a bare 100 ms timer =="
fig[floor.run_wake]=$(measure_floor)

row_name_width=36 row_target_width=22
rate() { awk -v n="$1" -v s="$seconds" 'BEGIN {printf "%.1f", n / s}'; }
a() { echo "${fig[app.$1]}"; }
r() { echo "${fig[ref.$1]}"; }

echo
row_heading
row "start-up to first frame (ms)" "$(ms $(($(a startup) * 1000)))" "$(ms $(($(r startup) * 1000)))" \
    "<= 1.10 x reference" "$(verdict "$(a startup)" "$(a startup) <= 1.10 * $(r startup)")"
row "peak resident memory (KiB)" "$(a rss)" "$(r rss)" "" ""
row "executable size (bytes)" "$(a size)" "$(r size)" "" ""
for period in idle run; do
    label=$([ $period = idle ] && echo "idle" || echo "running")
    if [ $period = idle ]; then
        row "$label: CPU (ms/s)" "$(per_s "$(a idle_ns)")" "$(per_s "$(r idle_ns)")" "0" \
            "$(verdict "$(a idle_ns)" "$(a idle_ns) == 0 && $(a idle_ticks) == 0")"
        row "$label: wake-ups (/s)" "$(rate "$(a idle_wake)")" "$(rate "$(r idle_wake)")" "0" \
            "$(verdict "$(a idle_wake)" "$(a idle_wake) == 0")"
        row "$label: repaints (/s)" "$(rate "$(a idle_n)")" "$(rate "$(r idle_n)")" "0" \
            "$(verdict "$(a idle_n)" "$(a idle_n) == 0")"
    else
        row "$label: CPU (ms/s)" "$(per_s "$(a run_ns)")" "$(per_s "$(r run_ns)")" "" ""
        row "$label: wake-ups (/s)" "$(rate "$(a run_wake)")" "$(rate "$(r run_wake)")" "" ""
        row "$label: wake-ups vs 100 ms floor" "$(rate "$(a run_wake)")" \
            "$(rate "${fig[floor.run_wake]}")" "<= 2 x floor" \
            "$(verdict "$(a run_wake)" "$(a run_wake) <= 2 * ${fig[floor.run_wake]}")"
        row "$label: repaints (/s)" "$(rate "$(a run_n)")" "$(rate "$(r run_n)")" "10" \
            "$(verdict "$(a run_n)" "$(a run_n) >= 9.5 * $seconds && $(a run_n) <= 10.5 * $seconds")"
    fi
    row "$label: clock ticks (utime+stime)" "$(a ${period}_ticks)" "$(r ${period}_ticks)" "" ""
    row "$label: Wine server CPU (ms/s)" "$(per_s "$(a ${period}_server)")" \
        "$(per_s "$(r ${period}_server)")" "" ""
    row "$label: painted area (px/s)" "$(rate "$(a ${period}_area)")" \
        "$(rate "$(r ${period}_area)")" "" ""
    row "$label: largest repaint (px)" "$(a ${period}_max)" "$(r ${period}_max)" \
        "< window ($(a window_area))" "$(verdict "$(a ${period}_max)" "$(a ${period}_max) < $(a window_area)")"
    row "$label: whole-window repaints" "$(a ${period}_full)" "$(r ${period}_full)" "0" \
        "$(verdict "$(a ${period}_full)" "$(a ${period}_full) == 0")"
done
echo
echo "start-up samples (us), program:   $(tr '\n' ' ' <"$tmp/app.startup")"
echo "start-up samples (us), reference: $(tr '\n' ' ' <"$tmp/ref.startup")"

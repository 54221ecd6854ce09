#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# Builds the program, runs the Google Benchmarks of the logic and the drawing,
# then measures the whole program under Xvfb side by side with the bare
# reference window and prints a table of both with their ratio.
#
#   bench/run-benchmarks.sh [--skip-build] [--no-micro] [--runs N] [--seconds S]
#                           [--scale F] [--build DIR] [--instructions]
#
#   --skip-build  use what is in build/default as it is
#   --no-micro    skip the Google Benchmarks, measure the whole program only
#   --runs N      start-up timing runs of each program (default 30)
#   --seconds S   length of the idle and of the running measurement (default 10)
#   --scale F     run both programs on a screen of F device pixels per
#                 logical pixel (QT_SCALE_FACTOR, default 1)
#   --build DIR   measure the programs built in DIR (default build/default),
#                 for example a copy of an earlier build, to compare with it
#   --instructions  also count the instructions each program runs until its
#                 first paint, under valgrind (the median of 3 runs): a
#                 figure that the machine's load does not blur
#
# What is measured, for the program and the reference alike:
#   start-up   wall-clock time from just before launch until the window has
#              been shown, painted and flushed to the display; the median of
#              N runs, alternating the two programs. Taken with the paint
#              probe builds (bench/probe), which report the moment and exit.
#   peak RSS   maximum resident set size of the shipped binary over the whole
#              idle and running measurement, from /usr/bin/time -v.
#   CPU        CPU time gained by all threads of the shipped binary over S
#              seconds idle and over S seconds running (after a click on
#              Start): from /proc/<pid>/task/*/schedstat (nanoseconds) and
#              utime+stime of /proc/<pid>/stat (clock ticks).
#   repaints   paint events received by the window's widgets over the same
#              two periods, counted by the paint probe build, with the area
#              they covered, the largest single one and how many covered the
#              whole window.
#   plugins    the Qt image-format plugins and image libraries the shipped
#              binary opens until its window is shown (strace, if installed):
#              the pictures are compiled in as ready pixels, so none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/default

skip_build=0 micro=1 runs=30 seconds=10 inside=0 scale=1 instructions=0
while [ $# -gt 0 ]; do
    case $1 in
    --skip-build) skip_build=1 ;;
    --no-micro) micro=0 ;;
    --runs) runs=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --scale) scale=$2; shift ;;
    --build) build=$(cd "$2" && pwd); shift ;;
    --instructions) instructions=1 ;;
    --inside-xvfb) inside=1 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

ref_title="Reference window"
app_exe=$build/shell/ZentaphylFront
app_probe=$build/bench/ZentaphylFront_probe
ref_exe=$build/bench/reference_window
ref_probe=$build/bench/reference_window_probe
closer=$build/tests/window/close_window
layout=$build/tools/layout/zentaphyl_layout

if [ "$inside" -eq 0 ]; then
    if [ "$skip_build" -eq 0 ]; then
        bash "$root/tools/install-deps.sh"
        (cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default)
    fi
    if [ "$micro" -eq 1 ]; then
        for b in logic_benchmark drawing_benchmark; do
            if [ -x "$build/bench/$b" ]; then
                echo "== $b =="
                QT_QPA_PLATFORM=offscreen "$build/bench/$b"
            fi
        done
    fi
    echo "== whole program under Xvfb (${seconds} s idle, ${seconds} s running, ${runs} start-ups, scale ${scale}, ${build#"$root"/}) =="
    # -noreset: a desktop's display server always has other clients (its
    # window manager, at least) and never resets between program launches.
    # A bare Xvfb resets each time its last client leaves, and the next
    # program to connect waits for that, some tens of milliseconds that no
    # user sees; it would also fall on whichever program opened a second
    # connection of its own.
    inner=(--inside-xvfb --runs "$runs" --seconds "$seconds" --scale "$scale" --build "$build")
    [ "$instructions" -eq 1 ] && inner+=(--instructions)
    # shellcheck source=tools/lib/displays.sh
    . "$root/tools/lib/displays.sh"
    run_inside_virtual_display --no-reset "$0" "${inner[@]}"
fi

# ---- inside Xvfb ----------------------------------------------------------
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
export QT_SCALE_FACTOR=$scale
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

have_app=1
for f in "$app_exe" "$app_probe"; do
    [ -x "$f" ] || have_app=0
done
[ "$have_app" -eq 1 ] || echo "note: the program is not built; measuring the reference alone" >&2

# shellcheck source=bench/lib/measures.sh
. "$root/bench/lib/measures.sh"
# The caption, the client area and the buttons' click points, from the
# element table.
eval "$("$layout" --scale "$scale")"
app_title=$caption

click_start() {
    # The display counts device pixels.
    xdotool mousemove --window "$1" "$(awk -v v="$command1_x" -v f="$scale" 'BEGIN {print int(v * f)}')" \
        "$(awk -v v="$command1_y" -v f="$scale" 'BEGIN {print int(v * f)}')" click 1
    xdotool mousemove 1200 1000
}

close_window() {
    if [ -x "$closer" ]; then
        "$closer" "$1" || kill "$2"
    else
        kill "$2"
    fi
}

# Start-up time of a probe build, in microseconds.
startup_us() {
    local t0 t1
    t0=$(now_us)
    ZPROBE_EXIT_AFTER_PAINT=1 "$1" >/dev/null 2>"$tmp/startup.err" </dev/null
    t1=$(awk '/^zprobe first-paint/ {print $3}' "$tmp/startup.err")
    echo $((t1 - t0))
}

# The image-format plugins and image decoding libraries a probe build opens
# until its first paint, one a line (nothing if strace is missing).
image_plugins_opened() {
    command -v strace >/dev/null || { echo "(strace missing)"; return; }
    ZPROBE_EXIT_AFTER_PAINT=1 strace -f -qq -e trace=openat -o "$tmp/strace.txt" \
        "$1" >/dev/null 2>&1 </dev/null || true
    grep -v ENOENT "$tmp/strace.txt" | grep -oE '"[^"]*(imageformats/[^"]*|libjpeg[^"]*|libgif[^"]*)"' |
        tr -d '"' | sort -u || true
}

# Instructions a probe build runs until its first paint (valgrind), the
# median of three runs; "-" without valgrind.
startup_instructions() {
    command -v valgrind >/dev/null || { echo -; return; }
    local i
    for i in 1 2 3; do
        ZPROBE_EXIT_AFTER_PAINT=1 valgrind --tool=callgrind --callgrind-out-file=/dev/null \
            "$1" </dev/null 2>&1 >/dev/null | awk '/Collected :/ {print $NF}'
    done | median
}

# Idle and running CPU and peak memory of a shipped binary.
# Prints: idle_ns idle_ticks run_ns run_ticks peak_kib
measure_shipped() {
    local exe=$1 title=$2 tpid pid wid c0 c1 c2 c3 k0 k1 k2 k3
    /usr/bin/time -v -o "$tmp/time.txt" "$exe" >/dev/null 2>"$tmp/shipped.err" </dev/null &
    tpid=$!
    wid=$(window_of "$title")
    pid=$(pgrep -P "$tpid" | head -n 1)
    sleep 2
    c0=$(cpu_ns "$pid") k0=$(cpu_ticks "$pid")
    sleep "$seconds"
    c1=$(cpu_ns "$pid") k1=$(cpu_ticks "$pid")
    click_start "$wid"
    sleep 1
    c2=$(cpu_ns "$pid") k2=$(cpu_ticks "$pid")
    sleep "$seconds"
    c3=$(cpu_ns "$pid") k3=$(cpu_ticks "$pid")
    close_window "$wid" "$pid"
    wait "$tpid" || true
    echo "$((c1 - c0)) $((k1 - k0)) $((c3 - c2)) $((k3 - k2)) $(awk -F': ' '/Maximum resident/ {print $2}' "$tmp/time.txt")"
}

# Repaints of a probe build over the idle and the running period.
# Prints: idle_n idle_area idle_max idle_full run_n run_area run_max run_full
measure_repaints() {
    local exe=$1 title=$2 pid wid
    rm -f "$tmp/cmd"
    mkfifo "$tmp/cmd"
    ZPROBE_COMMANDS=1 "$exe" <"$tmp/cmd" >/dev/null 2>"$tmp/probe.err" &
    pid=$!
    exec 3>"$tmp/cmd"
    wid=$(window_of "$title")
    sleep 2
    echo reset >&3
    sleep "$seconds"
    echo report >&3
    click_start "$wid"
    sleep 1
    echo reset >&3
    sleep "$seconds"
    echo report >&3
    sleep 0.2
    echo quit >&3
    exec 3>&-
    wait "$pid" || true
    awk '/^zprobe repaints/ {printf "%s %s %s %s ", $3, $5, $7, $9} END {print ""}' "$tmp/probe.err"
}

declare -A fig
measure() {
    local who=$1 exe=$2 probe=$3 title=$4
    read -r "fig[$who.idle_ns]" "fig[$who.idle_ticks]" "fig[$who.run_ns]" "fig[$who.run_ticks]" \
        "fig[$who.rss]" < <(measure_shipped "$exe" "$title")
    read -r "fig[$who.idle_n]" "fig[$who.idle_area]" "fig[$who.idle_max]" "fig[$who.idle_full]" \
        "fig[$who.run_n]" "fig[$who.run_area]" "fig[$who.run_max]" "fig[$who.run_full]" \
        < <(measure_repaints "$probe" "$title")
}

# Start-up: one warm-up run each, then alternate.
startup_us "$ref_probe" >/dev/null
[ "$have_app" -eq 1 ] && startup_us "$app_probe" >/dev/null
: >"$tmp/ref.startup"
: >"$tmp/app.startup"
for ((i = 0; i < runs; ++i)); do
    startup_us "$ref_probe" >>"$tmp/ref.startup"
    [ "$have_app" -eq 1 ] && startup_us "$app_probe" >>"$tmp/app.startup"
done
fig[ref.startup]=$(median <"$tmp/ref.startup")
[ "$have_app" -eq 1 ] && image_plugins_opened "$app_probe" >"$tmp/app.plugins"
image_plugins_opened "$ref_probe" >"$tmp/ref.plugins"
if [ "$instructions" -eq 1 ]; then
    fig[ref.instructions]=$(startup_instructions "$ref_probe")
    fig[app.instructions]=-
    [ "$have_app" -eq 1 ] && fig[app.instructions]=$(startup_instructions "$app_probe")
fi

measure ref "$ref_exe" "$ref_probe" "$ref_title"
if [ "$have_app" -eq 1 ]; then
    fig[app.startup]=$(median <"$tmp/app.startup")
    measure app "$app_exe" "$app_probe" "$app_title"
fi

window_area=$((client_width * client_height))

v() { if [ "$have_app" -eq 1 ]; then echo "${fig[app.$1]}"; else echo "-"; fi; }

a_start=$(v startup) r_start=${fig[ref.startup]}
a_rss=$(v rss) r_rss=${fig[ref.rss]}
echo
row_heading
row "start-up to first paint (ms)" "$(if [ "$a_start" = - ]; then echo -; else ms $((a_start * 1000)); fi)" \
    "$(ms $((r_start * 1000)))" "<= 1.02 x reference" \
    "$(verdict "$a_start" "$a_start <= 1.02 * $r_start")"
if [ "$instructions" -eq 1 ]; then
    row "start-up instructions (valgrind)" "${fig[app.instructions]}" "${fig[ref.instructions]}" "" ""
fi
row "peak resident memory (KiB)" "$a_rss" "$r_rss" "<= reference + 1024 KiB" \
    "$(verdict "$a_rss" "$a_rss <= $r_rss + 1024")"
if [ "$have_app" -eq 1 ]; then
    a_plugins=$(grep -c . "$tmp/app.plugins" || true)
else
    a_plugins=-
fi
row "image plugins/decoders opened" "$a_plugins" "$(grep -c . "$tmp/ref.plugins" || true)" "0" \
    "$(verdict "$a_plugins" "$a_plugins == 0")"
for period in idle run; do
    label=$([ $period = idle ] && echo "idle" || echo "running")
    a_ns=$(v ${period}_ns) a_ticks=$(v ${period}_ticks) a_n=$(v ${period}_n)
    a_max=$(v ${period}_max) a_full=$(v ${period}_full) a_area=$(v ${period}_area)
    r_ns=${fig[ref.${period}_ns]} r_n=${fig[ref.${period}_n]}
    if [ $period = idle ]; then
        cpu_target="0" cpu_cond="$a_ticks == 0 && $a_ns == 0"
        n_target="0" n_cond="$a_n == 0"
    else
        cpu_target="<= 4 ms/s" cpu_cond="$a_ns <= 4e6 * $seconds"
        n_target="<= 10 /s" n_cond="$a_n <= 10 * $seconds"
    fi
    row "$label: CPU time in ${seconds} s (ms)" "$(if [ "$a_ns" = - ]; then echo -; else ms "$a_ns"; fi)" \
        "$(ms "$r_ns")" "$cpu_target" "$(verdict "$a_ns" "$cpu_cond")"
    row "$label: CPU per second (ms/s)" "$(if [ "$a_ns" = - ]; then echo -; else per_s "$a_ns"; fi)" \
        "$(per_s "$r_ns")" "" ""
    row "$label: clock ticks (utime+stime)" "$a_ticks" "${fig[ref.${period}_ticks]}" "" ""
    row "$label: repaints in ${seconds} s" "$a_n" "$r_n" "$n_target" "$(verdict "$a_n" "$n_cond")"
    row "$label: painted area (px)" "$a_area" "${fig[ref.${period}_area]}" "" ""
    row "$label: largest repaint (px)" "$a_max" "${fig[ref.${period}_max]}" \
        "< window ($window_area)" "$(verdict "$a_max" "$a_max < $window_area")"
    row "$label: whole-window repaints" "$a_full" "${fig[ref.${period}_full]}" "0" \
        "$(verdict "$a_full" "$a_full == 0")"
done
echo
echo "start-up samples (us), program:   $(tr '\n' ' ' <"$tmp/app.startup")"
echo "start-up samples (us), reference: $(tr '\n' ' ' <"$tmp/ref.startup")"
echo "opened while starting, program:   $(tr '\n' ' ' <"$tmp/app.plugins" 2>/dev/null)"

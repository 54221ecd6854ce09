#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# Soak: runs the program under Xvfb for a long time, clicking Start and Stop
# by turns every few seconds, samples its resident memory and checks at the
# end that it has not grown.
#
#   bench/soak.sh [--minutes M] [--program PATH] [--title TEXT] [--log FILE]
#
# The title defaults to the caption the layout printer gives.
#
# Memory is sampled every 10 s (VmRSS of /proc/<pid>/status). After a warm-up
# of a tenth of the run (at least one minute, or all but the last sample in
# short runs), the baseline is the highest sample of the next tenth; the soak
# passes when no later sample lies more than 64 KiB above it (allocator pages
# may come and go, a leak keeps climbing). The samples are written to the log
# (default build/soak.log) for a look at the trend.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=30
program=$root/build/default/shell/ZentaphylFront
closer=$root/build/default/tests/window/close_window
log=$root/build/soak.log
layout=$root/build/default/tools/layout/zentaphyl_layout
title=""
tolerance_kib=64
while [ $# -gt 0 ]; do
    case $1 in
    --minutes) minutes=$2; shift ;;
    --program) program=$2; shift ;;
    --log) log=$2; shift ;;
    --title) title=$2; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done
# The caption and the buttons' click points, from the element table.
eval "$("$layout")"
[ -n "$title" ] || title=$caption
# shellcheck source=tools/lib/displays.sh
. "$root/tools/lib/displays.sh"
run_inside_virtual_display "$0" --minutes "$minutes" --program "$program" --title "$title" \
    --log "$log"
export QT_QPA_PLATFORM=xcb
# shellcheck source=bench/lib/measures.sh
. "$root/bench/lib/measures.sh"

"$program" </dev/null >/dev/null 2>&1 &
pid=$!
wid=$(window_of "$title") || true
[ -n "$wid" ] || { echo "the window did not appear" >&2; kill "$pid"; exit 1; }

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1 mousemove 1200 1000; }

end=$((SECONDS + minutes * 60))
next_sample=$SECONDS
running=0 toggles=0
samples=()
echo "# seconds rss_kib cpu_ticks toggles" >"$log"
while [ $SECONDS -lt $end ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended during the soak" >&2; exit 1; }
    if [ $SECONDS -ge $next_sample ]; then
        r=$(rss_kib)
        samples+=("$r")
        echo "$SECONDS $r $(cpu_ticks "$pid") $toggles" >>"$log"
        next_sample=$((next_sample + 10))
    fi
    if [ $running -eq 0 ]; then
        click "$command1_x" "$command1_y"
        running=1
    else
        click "$command2_x" "$command2_y"
        running=0
    fi
    toggles=$((toggles + 1))
    sleep "$((2 + RANDOM % 4)).$((RANDOM % 10))"
done
r=$(rss_kib)
samples+=("$r")
echo "$SECONDS $r $(cpu_ticks "$pid") $toggles" >>"$log"
"$closer" "$wid" 2>/dev/null || kill "$pid"
wait "$pid" || true

n=${#samples[@]}
warm=$((n / 10)); [ "$warm" -lt 6 ] && warm=6
[ "$warm" -ge $((n - 1)) ] && warm=$((n - 2))
[ "$warm" -lt 0 ] && warm=0
span=$((n / 10)); [ "$span" -lt 1 ] && span=1
baseline=0
for ((i = warm; i < warm + span && i < n; ++i)); do
    [ "${samples[i]}" -gt "$baseline" ] && baseline=${samples[i]}
done
peak=0
for ((i = warm + span; i < n; ++i)); do
    [ "${samples[i]}" -gt "$peak" ] && peak=${samples[i]}
done
[ "$peak" -eq 0 ] && peak=$baseline
echo "soak: ${minutes} min, ${toggles} toggles, ${n} samples"
echo "soak: resident memory first ${samples[0]} KiB, baseline ${baseline} KiB, later peak ${peak} KiB, last ${samples[n - 1]} KiB"
if [ "$peak" -gt $((baseline + tolerance_kib)) ]; then
    echo "soak: FAILED, resident memory grew by $((peak - baseline)) KiB" >&2
    exit 1
fi
echo "soak: passed, no growth beyond ${tolerance_kib} KiB (log: $log)"

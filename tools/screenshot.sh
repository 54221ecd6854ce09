#!/usr/bin/env bash
# shellcheck disable=SC2154 # caption and the other layout variables come from the layout printer
# Runs the real program on a virtual X display and takes pictures of its
# window, idle and running: docs/screenshots/idle.png and running.png, or on
# a screen of another scale idle@<F>x.png and running@<F>x.png.
# Usage: tools/screenshot.sh [--scale F] [path/to/ZentaphylFront]
#   --scale F  device pixels per logical pixel (QT_SCALE_FACTOR), such as
#              1.5 or 2; default 1   (builds the program and the layout
#              printer if either is missing)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/lib/displays.sh
. tools/lib/displays.sh
scale=1
if [ "${1:-}" = "--scale" ]; then
    scale=${2:?--scale needs a factor}
    shift 2
fi
program=${1:-build/default/shell/ZentaphylFront}
layout=build/default/tools/layout/zentaphyl_layout
if [ ! -x "$program" ] || [ ! -x "$layout" ]; then
    cmake --preset default
    cmake --build --preset default --target ZentaphylFront zentaphyl_layout
fi
program=$(realpath "$program")
out=docs/screenshots
mkdir -p "$out"
suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")

run_inside_virtual_display "$0" --scale "$scale" "$program" </dev/null

# Inside the virtual display from here on.
eval "$("$layout")"
export QT_QPA_PLATFORM=xcb
export QT_SCALE_FACTOR=$scale
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1)
sleep 0.5
import -window "$window" "$out/idle$suffix.png"

# Enter clicks Start (the focus is on it); take the picture while it runs.
xdotool windowfocus --sync "$window"
xdotool key --window "$window" Return
sleep 0.75
import -window "$window" "$out/running$suffix.png"

kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
echo "Wrote $out/idle$suffix.png and $out/running$suffix.png"

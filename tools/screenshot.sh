#!/usr/bin/env bash
# Runs the real program on a virtual X display and takes pictures of its
# window, idle and running: docs/screenshots/idle.png and running.png.
# Usage: tools/screenshot.sh [path/to/ZentaphylFront]   (builds it if missing)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program=${1:-build/default/shell/ZentaphylFront}
if [ ! -x "$program" ]; then
    cmake --preset default
    cmake --build --preset default --target ZentaphylFront
fi
program=$(realpath "$program")
out=docs/screenshots
mkdir -p "$out"

if [ -z "${ZENTAPHYL_SCREENSHOT_INNER:-}" ]; then
    unset DISPLAY WAYLAND_DISPLAY
    exec env ZENTAPHYL_SCREENSHOT_INNER=1 xvfb-run -a -s "-screen 0 640x480x24" \
        bash "$0" "$program" </dev/null
fi

# Inside the virtual display from here on.
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zentaphyl X - FRONT$' | head -n1)
sleep 0.5
import -window "$window" "$out/idle.png"

# Enter clicks Start (the focus is on it); take the picture while it runs.
xdotool windowfocus --sync "$window"
xdotool key --window "$window" Return
sleep 0.75
import -window "$window" "$out/running.png"

kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
echo "Wrote $out/idle.png and $out/running.png"

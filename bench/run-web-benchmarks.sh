#!/usr/bin/env bash
# Builds the web page and measures it in headless Chromium side by side with
# a bare page and a plain canvas animation of the same panel (bench/web):
# the bytes it loads at 1x and 2x, the time to its first drawn frame, and its
# cost running and idle. See bench/web/measure.py for what each figure is.
#
#   bench/run-web-benchmarks.sh [--skip-build] [--runs N] [--seconds S]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

skip_build=0 options=()
while [ $# -gt 0 ]; do
    case $1 in
    --skip-build) skip_build=1 ;;
    --runs|--seconds) options+=("$1" "$2"); shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

if [ "$skip_build" -eq 0 ]; then
    bash "$root/tools/install-deps.sh"
    cmake --preset web >/dev/null
    cmake --build --preset web
fi
build=$root/build/web
/usr/bin/python3 "$root/bench/web/measure.py" --site "$build/site" \
    --layout "$build/tools/layout/zentaphyl_layout.js" --assets "$root/assets" "${options[@]}"

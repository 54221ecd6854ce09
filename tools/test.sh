#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: once in the
# normal build, once with AddressSanitizer and UndefinedBehaviorSanitizer,
# once as the Windows program, cross-compiled and tested under Wine on a
# virtual display of its own, and once as the web page, in WebAssembly, tested
# under node and in headless browsers. Then the Debian source package is built
# in a clean root and checked (tools/debian-package.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/lib/suite.sh
. tools/lib/suite.sh
bash tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
for preset in default sanitize windows web; do
    echo "== $preset =="
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    run_suite "$preset"
done
echo "== debian =="
bash tools/debian-package.sh

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: once in the
# normal build, once with AddressSanitizer and UndefinedBehaviorSanitizer,
# once as the Windows program, cross-compiled and tested under Wine on a
# virtual display of its own, once as the web page, in WebAssembly, tested
# under node and in headless browsers, and once as the arm64 program,
# cross-compiled and run under emulation in an arm64 root: its panel and
# picture suites and its window beside the x86-64 one. Then the Debian source
# package is built in a clean root and checked (tools/debian-package.sh).
#   tools/test.sh          all of that
#   tools/test.sh arm64    the whole arm64 suite instead (before a release);
#                          it builds the normal program too, whose window
#                          the arm64 one is compared with
# On an arm64 machine it runs the default, sanitize and web presets and the
# source package.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/lib/suite.sh
. tools/lib/suite.sh
case ${1:-} in
"") presets=(default sanitize windows web arm64-core) ;;
arm64) presets=(arm64) ;;
*)
    echo "usage: $0 [arm64]" >&2
    exit 2
    ;;
esac
if [ "$(uname -m)" = aarch64 ]; then
    # On an arm64 machine the normal build is the arm64 program, tested
    # natively; the Windows program's tests need Wine to run x86-64 code.
    echo "On arm64: the default, sanitize and web presets (the Windows tests need an x86-64 machine)"
    presets=(default sanitize web)
fi
bash tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
for preset in "${presets[@]}"; do
    echo "== $preset =="
    case $preset in
    arm64*)
        configure=arm64
        # The root the arm64 build compiles against and runs its tests in,
        # and the x86-64 program its window is compared with.
        bash tools/arm64/root.sh
        if [ "${presets[0]}" = arm64 ]; then
            cmake --preset default
            cmake --build --preset default --target ZentaphylFront zentaphyl_layout
        fi
        ;;
    *) configure=$preset ;;
    esac
    cmake --preset "$configure"
    cmake --build --preset "$configure"
    run_suite "$preset"
done
if [ "${1:-}" != arm64 ]; then
    echo "== debian =="
    bash tools/debian-package.sh
fi

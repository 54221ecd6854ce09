#!/usr/bin/env bash
# The arm64 package as a user installs it: `apt install ./<package>.deb` in a
# fresh arm64 Debian 12 system (an overlay on the bare arm64 root, so that
# every run starts from the same untouched system and leaves it so), which
# brings what the package says it needs from Debian's archive; then the
# installed program, started from its path in the system under emulation,
# must open the window the x86-64 program opens and work as it does
# (window_smoke.sh).
# Usage: installed_package_test.sh <package> <bare root> <launcher>
#                                  <x86-64 program> <layout printer> <program path>
set -euo pipefail
package=$(realpath "$1")
bare=$(readlink -f "$2")
launcher=$3
reference_program=$4
layout=$5
installed=$6
[ -f "$package" ] || { echo "FAIL: no package at $package"; exit 1; }
[ -e "$bare/.complete" ] || { echo "FAIL: no bare arm64 root at $bare: run tools/arm64/root.sh"; exit 1; }

# The overlay lives in a mount namespace of this test's own and goes with it.
if [ -z "${ZENTAPHYL_PRIVATE_MOUNTS:-}" ]; then
    exec env ZENTAPHYL_PRIVATE_MOUNTS=1 unshare --mount --propagation private -- bash "$0" "$@"
fi
tmp=$(mktemp -d)
trap 'umount "$tmp/system" 2>/dev/null; rm -rf --one-file-system "$tmp"' EXIT
mkdir -p "$tmp/upper" "$tmp/work" "$tmp/system"
mount -t overlay overlay -o "lowerdir=$bare,upperdir=$tmp/upper,workdir=$tmp/work" "$tmp/system"
cp /etc/resolv.conf "$tmp/system/etc/resolv.conf"

echo "== apt install $package"
start=$SECONDS
in_system() { DEBIAN_FRONTEND=noninteractive "$launcher" "$tmp/system" "$@" </dev/null; }
in_system apt-get update -qq || { echo "FAIL: apt-get update in the fresh system failed"; exit 1; }
in_system apt-get install -y -qq "$package" >"$tmp/apt.log" 2>&1 || {
    cat "$tmp/apt.log"
    echo "FAIL: the package did not install in a fresh arm64 system"
    exit 1
}
# shellcheck disable=SC2016 # dpkg-query expands its own fields
echo "installed in $((SECONDS - start)) s: $(in_system dpkg-query -W -f='${Package} ${Version} ${Architecture}' zentaphylfront)"
[ -x "$tmp/system$installed" ] || { echo "FAIL: the package installed no $installed"; exit 1; }

bash "$(dirname "${BASH_SOURCE[0]}")/window_smoke.sh" "$installed" "$launcher" "$tmp/system" \
    "$reference_program" "$layout" 1

#!/usr/bin/env bash
# Makes the arm64 root, unless it is made already from the same package lists:
# a Debian 12 system for arm64 made by mmdebstrap from Debian's packages, with
# what the arm64 build compiles against and what its tests run with. The
# cross build uses it as its system root, and tools/arm64/run-in-root.sh runs
# each arm64 test inside it under emulation.
#
# It lives outside the clone, in ZENTAPHYL_ARM64_CACHE
# (/var/cache/zentaphylfront/arm64): root-HASH is the root made from the
# lists whose hash is HASH, `root` links to the current one, and an older
# one is removed once its successor is in place. `rm -rf` of the folder
# removes them all; the next run makes the root again.
#
# Needs root (mmdebstrap's root mode, the chroot) and the arm64 emulator's
# entry in binfmt_misc (tools/arm64/emulator.sh registers it).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${ZENTAPHYL_ARM64_CACHE:-/var/cache/zentaphylfront/arm64}
# The lists of tools/packages.d the arm64 tests need: everything but the
# Windows and web programs' own.
ROOT_LISTS=(build run shell bench packaging assets)

lists=("$here/root-packages.txt")
for name in "${ROOT_LISTS[@]}"; do lists+=("$here/../packages.d/$name.txt"); done
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}" | tr -d ' \t' | sort -u)
# The root is made again when its packages or the way it is made change.
hash=$( (printf '%s\n' "${packages[@]}"; cat "${BASH_SOURCE[0]}") | sha256sum | cut -c1-16)
target=$cache/root-$hash

mkdir -p "$cache"
exec 9>"$cache/.lock"
# Another run making the same root waits for it instead of racing it.
flock 9
if [ -e "$target/.complete" ]; then
    ln -sfn "root-$hash" "$cache/root"
    echo "arm64 root: $target (made already)"
    exit 0
fi

bash "$here/emulator.sh"
rm -rf "$target" "$target.partial"
echo "arm64 root: making $target (${#packages[@]} packages and what they need)"
start=$SECONDS
include=$(IFS=,; echo "${packages[*]}")
# Recommended packages are left out, as tools/install-deps.sh leaves them out.
mmdebstrap --arch=arm64 --variant=apt --include="$include" \
    --aptopt='APT::Install-Recommends "false"' \
    --dpkgopt='path-exclude=/usr/share/doc/*' \
    --dpkgopt='path-include=/usr/share/doc/*/copyright' \
    bookworm "$target.partial" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main" \
    </dev/null
mv "$target.partial" "$target"
touch "$target/.complete"
ln -sfn "root-$hash" "$cache/root"
# Older roots, made from other lists, go.
for old in "$cache"/root-*; do
    [ "$old" = "$target" ] || rm -rf --one-file-system "$old"
done
echo "arm64 root: made in $((SECONDS - start)) s"

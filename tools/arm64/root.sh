#!/usr/bin/env bash
# Makes the arm64 roots, unless they are made already from the same package
# lists: Debian 12 systems for arm64, made by mmdebstrap from Debian's
# packages.
#   root   what the arm64 build compiles against and its tests run with: the
#          cross build's system root, and the machine that
#          tools/arm64/run-in-root.sh runs each arm64 test in, under emulation
#   bare   a plain system with nothing of ours: the package's test installs
#          the arm64 package into a fresh copy of it, as a user would
#
# They live outside the clone, in ZENTAPHYL_ARM64_CACHE
# (/var/cache/zentaphylfront/arm64): NAME-HASH is the root made from the
# lists whose hash is HASH, NAME links to the current one, and an older one
# is removed once its successor is in place. `rm -rf` of the folder removes
# them all; the next run makes them again.
#
# Needs root (mmdebstrap's root mode, the chroot); registers the arm64
# emulator with binfmt_misc first (tools/arm64/emulator.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${ZENTAPHYL_ARM64_CACHE:-/var/cache/zentaphylfront/arm64}
# How the roots are made; a change here makes them again.
recipe="mmdebstrap 1: --variant=apt, no recommends, no documentation but copyrights"
# The lists of tools/packages.d the arm64 tests need: everything but the
# Windows and web programs' own.
root_lists=(build run shell bench packaging assets)

bash "$here/emulator.sh"
mkdir -p "$cache"
exec 9>"$cache/.lock"
# Another run making the same root waits for it instead of racing it.
flock 9

# make_root NAME PACKAGES...
make_root() {
    local name=$1 hash target old start include
    shift
    hash=$( (echo "$recipe"; printf '%s\n' "$@") | sha256sum | cut -c1-16)
    target=$cache/$name-$hash
    if [ -e "$target/.complete" ]; then
        ln -sfn "$name-$hash" "$cache/$name"
        echo "arm64 $name: $target (made already)"
        return
    fi
    rm -rf --one-file-system "$target" "$target.partial"
    echo "arm64 $name: making $target ($# packages and what they need)"
    start=$SECONDS
    include=$(IFS=,; echo "$*")
    # Recommended packages are left out, as tools/install-deps.sh leaves them out.
    mmdebstrap --arch=arm64 --variant=apt ${include:+--include="$include"} \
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
    ln -sfn "$name-$hash" "$cache/$name"
    # Older ones, made from other lists, go.
    for old in "$cache/$name"-*; do
        [ "$old" = "$target" ] || rm -rf --one-file-system "$old"
    done
    echo "arm64 $name: made in $((SECONDS - start)) s"
}

lists=("$here/root-packages.txt")
for name in "${root_lists[@]}"; do lists+=("$here/../packages.d/$name.txt"); done
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}" | tr -d ' \t' | sort -u)
make_root root "${packages[@]}"
make_root bare

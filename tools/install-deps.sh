#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet from the lists in
# tools/packages.d: the lists named on the command line (`run` for
# tools/packages.d/run.txt), or every list, with the package sources and pins
# of tools/packages.d/apt. Uses sudo when not run as root; does nothing when
# all are there.
#
# When another package manager holds the package database's lock (on a
# freshly booted machine the automatic updates hold it for minutes), it waits
# for it, up to ZENTAPHYL_LOCK_TIMEOUT seconds (600; it looks again every
# ZENTAPHYL_LOCK_POLL seconds, 2), instead of failing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lock_timeout=${ZENTAPHYL_LOCK_TIMEOUT:-600}

lists=()
for name in "$@"; do
    [ -f "$here/packages.d/$name.txt" ] || { echo "no package list $here/packages.d/$name.txt" >&2; exit 2; }
    lists+=("$here/packages.d/$name.txt")
done
[ $# -gt 0 ] || lists=("$here"/packages.d/*.txt)

mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}" | tr -d ' \t' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    # Unpacked and configured; triggers another package runs for it may be
    # pending still, which does not stop it from working.
    case $status in
    installed | triggers-pending | triggers-awaited) ;;
    *) missing+=("$pkg") ;;
    esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# apt-get waits for dpkg's locks by itself when asked to, but not for the
# others it takes (the package lists' in `update`, the download cache's):
# while one of those is held, the command is tried again.
# (The environment goes through sudo on the command line: it asks nothing,
# and its messages are the ones looked for.)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C
    apt-get -o "DPkg::Lock::Timeout=$lock_timeout")
deadline=$((SECONDS + lock_timeout))
apt_get() {
    local output told=false
    until output=$("${apt[@]}" "$@" 2>&1 </dev/null); do
        if ! grep -q 'Could not get lock' <<<"$output" || [ "$SECONDS" -ge "$deadline" ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        $told || echo "Waiting for another package manager to finish (up to ${lock_timeout}s)..."
        told=true
        sleep "${ZENTAPHYL_LOCK_POLL:-2}"
    done
    [ -z "$output" ] || printf '%s\n' "$output"
}
# Package sources and pins of the project's own (tools/packages.d/apt: one
# package from Debian's backports) go in before the package lists are read.
apt_etc=${ZENTAPHYL_APT_ETC:-/etc/apt}
for file in "$here"/packages.d/apt/*.sources "$here"/packages.d/apt/*.pref; do
    [ -f "$file" ] || continue
    case $file in *.sources) folder=sources.list.d ;; *) folder=preferences.d ;; esac
    cmp -s "$file" "$apt_etc/$folder/$(basename "$file")" ||
        "${sudo[@]}" install -m 644 "$file" "$apt_etc/$folder/"
done
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"

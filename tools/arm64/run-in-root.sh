#!/usr/bin/env bash
# Runs a command of the arm64 build inside the arm64 root, under emulation:
# CTest's launcher for every arm64 test (the arm64 toolchain file names it).
#   run-in-root.sh ROOT COMMAND [ARGUMENTS...]
# The root sees the sources and the build tree at their own paths (the clone,
# its repository when the clone is a worktree, the working folder when it is
# outside it, and the root itself, where the cross build's files name it),
# the machine's temporary
# folder (displays' sockets, the tests' own folders) and its devices; the
# command starts in the same folder with the same environment. The mounts
# live in a mount namespace of the command's own and go with it. Needs root.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 ROOT COMMAND [ARGUMENTS...]" >&2; exit 2; }
given=$(realpath -s "$1")
root=$(readlink -f "$given")
shift
[ -e "$root/.complete" ] || { echo "no arm64 root at $root: run tools/arm64/root.sh" >&2; exit 1; }
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
binds=("$source_dir")
case $PWD/ in "$source_dir"/*) ;; *) binds+=("$PWD") ;; esac
# A worktree's repository lies outside it (its .git is a file naming it):
# the tests that ask git for the tracked files need it too.
if [ -f "$source_dir/.git" ]; then
    common=$(git -C "$source_dir" rev-parse --path-format=absolute --git-common-dir)
    case $common/ in "$source_dir"/*) ;; *) binds+=("$common") ;; esac
fi

# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --mount --propagation private -- bash -c '
    set -e
    root=$1 given=$2 binds=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount --bind /tmp "$root/tmp"
    IFS=: read -ra folders <<<"$binds"
    for folder in "${folders[@]}"; do
        mkdir -p "$root$folder"
        mount --bind "$folder" "$root$folder"
    done
    # The root also at its own path inside it, where the cross build found
    # its libraries and the build files name them.
    mkdir -p "$root$given"
    mount --bind "$root" "$root$given"
    exec chroot "$root" /usr/bin/env -C "$PWD" "$@"
' launcher "$root" "$given" "$(IFS=:; echo "${binds[*]}")" "$@"

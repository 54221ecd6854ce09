#!/usr/bin/env bash
# No text file git tracks holds a merge's conflict markers: a line that is
# seven "<", "|" or ">" alone or before a space, or seven "=" alone. First
# on a small repository of its own with one planted conflict (which must be
# found, and nothing else: not a binary file, an untracked one or a heading's
# underline), then on the tree.
# Usage: conflict_markers_test.sh <source tree> <scratch folder>
set -euo pipefail
tree=$1
scratch=$2

markers() {
    git -C "$1" grep -nIE '^(<{7}|\|{7}|>{7})( |$)|^={7}$' || true
}

rm -rf "$scratch"
mkdir -p "$scratch"
git -C "$scratch" init -q
printf 'one\n%s ours\ntwo\n%s\nthree\n%s theirs\n' '<<<<<<<' '=======' '>>>>>>>' >"$scratch/merged.txt"
printf 'Title\n=====\n' >"$scratch/heading.md"
printf 'x\0\n%s\n' '<<<<<<<' >"$scratch/picture.bin"
git -C "$scratch" add merged.txt heading.md picture.bin
printf '%s\n' '<<<<<<<' >"$scratch/untracked.txt"
found=$(markers "$scratch")
wanted=$'merged.txt:2:<<<<<<< ours\nmerged.txt:4:=======\nmerged.txt:6:>>>>>>> theirs'
if [ "$found" != "$wanted" ]; then
    printf 'FAIL: in the planted repository the check finds\n%s\ninstead of\n%s\n' "$found" "$wanted"
    exit 1
fi

found=$(markers "$tree")
if [ -n "$found" ]; then
    printf '%s\n' "$found"
    echo "FAIL: conflict markers committed in the lines above; resolve the merge there"
    exit 1
fi
echo "PASS: no tracked text file holds a conflict marker"

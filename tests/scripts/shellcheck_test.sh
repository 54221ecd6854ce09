#!/usr/bin/env bash
# Every script in the tree passes shellcheck with no finding of any
# severity: the files git tracks that end in .sh or start with a shell's
# shebang. Sourced files say their shell (# shellcheck shell=bash), and
# sources are followed from the tree's top, where their directives point.
# Usage: shellcheck_test.sh <source tree>
set -euo pipefail
cd "$1"
command -v shellcheck >/dev/null || { echo "FAIL: shellcheck is not installed"; exit 1; }

scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n1 "$file" | grep -qE '^#!.*[/ ](ba|da|k)?sh( |$)' && scripts+=("$file") ;;
    esac
done < <(git ls-files -z)
[ "${#scripts[@]}" -gt 0 ] || { echo "FAIL: no scripts found under $PWD"; exit 1; }

if shellcheck --external-sources --severity=style "${scripts[@]}"; then
    echo "PASS: shellcheck finds nothing in ${scripts[*]}"
else
    echo "FAIL: shellcheck findings above"
    exit 1
fi

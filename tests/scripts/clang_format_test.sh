#!/usr/bin/env bash
# Every C++ file git tracks is formatted as the tree's .clang-format says:
# clang-format 14 would change nothing in it. Other versions format some
# constructs differently, so another one is refused rather than trusted.
# Usage: clang_format_test.sh <source tree> <clang-format>
set -euo pipefail
cd "$1"
tool=$2
command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (Debian: clang-format)"; exit 1; }
version=$("$tool" --version)
[[ $version == *"version 14."* ]] ||
    { echo "FAIL: $tool is not clang-format 14, which the tree is formatted with: $version"; exit 1; }

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc')
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no C++ files found under $PWD"; exit 1; }

if findings=$("$tool" --dry-run --Werror --style=file "${files[@]}" 2>&1); then
    echo "PASS: clang-format changes nothing in the ${#files[@]} C++ files git tracks"
    exit 0
fi
mapfile -t deviating < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$findings" | cut -d: -f1 | sort -u)
printf '%s\n' "$findings" | head -n 60
echo
echo "FAIL: not formatted as .clang-format says: ${deviating[*]:-see above}"
echo "To fix, from the top of the tree ($PWD):"
echo "  $tool -i ${deviating[*]:-<file>...}"
exit 1

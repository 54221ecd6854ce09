#!/usr/bin/env bash
# A Windows program that crashes, run as the tests run theirs: it must end
# within a minute, with a failing status.
# Usage: wine_crash_test.sh PROGRAM.exe EMULATOR...
set -uo pipefail
program=$1
shift
timeout 60 "$@" "$program"
status=$?
if [ "$status" -eq 124 ]; then
    echo "FAIL: the crashed program was still there after a minute"
    exit 1
fi
if [ "$status" -eq 0 ]; then
    echo "FAIL: the crashed program ended with status 0"
    exit 1
fi
echo "PASS: the crashed program ended with status $status"

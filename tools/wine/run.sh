#!/usr/bin/env bash
# Runs a Windows program under Wine in a session directory's own prefix:
# CMake's cross-compiling emulator for the Windows build.
# Usage: run.sh SESSION_DIR PROGRAM.exe [ARGUMENTS...]
# The prefix is booted on first use. A session started by session.sh gives
# the program its display and a persistent Wine server.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Wine's own error messages (its loader's and its libraries') go with the
# program's to stderr, so that a program that Wine ends before it has run at
# all leaves more than its status; its warnings and traces stay off.
export WINEDEBUG=${WINEDEBUG:--all,err+all}
# shellcheck source=tools/wine/env.sh
source "$here/env.sh" "$1"
shift
program=${1##*/}
# A boot that fails ends the script (errexit) before the program has run:
# say so, with the end of the boot's log.
trap 'status=$?
if [ "$status" -ne 0 ]; then
    echo "run.sh: booting the Wine prefix for $program failed with status $status; its log ends:" >&2
    tail -n 20 "$zentaphyl_session/boot.log" >&2 || true
fi' EXIT
ZENTAPHYL_BOOTED_BY=$PPID zentaphyl_wine_boot
trap - EXIT
# The program ends with this script: whoever ends the script (a test that
# kills what it started, or CTest at a time limit) ends the program too.
status=0
setpriv --pdeathsig KILL -- "$ZENTAPHYL_WINE" "$@" || status=$?
# A test's report then tells a program that failed from one that never ran.
if [ "$status" -ne 0 ]; then
    echo "run.sh: $program under Wine ended with status $status" >&2
fi
exit "$status"

#!/usr/bin/env bash
# Runs a Windows program under Wine in a session directory's own prefix:
# CMake's cross-compiling emulator for the Windows build.
# Usage: run.sh SESSION_DIR PROGRAM.exe [ARGUMENTS...]
# The prefix is booted on first use. A session started by session.sh gives
# the program its display and a persistent Wine server.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/wine/env.sh
source "$here/env.sh" "$1"
shift
ZENTAPHYL_BOOTED_BY=$PPID zentaphyl_wine_boot
exec "$ZENTAPHYL_WINE" "$@"

#!/usr/bin/env bash
# Runs a command with a temporary folder of its own (TMPDIR) inside PARENT,
# removes that folder afterwards with whatever the command left in it, and
# ends with the command's status. For checkers that leave files behind in
# the temporary folder (lintian keeps a database file of each run there).
# Usage: with_private_tmp.sh PARENT COMMAND [ARGUMENTS...]
set -uo pipefail
mkdir -p "$1" || exit 1
TMPDIR=$(mktemp -d "$1/tmp.XXXXXX") || exit 1
export TMPDIR
shift
status=0
"$@" || status=$?
rm -rf "$TMPDIR"
exit "$status"

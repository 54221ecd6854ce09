#!/usr/bin/env bash
# Wine's loader, with the address space laid out the same way at every start.
# Debian's Wine has no preloader to reserve the addresses Windows programs
# need before the system maps anything there, so with the layout randomized
# a start now and then finds one of them taken ("failed to map the shared
# user data") and ends before the program has run. Every Wine process the
# loader starts inherits the fixed layout.
# Usage: wine.sh PROGRAM [ARGUMENTS...], after env.sh has named the loader.
exec setarch "$(uname -m)" --addr-no-randomize "${ZENTAPHYL_WINE_LOADER:?source env.sh first}" "$@"

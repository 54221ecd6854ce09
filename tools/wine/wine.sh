#!/usr/bin/env bash
# Wine's loader, with the address space laid out the same way at every start.
# The loader sits at a fixed address (0x7d000000), and the system starts its
# heap at a random place up to 1 GiB above it; Wine needs the addresses from
# 0x7ff00000 up (the shared user data at 0x7ffe0000 among them), and Debian's
# Wine has no preloader to reserve them first. About one start in a
# thousand put the heap there, and Wine ended before the program had run
# ("failed to map the shared user data: c0000018"). Without randomization the
# heap always starts right after the loader. Every Wine process the loader
# starts inherits the fixed layout.
# Usage: wine.sh PROGRAM [ARGUMENTS...], after env.sh has named the loader.
exec setarch "$(uname -m)" --addr-no-randomize "${ZENTAPHYL_WINE_LOADER:?source env.sh first}" "$@"

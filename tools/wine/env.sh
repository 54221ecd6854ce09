# shellcheck shell=bash
# Sourced by the Wine scripts: the session directory's prefix and display,
# and Wine's own binaries (Debian keeps the 64-bit loader out of PATH).
# Usage: source env.sh SESSION_DIR
zentaphyl_session=$(mkdir -p "$1" && cd "$1" && pwd)
export WINEPREFIX=$zentaphyl_session/prefix
# Wine's server keeps its socket in the temporary folder, and a program finds
# the session's server only there: one temporary folder for the session,
# inside it, which ends with it.
export TMPDIR=$zentaphyl_session/tmp
mkdir -p "$TMPDIR"
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: their install dialogs would wait for a click forever. No
# menu builder: it would copy shortcuts made in the prefix into the desktop
# menus of the user running the tests.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=d;mshtml=d;winemenubuilder.exe=d}

zentaphyl_find() {
    local name
    for name in "$@"; do
        if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return; fi
        if [ -x "/usr/lib/wine/$name" ]; then echo "/usr/lib/wine/$name"; return; fi
    done
    echo "Wine is not installed (looked for $*)" >&2
    return 1
}
ZENTAPHYL_WINE_LOADER=$(zentaphyl_find wine64)
export ZENTAPHYL_WINE_LOADER
# What every script runs Windows programs with: the loader, always at the
# same addresses (wine.sh says why).
ZENTAPHYL_WINE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine.sh
# The server itself, not Debian's wrapper, which forces -p0.
ZENTAPHYL_WINESERVER=$(zentaphyl_find wineserver64 wineserver)

# The display of the running session, if one is running.
if [ -s "$zentaphyl_session/display" ]; then
    DISPLAY=$(cat "$zentaphyl_session/display")
    export DISPLAY
fi

# Boots the prefix unless a boot has finished in it. Concurrent callers wait
# for one boot. Wine's helpers keep the log open, never the caller's output.
zentaphyl_wine_boot() {
    (
        flock 9
        if [ ! -e "$WINEPREFIX/.booted" ]; then
            rm -rf "$WINEPREFIX"
            "$ZENTAPHYL_WINE" wineboot --init >"$zentaphyl_session/boot.log" 2>&1 </dev/null
            # wineboot returns before the prefix's services have settled.
            "$ZENTAPHYL_WINESERVER" -w
            # A program that crashes ends with its exception's code, as a
            # test must, rather than waiting on Wine's crash debugger: the
            # debugger named is one that cannot start.
            "$ZENTAPHYL_WINE" reg add \
                'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
                /t REG_SZ /d 'no-crash-debugger.exe' /f \
                >>"$zentaphyl_session/boot.log" 2>&1 </dev/null
            "$ZENTAPHYL_WINESERVER" -w
            echo "${ZENTAPHYL_BOOTED_BY:-}" >"$WINEPREFIX/.booted"
        fi
    ) 9>"$zentaphyl_session/lock"
}

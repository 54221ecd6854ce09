#!/usr/bin/env python3
"""The Windows program started under Wine with no display: no window and no
message box can open, yet the reason reaches the program's standard error as
one line, and the debugger's output (which Wine's exception channel shows),
and the program ends with status 1."""

import argparse
import os
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--wine-env", required=True, help="tools/wine/env.sh")
    parser.add_argument("--prefix-dir", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--product", required=True)
    args = parser.parse_args()

    expected = f"{args.product} has to stop. Cannot create the window."
    # A prefix of its own, never the shared session's: a program there with
    # no display would leave the session's desktop without one for the
    # tests that follow. Its Wine server is ended afterwards.
    script = ('source "$1" "$2"; shift 2; unset DISPLAY WAYLAND_DISPLAY; zentaphyl_wine_boot; '
              '"$ZENTAPHYL_WINE" "$@"; status=$?; "$ZENTAPHYL_WINESERVER" -k; exit $status')
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WINEDEBUG"] = "-all,warn+seh"
    try:
        result = subprocess.run(["bash", "-c", script, "start", args.wine_env, args.prefix_dir,
                                 args.program], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=240)
    except subprocess.TimeoutExpired:
        print("the program without a display did not end within 240 s")
        return 1
    errors = result.stderr.decode("utf-8", errors="replace").replace("\r", "").splitlines()
    # Wine's own trace lines begin with the thread's number.
    own = [line for line in errors if not re.match(r"^[0-9a-f]{4}:", line)]
    traced = [line for line in errors if re.match(r"^[0-9a-f]{4}:warn:seh:OutputDebugString", line)]
    failures = []
    if result.returncode != 1:
        failures.append(f"exit status {result.returncode}, expected 1")
    if expected not in own:
        failures.append(f"standard error has no line {expected!r}")
    if not any(f'"{expected}\\n"' in line for line in traced):
        failures.append(f"the debugger's output has no line {expected!r}")
    print("standard error:")
    for line in errors:
        print(f"  {line}")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""Runs the screen reader Orca as the screen-reader test needs it, with the
options given: its debug log (--debug-file) written line by line, so that
the test reads each phrase as soon as Orca has spoken it; and not refused
because another Orca of the same user runs elsewhere on this machine (a test
beside this one, or a desktop's): this one has a session bus of its own.

Usage: run_orca.py <orca's script> [orca's options]"""

import builtins
import runpy
import sys


def main():
    script_path = sys.argv[1]
    script = runpy.run_path(script_path, run_name="orca_under_test")
    names = script["main"].__globals__
    names["open"] = lambda path, mode="r": builtins.open(path, mode, buffering=1)
    names["otherOrcas"] = lambda: []
    sys.argv = [script_path] + sys.argv[2:]
    sys.exit(script["main"]())


if __name__ == "__main__":
    main()

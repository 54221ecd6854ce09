#!/usr/bin/env python3
"""Makes one package with cpack into a fresh folder, for the checks that read
it: the Debian package from CPackConfig.cmake, or the source archive from
CPackSourceConfig.cmake."""

import argparse
import os
import pathlib
import shutil

from checks import CheckFailed, main, run


def build(args):
    out = pathlib.Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    # A umask that lets the group write must not show in the package.
    os.umask(0o002)
    run([args.cpack, "-G", args.generator, "--config", args.config, "-B", out])
    made = sorted(p.name for p in out.iterdir() if p.is_file())
    if len(made) != 1:
        raise CheckFailed(f"expected one package in {out}, found {made}")
    print(out / made[0])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("cpack", "generator", "config", "out"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: build(arguments))

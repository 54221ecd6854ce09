#!/usr/bin/env python3
"""Makes one package with cpack into a fresh folder, for the checks that read
it: the Debian package from CPackConfig.cmake, or the source archive from
CPackSourceConfig.cmake. With --earlier, a package of an earlier build lies
in the folder first, and the new one must take its place."""

import argparse
import os
import pathlib
import shutil

from checks import CheckFailed, main, run


def build(args):
    out = pathlib.Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    # A package of an earlier build, of another version and architecture,
    # which the new one replaces, so that installing "*.deb" takes one.
    if args.earlier:
        (out / args.earlier).write_bytes(b"")
    # A umask that lets the group write must not show in the package.
    os.umask(0o002)
    run([args.cpack, "-G", args.generator, "--config", args.config, "-B", out])
    made = sorted(p.name for p in out.iterdir() if p.is_file())
    if args.earlier in made:
        raise CheckFailed(f"the earlier package {args.earlier} is still beside the new one")
    if len(made) != 1:
        raise CheckFailed(f"expected one package in {out}, found {made}")
    print(out / made[0])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("cpack", "generator", "config", "out"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--earlier", help="the name of an earlier package put in the folder first")
    arguments = parser.parse_args()
    main(lambda: build(arguments))

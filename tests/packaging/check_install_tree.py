#!/usr/bin/env python3
"""Installs the build into a fresh prefix (one with a blank in its path) and
checks the tree: the executable, the desktop entry, the metainfo and the
icons in their standard places, and nothing else."""

import argparse
import os
import pathlib
import shutil
import stat

from checks import (Report, check_appstream_tree, check_desktop_entry_targets, check_icons, expected_files,
                    load_identity, main, run)


def check(args):
    identity = load_identity(args.identity)
    prefix = pathlib.Path(args.work_dir) / "prefix with blank"
    shutil.rmtree(prefix.parent, ignore_errors=True)
    prefix.mkdir(parents=True)
    run([args.cmake, "--install", args.build_dir, "--prefix", prefix])

    report = Report()
    with_executable = args.executable is not None
    installed = {str(p.relative_to(prefix)) for p in prefix.rglob("*") if not p.is_dir()}
    expected = expected_files(identity, args.bindir, args.datadir, with_executable)
    report.equal("installed files", sorted(installed), sorted(expected))
    for name in sorted(installed & expected):
        mode = stat.S_IMODE((prefix / name).stat().st_mode)
        wanted = 0o755 if name.startswith(args.bindir + "/") else 0o644
        report.equal(f"mode of {name}", oct(mode), oct(wanted))

    generated = {
        f"{args.datadir}/applications/{identity['app_id']}.desktop": args.desktop,
        f"{args.datadir}/metainfo/{identity['app_id']}.metainfo.xml": args.metainfo,
    }
    for name, source in generated.items():
        if name in installed:
            report.expect((prefix / name).read_bytes() == pathlib.Path(source).read_bytes(),
                          f"{name} differs from the generated {source}")
    check_icons(report, prefix, args.datadir, identity, pathlib.Path(args.icons_dir))
    check_desktop_entry_targets(report, prefix, args.bindir, args.datadir, identity,
                                with_executable)
    check_appstream_tree(report, args.appstreamcli, prefix)

    if with_executable:
        program = prefix / args.bindir / identity["executable"]
        if program.is_file():
            # The installed program must not look for libraries in the build tree.
            dynamic = run([args.objdump, "-p", program]).decode()
            for line in dynamic.splitlines():
                if "RPATH" in line or "RUNPATH" in line:
                    report.expect(os.path.realpath(args.build_dir) not in line
                                  and args.build_dir not in line,
                                  f"the installed program keeps a build-tree search path: {line.strip()}")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "cmake", "build-dir", "work-dir", "bindir", "datadir",
                   "icons-dir", "desktop", "metainfo", "objdump", "appstreamcli"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--executable", help="the built program, when there is one")
    arguments = parser.parse_args()
    main(lambda: check(arguments))

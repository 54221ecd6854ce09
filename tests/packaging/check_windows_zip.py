#!/usr/bin/env python3
"""Checks the zip of the Windows program: named after the program, its
version and platform, holding the built executable in one folder of the same
name and nothing else."""

import argparse
import pathlib
import zipfile

from checks import Report, load_identity, main


def check(args):
    identity = load_identity(args.identity)
    report = Report()
    stem = f"{identity['product_name']}-{identity['version_text']}-win64"
    archive = pathlib.Path(args.packages) / f"{stem}.zip"
    if not report.expect(archive.is_file(), f"no {archive.name} in {args.packages}"):
        report.finish()
    with zipfile.ZipFile(archive) as contents:
        names = [info.filename for info in contents.infolist() if not info.is_dir()]
        print(f"{archive.name}: {', '.join(names)}")
        inside = f"{stem}/{identity['original_filename']}"
        report.equal("files in the zip", names, [inside])
        if inside in names:
            report.expect(contents.read(inside) == pathlib.Path(args.exe).read_bytes(),
                          f"{inside} is not the built executable")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "packages", "exe"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))

#!/usr/bin/env python3
"""Checks the zip of the Windows program: named after the program, its
version and platform, holding the built executable and the licence (with
Windows' line ends) in one folder of the same name and nothing else."""

import argparse
import pathlib
import zipfile

from checks import Report, load_identity, main, windows_license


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
        folder = f"{stem}/"
        expected = {
            folder + identity["original_filename"]: pathlib.Path(args.exe).read_bytes(),
            folder + "LICENSE.txt": windows_license(args.license),
        }
        report.equal("files in the zip", sorted(names), sorted(expected))
        for name, data in expected.items():
            if name in names:
                report.expect(contents.read(name) == data, f"{name} is not the built one")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "packages", "exe", "license"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))

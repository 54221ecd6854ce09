#!/usr/bin/env python3
"""Checks debian/ against what the build makes and the package lists: its
changelog and copyright are the ones the build generates from
cmake/Identity.cmake and LICENSE, byte for byte (the Debian package's build
installs them, and CPack's packs the generated ones); its source and binary
package are the identity's package; and its build dependencies are exactly
debhelper's compatibility level and the packages of the lists named (which
tools/install-deps.sh installs, so that the developers' machines and the
build root agree), less those that every Debian build has."""

import argparse
import pathlib
import re

from checks import Report, load_identity, main

# debhelper's compatibility level, the one build dependency no list holds.
DEBHELPER = "debhelper-compat (= 13)"
# What every Debian build has (build-essential), which a package names among
# its build dependencies only with a version.
BUILD_ESSENTIAL = {"g++", "gcc", "make", "libc6-dev", "dpkg-dev"}


def read_list(path):
    """The package names of a tools/packages.d list."""
    names = []
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            names.append(line)
    return names


def control_fields(text):
    """The paragraphs of debian/control as {field: value} with continuation
    lines joined by line breaks."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line.strip()
            else:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def check(args):
    identity = load_identity(args.identity)
    debian = pathlib.Path(args.debian_dir)
    report = Report()

    for name, generated in (("changelog", args.changelog), ("copyright", args.copyright)):
        ours = (debian / name).read_bytes()
        made = pathlib.Path(generated).read_bytes()
        report.expect(ours == made,
                      f"debian/{name} differs from the one the build generates; copy {generated} "
                      f"over it")

    source, *binaries = control_fields((debian / "control").read_text(encoding="utf-8"))
    report.equal("Source", source.get("Source"), identity["package_name"])
    report.equal("binary packages", [p.get("Package") for p in binaries], [identity["package_name"]])

    listed = [item.strip() for item in source.get("Build-Depends", "").replace("\n", " ").split(",")]
    listed = [item for item in listed if item]
    wanted = {DEBHELPER}
    for path in args.lists:
        wanted.update(set(read_list(pathlib.Path(path))) - BUILD_ESSENTIAL)
    missing = sorted(wanted - set(listed))
    extra = sorted(set(listed) - wanted)
    report.expect(not missing, f"debian/control's Build-Depends lacks {missing}")
    report.expect(not extra, f"debian/control's Build-Depends has {extra}, which no list names")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--identity", required=True)
    parser.add_argument("--debian-dir", required=True)
    parser.add_argument("--changelog", required=True, help="the changelog the build generates")
    parser.add_argument("--copyright", required=True, help="the copyright file the build generates")
    parser.add_argument("--lists", nargs="+", required=True, help="the package lists of the build dependencies")
    arguments = parser.parse_args()
    main(lambda: check(arguments))

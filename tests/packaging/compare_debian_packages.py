#!/usr/bin/env python3
"""Compares the Debian package that the distribution's tools build from the
source package (sbuild, debhelper) with the one CPack makes: the same files
with the same modes and owners, the same bytes in every file but the program
(each build compiles and strips its own), and the same control fields, but
the ones that each tool fills in its own way (Installed-Size, which dpkg and
CPack count differently)."""

import argparse
import hashlib
import io
import subprocess
import tarfile

from checks import Report, main, run

# The fields a user or a package manager reads.
FIELDS = ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority", "Homepage",
          "Depends", "Recommends", "Suggests", "Conflicts", "Breaks", "Replaces", "Provides",
          "Multi-Arch", "Essential", "Description")


def fields(deb):
    """{field: value} of the package's control file, every field there."""
    text = run(["dpkg-deb", "-f", deb]).decode()
    result, name = {}, None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line[:1] in (" ", "\t") and name:
            result[name] += "\n" + line
        else:
            name, value = line.split(":", 1)
            result[name] = value.strip()
    return result


def members(deb):
    """{path: (kind and mode, owner, sha256 of a file's bytes)} of the
    package's data."""
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    result = {}
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive.getmembers():
            digest = None
            if member.isfile():
                digest = hashlib.sha256(archive.extractfile(member).read()).hexdigest()
            kind = "d" if member.isdir() else "l" if member.issym() else "-"
            path = member.name.removeprefix("./").rstrip("/")
            # dpkg-deb records the top folder itself; CPack does not.
            if path in ("", "."):
                continue
            result[path] = (
                f"{kind}{member.mode:04o}", f"{member.uname or member.uid}/{member.gname or member.gid}",
                digest)
    return result


def check(args):
    report = Report()
    ours, theirs = fields(args.debian), fields(args.cpack)
    print(f"Depends: {ours.get('Depends')}")
    for name in FIELDS:
        report.equal(f"control field {name}", ours.get(name), theirs.get(name))

    built, packed = members(args.debian), members(args.cpack)
    report.expect(not set(packed) - set(built),
                  f"only CPack's package holds {sorted(set(packed) - set(built))}")
    report.expect(not set(built) - set(packed),
                  f"only the source package's package holds {sorted(set(built) - set(packed))}")
    program = f"usr/bin/{args.executable}"
    for path in sorted(set(built) & set(packed)):
        (built_mode, built_owner, built_digest) = built[path]
        (packed_mode, packed_owner, packed_digest) = packed[path]
        report.equal(f"mode of {path}", built_mode, packed_mode)
        report.equal(f"owner of {path}", built_owner, packed_owner)
        if path != program:
            report.expect(built_digest == packed_digest, f"{path} differs between the two packages")
    report.expect(program in built, f"the package has no {program}")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--debian", required=True, help="the package the source package builds")
    parser.add_argument("--cpack", required=True, help="the package CPack makes")
    parser.add_argument("--executable", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))

#!/usr/bin/env python3
"""Builds the Debian package twice from the release source archive, as a
packager would (release preset, then cpack), and checks that both packages
are the same byte for byte. The two builds differ in what must not matter:
the folder, the time of the sources and of the build, and the time zone. (Both
use the umask 022 that dpkg-buildpackage sets: CPack gives the members of the
.deb itself the modes the umask leaves.) The release configure must also
need nothing the program does not: no test or benchmark library, no
validator, no Windows tool."""

import argparse
import hashlib
import io
import os
import pathlib
import re
import shutil
import subprocess
import tarfile
import time

from checks import CheckFailed, Report, load_identity, main

# Cache entries that only the tests, the benchmarks or the Windows checks
# look for.
TEST_ONLY_CACHE = re.compile(
    r"^(GTest_DIR|GTEST_\w+|benchmark_DIR|ZENTAPHYL_(WINDRES|MINGW_LD|WRESTOOL|CPP|DESKTOP_FILE_VALIDATE|"
    r"APPSTREAMCLI|LINTIAN|MANDOC|OBJDUMP|DPKG_DEB|DPKG_SHLIBDEPS|PYTHON3))\b[^=]*=", re.MULTILINE)


def step(command, cwd, environment):
    print("+", " ".join(map(str, command)), flush=True)
    result = subprocess.run(command, cwd=cwd, env=environment)
    if result.returncode != 0:
        raise CheckFailed(f"{' '.join(map(str, command))} exited with {result.returncode}")


def build(archive_path, top, folder, out, timezone, args):
    """Unpacks the archive into folder, with the files' times set to now, and
    makes the package into out."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    with tarfile.open(archive_path, "r:gz") as archive:
        archive.extractall(folder)
    sources = folder / top
    now = time.time()
    for path in [sources, *sources.rglob("*")]:
        os.utime(path, (now, now), follow_symlinks=False)

    environment = dict(os.environ, TZ=timezone)
    environment.pop("SOURCE_DATE_EPOCH", None)
    started = time.monotonic()
    step([args.cmake, "--preset", "release",
          "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
         sources, environment)
    cache = (sources / "build" / "release" / "CMakeCache.txt").read_text()
    looked_for = sorted(set(m.group(0).split(":")[0] for m in TEST_ONLY_CACHE.finditer(cache)))
    if looked_for:
        raise CheckFailed(f"the release configure looked for what only the tests need: {looked_for}")
    step([args.cmake, "--build", "--preset", "release", "--target", args.target,
          "--parallel", str(os.cpu_count() or 2)], sources, environment)
    step([args.cpack, "--config", "build/release/CPackConfig.cmake", "-B", out], sources, environment)
    print(f"built in {time.monotonic() - started:.1f} s", flush=True)
    debs = sorted(pathlib.Path(out).glob("*.deb"))
    if len(debs) != 1:
        raise CheckFailed(f"expected one package in {out}, found {debs}")
    return debs[0]


def ar_members(data):
    """{name: bytes} of an ar archive, such as a .deb."""
    if not data.startswith(b"!<arch>\n"):
        raise CheckFailed("not an ar archive")
    members, offset = {}, 8
    while offset + 60 <= len(data):
        header = data[offset:offset + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58].decode())
        members[name] = (header, data[offset + 60:offset + 60 + size])
        offset += 60 + size + (size & 1)
    return members


def describe(member_data):
    """What each file of a tar member is: its header fields and its digest."""
    entries = {}
    with tarfile.open(fileobj=io.BytesIO(member_data)) as archive:
        for member in archive.getmembers():
            digest = ""
            if member.isfile():
                digest = hashlib.sha256(archive.extractfile(member).read()).hexdigest()[:16]
            entries[member.name] = (oct(member.mode), member.uid, member.gid, member.uname, member.gname,
                                    member.mtime, member.size, digest)
    return entries


def explain(first, second, report):
    """Where two packages differ, down to the files inside."""
    a, b = ar_members(first.read_bytes()), ar_members(second.read_bytes())
    report.equal("members", list(a), list(b))
    for name in a.keys() & b.keys():
        if a[name] == b[name]:
            continue
        report.equal(f"ar header of {name}", a[name][0], b[name][0])
        if name.endswith((".tar.gz", ".tar.xz", ".tar.zst", ".tar")):
            entries_a, entries_b = describe(a[name][1]), describe(b[name][1])
            for path in sorted(entries_a.keys() | entries_b.keys()):
                report.equal(f"{name}: {path}", entries_a.get(path), entries_b.get(path))
        report.expect(False, f"{name} differs")


def check(args):
    identity = load_identity(args.identity)
    top = f"{identity['package_name']}-{identity['version_text']}"
    work = pathlib.Path(args.work_dir)
    os.umask(0o022)
    first = build(pathlib.Path(args.archive), top, work / "a", work / "a-out", "UTC", args)
    # Later (unpacked once the first build is done), in a deeper folder of
    # another name and in another time zone. (No blank in the folder: compiler
    # flags such as the file prefix map cannot hold one.)
    second = build(pathlib.Path(args.archive), top, work / "later" / "nested", work / "b-out",
                   "Pacific/Kiritimati", args)

    report = Report()
    if first.read_bytes() != second.read_bytes():
        explain(first, second, report)
    report.equal("package name", first.name, second.name)
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "archive", "work-dir", "cmake", "cpack", "target"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))

#!/usr/bin/env python3
"""Builds the packages twice from the release source archive, as a packager
would, and checks that both builds give the same bytes: the Debian package
(release preset, then cpack; for another processor cross-built with its
toolchain file and packed in its root), or the Windows program with its installer and
its zip (windows preset without the tests, then cpack). The two builds differ
in what must not matter: the folder, the time of the sources and of the
build, the time zone, and whether the sources are a git checkout (the first
is, with a commit made at the time of the test). In each build, the build's
package target and cpack run by hand in the build folder make the same
bytes. (Both use the umask 022 that dpkg-buildpackage
sets: CPack gives the members of the .deb itself the modes the umask leaves.)
The release configure must also need nothing the program does not: no test
or benchmark library, no validator, no Windows tool."""

import argparse
import hashlib
import io
import os
import pathlib
import re
import shutil
import struct
import subprocess
import tarfile
import time
import zipfile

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


def make_checkout(sources, environment):
    """Makes the sources a git checkout of their own, committed now."""
    git = shutil.which("git")
    if git is None:
        raise CheckFailed("git is needed to pack a checkout")
    identity = ["-c", "user.name=Packager", "-c", "user.email=packager@example.invalid"]
    step([git, "init", "-q"], sources, environment)
    step([git, "add", "-A"], sources, environment)
    step([git, *identity, "commit", "-q", "-m", "The release's sources"], sources, environment)


def packages_in(folder, args):
    """{name: path} of the packages in a folder, one of each kind."""
    made = {}
    for pattern in ("*.deb",) if args.platform == "debian" else ("*.exe", "*.zip"):
        found = sorted(pathlib.Path(folder).glob(pattern))
        if len(found) != 1:
            raise CheckFailed(f"expected one {pattern} in {folder}, found {found}")
        made[found[0].name] = found[0]
    return made


def build(archive_path, top, folder, out, timezone, checkout, args):
    """Unpacks the archive into folder, with the files' times set to now (as
    a git checkout if asked), and makes the packages into out with cpack run
    by hand, and with the build's package target. Returns {what: path} of
    what cpack made, and the package target's {name: path}."""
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
    preset = "windows" if args.platform == "windows" else "release"
    options = ["-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"]
    if args.platform == "windows":
        # The program and its packages only: no test, so no Wine.
        options += ["-DBUILD_TESTING=OFF", "-DZENTAPHYL_BUILD_BENCHMARKS=OFF"]
    if args.toolchain_file:
        options.append(f"-DCMAKE_TOOLCHAIN_FILE={args.toolchain_file}")
    # What packs runs through the launcher, when there is one: a cross
    # build's package tools look its libraries' packages up on the machine
    # it is built for.
    pack = [*args.pack_launcher]
    if checkout:
        make_checkout(sources, environment)
    step([args.cmake, "--preset", preset, *options], sources, environment)
    if args.platform == "debian":
        cache = (sources / "build" / preset / "CMakeCache.txt").read_text()
        looked_for = sorted(set(m.group(0).split(":")[0] for m in TEST_ONLY_CACHE.finditer(cache)))
        if looked_for:
            raise CheckFailed(f"the release configure looked for what only the tests need: {looked_for}")
    step([args.cmake, "--build", "--preset", preset, "--target", args.target,
          "--parallel", str(args.jobs)], sources, environment)
    # cpack by hand, in the build folder; then the package target, which
    # packs into the build's own package folder.
    build_dir = sources / "build" / preset
    step([*pack, args.cpack, "-B", out], build_dir, environment)
    if pack:
        # The package target would check the build files against the build
        # machine's Qt tools, which the root has not, and configure afresh
        # there: a cross build is packed by cpack alone.
        print("cross build: packed by cpack only", flush=True)
    else:
        step([args.cmake, "--build", "--preset", preset, "--target", "package",
              "--parallel", str(args.jobs)], sources, environment)
    print(f"built in {time.monotonic() - started:.1f} s", flush=True)
    made = packages_in(out, args)
    by_target = packages_in(build_dir / "packages", args) if not pack else {}
    if args.platform == "windows":
        # The program as built, not the copies cpack staged.
        programs = sorted(path for path in (sources / "build" / preset).rglob(f"{args.target}.exe")
                          if "_CPack_Packages" not in path.parts)
        if len(programs) != 1:
            raise CheckFailed(f"expected one {args.target}.exe in the build, found {programs}")
        made[programs[0].name] = programs[0]
    return made, by_target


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


def explain_deb(first, second, report):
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


def pe_header(data):
    """The fields of a Windows program's header that a build tends to vary:
    the link time and the checksum."""
    if data[:2] != b"MZ":
        return None
    header = struct.unpack_from("<I", data, 0x3C)[0]
    timestamp = struct.unpack_from("<I", data, header + 8)[0]
    checksum = struct.unpack_from("<I", data, header + 24 + 64)[0]
    return {"time stamp": timestamp, "checksum": hex(checksum)}


def zip_entries(path):
    with zipfile.ZipFile(path) as archive:
        return {info.filename: (info.date_time, info.external_attr, info.extra.hex(), info.CRC)
                for info in archive.infolist()}


def explain(name, first, second, report):
    """Where two files of the same name differ."""
    if name.endswith(".deb"):
        explain_deb(first, second, report)
        return
    a, b = first.read_bytes(), second.read_bytes()
    if name.endswith(".zip"):
        entries_a, entries_b = zip_entries(first), zip_entries(second)
        for member in sorted(entries_a.keys() | entries_b.keys()):
            report.equal(f"{name}: {member}", entries_a.get(member), entries_b.get(member))
    else:
        report.equal(f"{name}: header", pe_header(a), pe_header(b))
    offset = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    report.expect(False, f"{name} differs ({len(a)} and {len(b)} bytes, first at byte {offset})")


def check(args):
    identity = load_identity(args.identity)
    top = f"{identity['package_name']}-{identity['version_text']}"
    work = pathlib.Path(args.work_dir)
    os.umask(0o022)
    first, first_by_target = build(pathlib.Path(args.archive), top, work / "a", work / "a-out", "UTC",
                                   True, args)
    # Later (unpacked once the first build is done), in a deeper folder of
    # another name and in another time zone. (No blank in the folder: compiler
    # flags such as the file prefix map cannot hold one.)
    second, second_by_target = build(pathlib.Path(args.archive), top, work / "later" / "nested",
                                     work / "b-out", "Pacific/Kiritimati", False, args)

    report = Report()
    for label, made, by_target in (("first", first, first_by_target),
                                   ("second", second, second_by_target)):
        for name in sorted(by_target.keys() & made.keys()):
            same = by_target[name].read_bytes() == made[name].read_bytes()
            print(f"{label} build, {name} from cpack and from the package target: "
                  f"{'the same' if same else 'differ'}")
            if not same:
                explain(name, made[name], by_target[name], report)
    report.equal("what the builds made", sorted(first), sorted(second))
    for name in sorted(first.keys() & second.keys()):
        same = first[name].read_bytes() == second[name].read_bytes()
        print(f"{name}: {'the same' if same else 'differs'}")
        if not same:
            explain(name, first[name], second[name], report)
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "archive", "work-dir", "cmake", "cpack", "target"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--platform", choices=("debian", "windows"), default="debian")
    parser.add_argument("--toolchain-file", help="cross-build with this CMake toolchain file")
    parser.add_argument("--pack-launcher", nargs="+", default=[],
                        help="the command that runs cpack and the package target (a cross "
                             "build's: in a root of the machine it is built for)")
    parser.add_argument("--jobs", type=int, required=True,
                        help="the processors the test may use (its PROCESSORS in CTest)")
    arguments = parser.parse_args()
    main(lambda: check(arguments))

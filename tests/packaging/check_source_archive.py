#!/usr/bin/env python3
"""Checks the release source archive: it holds exactly the files git tracks,
with their executable bits, under one folder named after the package and
version; unpacked in a fresh folder it configures with the default preset
(and the toolchain file of a cross build), builds the panel tests and passes
them."""

import argparse
import pathlib
import shutil
import subprocess
import tarfile

from checks import CheckFailed, Report, load_identity, main, run


def tracked_files(source_dir):
    """{path: executable} of the files git tracks that the work tree holds, or
    None when the sources are no git checkout."""
    if not (pathlib.Path(source_dir) / ".git").exists() or shutil.which("git") is None:
        return None
    listing = run(["git", "-C", source_dir, "ls-files", "-s", "-z"]).decode()
    files = {}
    for entry in filter(None, listing.split("\0")):
        mode, _object, _stage_and_path = entry.split(" ", 2)
        path = entry.split("\t", 1)[1]
        if (pathlib.Path(source_dir) / path).exists():
            files[path] = mode == "100755"
    return files


def step(command, cwd):
    print("+", " ".join(map(str, command)), flush=True)
    result = subprocess.run(command, cwd=cwd)
    if result.returncode != 0:
        raise CheckFailed(f"{' '.join(map(str, command))} exited with {result.returncode}")


def check(args):
    identity = load_identity(args.identity)
    archive_path = pathlib.Path(args.archive)
    top = f"{identity['package_name']}-{identity['version_text']}"
    report = Report()
    report.equal("archive name", archive_path.name, f"{top}.tar.gz")

    with tarfile.open(archive_path, "r:gz") as archive:
        members = archive.getmembers()
        packed = {}
        for member in members:
            report.expect(member.name == top or member.name.startswith(top + "/"),
                          f"{member.name} lies outside the folder {top}")
            if not member.isdir():
                packed[member.name.removeprefix(top + "/")] = bool(member.mode & 0o100)
        tracked = tracked_files(args.source_dir)
        if tracked is None:
            print(f"{args.source_dir} is no git checkout: the list of files is not compared")
        else:
            report.equal("files not tracked by git in the archive", sorted(set(packed) - set(tracked)), [])
            report.equal("tracked files missing from the archive", sorted(set(tracked) - set(packed)), [])
            for path in sorted(set(packed) & set(tracked)):
                report.equal(f"executable bit of {path}", packed[path], tracked[path])

        fresh = pathlib.Path(args.work_dir)
        shutil.rmtree(fresh, ignore_errors=True)
        fresh.mkdir(parents=True)
        archive.extractall(fresh)
    report.finish()

    # The archive's own build, with nothing from this build tree.
    sources = fresh / top
    jobs = str(args.jobs)
    cross = [f"-DCMAKE_TOOLCHAIN_FILE={args.toolchain_file}"] if args.toolchain_file else []
    step([args.cmake, "--preset", "default", *cross], sources)
    step([args.cmake, "--build", "--preset", "default", "--target", "panel_tests", "--parallel", jobs], sources)
    step([args.ctest, "--preset", "default", "-R", r"^panel\.", "-j", jobs], sources)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "archive", "source-dir", "work-dir", "cmake", "ctest"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--toolchain-file",
                        help="cross-build with this CMake toolchain file (its tests run as it says)")
    parser.add_argument("--jobs", type=int, required=True,
                        help="the processors the test may use (its PROCESSORS in CTest)")
    arguments = parser.parse_args()
    main(lambda: check(arguments))

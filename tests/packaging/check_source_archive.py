#!/usr/bin/env python3
"""Checks the release source archive: it holds exactly the files git tracks,
with their executable bits, under one folder named after the package and
version; unpacked in a fresh folder it configures with the default preset
(and the toolchain file of a cross build), builds the panel tests, and they give the same results as this build's: the
same tests, each passing or failing alike. (Whether the panel's behaviour is
right is the panel tests' own business; a fault there fails them here too,
and the archive is still what the tree is.)"""

import argparse
import json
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
    archive_results = test_results(args.launcher, sources / "build/default/tests/panel/panel_tests",
                                   fresh / "archive-results.json")
    tree_results = test_results(args.launcher, pathlib.Path(args.reference_tests),
                                fresh / "tree-results.json")
    report = Report()
    report.equal("panel tests built from the archive but not in this build",
                 sorted(set(archive_results) - set(tree_results)), [])
    report.equal("panel tests of this build missing from the archive's",
                 sorted(set(tree_results) - set(archive_results)), [])
    for name in sorted(set(archive_results) & set(tree_results)):
        report.equal(f"{name} from the archive (as in this build)", archive_results[name],
                     tree_results[name])
    report.finish()


def test_results(launcher, program, record):
    """{test: "passed", "failed" or "skipped"} of one run of a test program,
    started through the launcher of a cross build (none for a native one)."""
    command = [*launcher, str(program), f"--gtest_output=json:{record}"]
    print("+", *command, flush=True)
    # A test that fails is compared, not an error here; a program that
    # writes no record is.
    subprocess.run(command, stdout=subprocess.DEVNULL)
    if not record.exists():
        raise CheckFailed(f"{program} wrote no record of its tests")
    results = {}
    for suite in json.loads(record.read_text())["testsuites"]:
        for test in suite["testsuite"]:
            outcome = ("failed" if test.get("failures") else
                       "skipped" if test.get("result") == "SKIPPED" else "passed")
            results[f"{suite['name']}.{test['name']}"] = outcome
    return results


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "archive", "source-dir", "work-dir", "cmake", "reference-tests"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--toolchain-file",
                        help="cross-build with this CMake toolchain file")
    parser.add_argument("--launcher", action="append", default=[],
                        help="a word of the command a cross build's test programs run under"
                             " (its CMAKE_CROSSCOMPILING_EMULATOR, a word each time)")
    parser.add_argument("--jobs", type=int, required=True,
                        help="the processors the test may use (its PROCESSORS in CTest)")
    arguments = parser.parse_args()
    main(lambda: check(arguments))

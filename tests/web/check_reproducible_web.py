#!/usr/bin/env python3
"""Builds the web page's release zip twice from the project's tracked files,
in two other folders, one after the other and in two time zones, and checks
that both zips hold the same bytes, their files in name order under one
folder: a file system that lists a folder in another order than this one
then packs the same bytes too.

    check_reproducible_web.py --source DIR --work-dir DIR --cmake CMAKE
"""

import argparse
import os
import shutil
import subprocess
import sys
import zipfile


def snapshot(args, folder):
    """The tracked files as they are now, copied once for both builds."""
    shutil.rmtree(folder, ignore_errors=True)
    tracked = subprocess.run(["git", "-C", args.source, "ls-files", "-z"], capture_output=True,
                             check=True).stdout.decode().split("\0")
    for name in filter(None, tracked):
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isfile(os.path.join(args.source, name)):
            shutil.copy2(os.path.join(args.source, name), target)


def build(args, snapshot_folder, folder, timezone):
    shutil.rmtree(folder, ignore_errors=True)
    sources = os.path.join(folder, "sources")
    shutil.copytree(snapshot_folder, sources)
    environment = dict(os.environ, TZ=timezone)
    environment.pop("SOURCE_DATE_EPOCH", None)
    binary = os.path.join(folder, "build")
    for command in ([args.cmake, "-S", sources, "-B", binary, "-G", "Ninja",
                     "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(
                         sources, "cmake/toolchains/emscripten.cmake"),
                     "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                     "-DZENTAPHYL_BUILD_BENCHMARKS=OFF"],
                    [args.cmake, "--build", binary, "--target", "package", "-j", "4"]):
        result = subprocess.run(command, env=environment, capture_output=True, text=True)
        if result.returncode != 0:
            print(result.stdout[-3000:], result.stderr[-3000:])
            raise SystemExit("FAIL: %s exited with %d" % (" ".join(command), result.returncode))
    packages = os.path.join(binary, "packages")
    zips = [name for name in os.listdir(packages) if name.endswith("-web.zip")]
    if len(zips) != 1:
        raise SystemExit("FAIL: the build made %s, not one web zip" % zips)
    return os.path.join(packages, zips[0])


def main():
    parser = argparse.ArgumentParser()
    for option in ("--source", "--work-dir", "--cmake"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    tree = os.path.join(args.work_dir, "tree")
    snapshot(args, tree)
    first = build(args, tree, os.path.join(args.work_dir, "one"), "UTC")
    second = build(args, tree, os.path.join(args.work_dir, "elsewhere", "two"),
                   "Pacific/Kiritimati")
    with open(first, "rb") as a, open(second, "rb") as b:
        same = a.read() == b.read()
    if not same:
        with zipfile.ZipFile(first) as a, zipfile.ZipFile(second) as b:
            differ = [i.filename for i, j in zip(a.infolist(), b.infolist())
                      if (i.filename, i.CRC, i.date_time) != (j.filename, j.CRC, j.date_time)]
        print("FAIL: the two builds' zips differ: %s" % (differ or "in their layout"))
        return 1
    with zipfile.ZipFile(first) as archive:
        names = archive.namelist()
    folders = {name.split("/")[0] for name in names}
    if len(folders) != 1 or names != sorted(names):
        print("FAIL: the zip's files are not in name order under one folder: %s" % names)
        return 1
    print("PASS: %s is the same from both builds" % os.path.basename(first))
    shutil.rmtree(args.work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

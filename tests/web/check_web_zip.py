#!/usr/bin/env python3
"""The web page's release zip holds exactly the files the build lists, as
built, and a text on serving them, under one folder; a stray file in the
site folder is not packed, and a listed file missing fails the packing.

    check_web_zip.py --zip ZIP --site DIR --list site-files.txt --make-zip make_zip.py
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile


def listed(path):
    with open(path, encoding="utf-8") as f:
        return [n for n in (line.strip() for line in f) if n and n != "photographs:"]


def fail(message):
    print("FAIL: %s" % message)
    return 1


def pack(args, site, listing, output):
    serving = os.path.join(os.path.dirname(args.zip), "..", "SERVING.txt")
    return subprocess.run([sys.executable, args.make_zip, site, listing, serving, output, "top",
                           "315532800"], capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--zip", "--site", "--list", "--make-zip"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    names = listed(args.list)
    with zipfile.ZipFile(args.zip) as archive:
        entries = archive.namelist()
        tops = {e.split("/", 1)[0] for e in entries}
        if len(tops) != 1:
            return fail("the zip has %d top folders: %s" % (len(tops), sorted(tops)))
        top = tops.pop()
        inside = sorted(e.split("/", 1)[1] for e in entries)
        wanted = sorted(names + ["SERVING.txt"])
        if inside != wanted:
            return fail("the zip holds %s beyond the list and lacks %s"
                        % (sorted(set(inside) - set(wanted)), sorted(set(wanted) - set(inside))))
        for name in names:
            with open(os.path.join(args.site, name), "rb") as f:
                if archive.read("%s/%s" % (top, name)) != f.read():
                    return fail("%s in the zip is not the built one" % name)
        serving = archive.read("%s/SERVING.txt" % top).decode()
        for word in ("HTTPS", "static web server", "localhost"):
            if word not in serving:
                return fail("SERVING.txt says nothing of %r" % word)
    for needed in ("index.html", "sw.js", "zentaphylfront.wasm", "manifest.webmanifest"):
        if needed not in names:
            return fail("the build's list lacks %s" % needed)

    work = tempfile.mkdtemp(prefix="zentaphyl-zip-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(args.site, site)
        with open(os.path.join(site, "stray.txt"), "w") as f:
            f.write("put here by hand\n")
        result = pack(args, site, args.list, os.path.join(work, "one.zip"))
        if result.returncode != 0:
            return fail("packing a site with a stray file failed: %s" % result.stderr)
        with zipfile.ZipFile(os.path.join(work, "one.zip")) as archive:
            if any(e.endswith("/stray.txt") for e in archive.namelist()):
                return fail("a stray file in the site folder was packed")
        os.remove(os.path.join(site, "sw.js"))
        result = pack(args, site, args.list, os.path.join(work, "two.zip"))
        if result.returncode == 0 or "sw.js" not in result.stderr:
            return fail("a listed file missing did not fail the packing (%d: %s)"
                        % (result.returncode, result.stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: %s holds the %d listed files and SERVING.txt" % (os.path.basename(args.zip),
                                                                  len(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

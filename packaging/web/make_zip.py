#!/usr/bin/env python3
"""Packs the web page's release zip, the same bytes on every build of the
same sources: the files the build lists (nothing else that lies in the site
folder) and the text on serving them, in name order under one folder, each
with the release's date, the same modes and no extra fields.

    make_zip.py <site folder> <site-files.txt> <SERVING.txt> <output.zip> <top folder> <epoch>

The list holds one name a line; a line "photographs:" only divides it.
"""

import os
import sys
import time
import zipfile


def listed(path):
    with open(path, encoding="utf-8") as f:
        return [name for name in (line.strip() for line in f)
                if name and name != "photographs:"]


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    site, listing, serving, output, top, epoch = argv[1:5] + [argv[5], int(argv[6])]
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    files = {name: os.path.join(site, name) for name in listed(listing)}
    files[os.path.basename(serving)] = serving
    missing = [name for name, path in files.items() if not os.path.isfile(path)]
    if missing:
        print("make_zip.py: listed but not built: %s" % " ".join(sorted(missing)),
              file=sys.stderr)
        return 1
    part = output + ".part"
    with zipfile.ZipFile(part, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(files):
            entry = zipfile.ZipInfo(f"{top}/{name}", date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o100644 << 16
            entry.create_system = 3
            with open(files[name], "rb") as f:
                archive.writestr(entry, f.read())
    os.replace(part, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

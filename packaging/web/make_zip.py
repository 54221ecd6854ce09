#!/usr/bin/env python3
"""Packs the web page's folder into the release zip, the same bytes on every
build of the same sources: the files in name order under one folder, each
with the release's date, the same modes and no extra fields.

    make_zip.py <site folder> <output.zip> <top folder> <epoch>
"""

import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    site, output, top, epoch = argv[1], argv[2], argv[3], int(argv[4])
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    names = sorted(os.path.relpath(os.path.join(folder, name), site)
                   for folder, _, files in os.walk(site) for name in files)
    part = output + ".part"
    with zipfile.ZipFile(part, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in names:
            entry = zipfile.ZipInfo(f"{top}/{name}", date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o100644 << 16
            entry.create_system = 3
            with open(os.path.join(site, name), "rb") as f:
                archive.writestr(entry, f.read())
    os.replace(part, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

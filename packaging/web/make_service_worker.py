#!/usr/bin/env python3
"""Writes the page's service worker from its template: the files it keeps
offline (the build's list) and the name of its cache, the release's version
and a digest of every listed file's name and bytes, so that any new build,
released or not, gets a cache of its own and the old one goes all at once.

    make_service_worker.py <sw.js.in> <site-files.txt> <site folder> <product> <version> <out>

The list holds one name a line: the page's files (sw.js itself among them,
left out of what it keeps), then a line "photographs:" and the photograph's
densities, which it keeps as the page loads them.
"""

import hashlib
import json
import os
import sys


def read_list(path):
    """(page files, photographs) of the build's list."""
    page, photographs, into = [], [], None
    with open(path, encoding="utf-8") as f:
        into = page
        for line in f:
            name = line.strip()
            if name == "photographs:":
                into = photographs
            elif name:
                into.append(name)
    return page, photographs


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    template, listing, site, product, version, output = argv[1:]
    page, photographs = read_list(listing)
    kept = [name for name in page if name != "sw.js"]
    digest = hashlib.sha256()
    for name in kept + photographs:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        digest.update(b"%s %d\n" % (name.encode(), len(data)))
        digest.update(data)
    with open(template, encoding="utf-8") as f:
        text = f.read()
    values = {"@CACHE@": json.dumps("%s-%s-%s" % (product, version, digest.hexdigest()[:16])),
              "@PAGE_FILES@": json.dumps(kept),
              "@PHOTOGRAPHS@": json.dumps(photographs)}
    for key, value in values.items():
        if key not in text:
            raise SystemExit("%s: no %s to fill in" % (template, key))
        text = text.replace(key, value)
    part = output + ".part"
    with open(part, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(part, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

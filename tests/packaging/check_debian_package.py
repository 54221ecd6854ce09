#!/usr/bin/env python3
"""Builds the Debian package with CPack into the build tree and checks its
control fields (name, version, the Qt 6 libraries among the dependencies,
maintainer, description) and its contents."""

import argparse
import pathlib
import re
import shutil

from checks import (CheckFailed, Report, check_appstream_tree, check_desktop_entry_targets, check_icons,
                    expected_files, load_identity, main, run)


def providing_packages(executable):
    """The Debian packages holding the Qt 6 libraries the program links."""
    dynamic = run(["objdump", "-p", executable]).decode()
    needed = re.findall(r"^\s*NEEDED\s+(\S+)", dynamic, re.MULTILINE)
    qt = [name for name in needed if name.startswith("libQt6")]
    if not qt:
        raise CheckFailed(f"{executable} links no Qt 6 library")
    packages = {}
    for library in qt:
        owner = run(["dpkg-query", "-S", f"*/{library}"]).decode().split(":")[0]
        packages[library] = owner
    return packages


def parse_depends(field):
    """{package: constraint} of a Depends field (alternatives kept as written)."""
    result = {}
    for item in (part.strip() for part in field.split(",") if part.strip()):
        match = re.fullmatch(r"([a-z0-9][a-z0-9+.-]+)(?::\S+)?\s*(\(.*\))?", item)
        result[match[1] if match else item] = (match[2] or "") if match else ""
    return result


def check(args):
    identity = load_identity(args.identity)
    out = pathlib.Path(args.work_dir)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    run([args.cpack, "-G", "DEB", "--config", args.config, "-B", out])
    debs = sorted(out.glob("*.deb"))
    if len(debs) != 1:
        raise CheckFailed(f"expected one package in {out}, found {[d.name for d in debs]}")
    deb = debs[0]
    report = Report()

    def field(name):
        return run(["dpkg-deb", "-f", deb, name]).decode().rstrip("\n")

    architecture = run(["dpkg", "--print-architecture"]).decode().strip()
    version = identity["version_text"]
    report.equal("file name", deb.name, f"{identity['package_name']}_{version}_{architecture}.deb")
    report.equal("Package", field("Package"), identity["package_name"])
    report.equal("Version", field("Version"), version)
    report.equal("Architecture", field("Architecture"), architecture)
    report.equal("Maintainer", field("Maintainer"), identity["maintainer"])
    report.equal("Homepage", field("Homepage"), identity["web_address"])
    description = field("Description").split("\n")
    report.equal("Description synopsis", description[0], identity["summary"])
    body = description[1:]
    report.equal("Description body", " ".join(line.strip() for line in body),
                 identity["description"])
    for line in body:
        report.expect(line.startswith(" ") and len(line) <= 80,
                      f"Description line not indented or longer than 80 characters: {line!r}")

    depends_field = field("Depends")
    print(f"Depends: {depends_field}")
    depends = parse_depends(depends_field)
    for library, package in providing_packages(args.executable).items():
        if report.expect(package in depends, f"Depends lacks {package}, which holds {library}"):
            report.expect(depends[package].startswith("(>="),
                          f"Depends names {package} without a lowest version")
    for package in ("libc6", "libstdc++6"):
        report.expect(package in depends, f"Depends lacks {package}")

    # The contents: the files of an installation under /usr, owned by root.
    listing = run(["dpkg-deb", "-c", deb]).decode().splitlines()
    files = {}
    for line in listing:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        report.equal(f"owner of {path}", owner, "root/root")
        if not mode.startswith("d"):
            files[path.removeprefix("./usr/")] = mode
    expected = expected_files(identity, "bin", "share", True)
    report.equal("packaged files", sorted(files), sorted(expected))
    for path, mode in files.items():
        report.equal(f"mode of {path}", mode,
                     "-rwxr-xr-x" if path.startswith("bin/") else "-rw-r--r--")

    unpacked = out / "unpacked"
    run(["dpkg-deb", "-x", deb, unpacked])
    root = unpacked / "usr"
    check_icons(report, root, "share", identity, pathlib.Path(args.icons_dir))
    check_desktop_entry_targets(report, root, "bin", "share", identity, True)
    check_appstream_tree(report, args.appstreamcli, root)
    program = root / "bin" / identity["executable"]
    if program.is_file():
        kind = run(["file", "-b", program]).decode()
        report.expect("ELF" in kind and ", stripped" in kind, f"the packaged program is not stripped: {kind}")
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "cpack", "config", "work-dir", "icons-dir", "executable", "appstreamcli"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))

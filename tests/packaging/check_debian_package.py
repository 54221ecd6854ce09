#!/usr/bin/env python3
"""Checks the Debian package: its control fields (name, version, the Qt 6
libraries among the dependencies, maintainer, description), its contents and
their times and modes, the licence, the changelog and the manual page."""

import argparse
import datetime
import gzip
import os
import pathlib
import re
import shutil
import subprocess
import tarfile

from checks import (CheckFailed, Report, check_appstream_tree, check_desktop_entry_targets, check_icons,
                    expected_files, load_identity, main, run)

DEP5_FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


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


def read_paragraphs(text):
    """The paragraphs of a Debian control-style file as lists of (field, value)
    pairs; continuation lines keep their leading blank."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields = []
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and fields:
                fields[-1] = (fields[-1][0], fields[-1][1] + "\n" + line)
            elif ":" in line:
                name, value = line.split(":", 1)
                fields.append((name, value.strip()))
            else:
                raise CheckFailed(f"not a field: {line!r}")
        paragraphs.append(fields)
    return paragraphs


def license_body(value):
    """The text of a License field after its first line, unfolded."""
    lines = value.split("\n")[1:]
    return "\n".join("" if line.strip() == "." else line[1:] for line in lines).strip()


def check_copyright(report, path, license_path, identity):
    """Machine-readable (DEP-5): a header, every file under one licence, and
    that licence's text as LICENSE gives it."""
    paragraphs = [dict(p) for p in read_paragraphs(path.read_text(encoding="utf-8"))]
    header, *rest = paragraphs
    report.equal("copyright Format", header.get("Format"), DEP5_FORMAT)
    report.equal("copyright Upstream-Name", header.get("Upstream-Name"), identity["product_name"])
    files = [p for p in rest if "Files" in p]
    licences = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p and "License" in p}
    report.expect([p.get("Files") for p in files] == ["*"], "copyright has not one Files: * paragraph")
    notice = re.search(r"^Copyright \(c\) (.+)$", license_path.read_text(encoding="utf-8"), re.MULTILINE)
    licence_text = license_path.read_text(encoding="utf-8")
    licence_text = licence_text[licence_text.index("Permission is hereby granted"):].strip()
    for paragraph in files:
        report.equal("copyright holder", paragraph.get("Copyright"), notice and notice[1])
        name = paragraph.get("License", "").split("\n")[0]
        # Debian's name for the MIT licence.
        report.equal("licence of the files", name, "Expat")
        if report.expect(name in licences, f"copyright has no License paragraph for {name}"):
            report.equal("licence text", license_body(licences[name]), licence_text)


def check_changelog(report, path, identity):
    """Debian's own parser reads the changelog: its newest entry is this
    release, of this package, by its maintainer."""
    with gzip.open(path, "rt", encoding="utf-8") as compressed:
        text = compressed.read()
    plain = path.with_suffix("")
    plain.write_text(text, encoding="utf-8")

    def field(name):
        return run(["dpkg-parsechangelog", "-l", plain, "-S", name]).decode().strip()

    report.equal("changelog Source", field("Source"), identity["package_name"])
    report.equal("changelog Version", field("Version"), identity["version_text"])
    report.equal("changelog Maintainer", field("Maintainer"), identity["maintainer"])
    date = datetime.datetime.strptime(field("Date"), "%a, %d %b %Y %H:%M:%S %z")
    report.equal("changelog date", date.date().isoformat(), identity["release_date"])
    report.equal("changelog time", int(date.timestamp()), identity["release_epoch"])


def check_manual_page(report, root, identity):
    """man renders the page without a warning, its NAME is what whatis shows
    of the program, and every file it names is in the package."""
    page = root / "share" / "man" / "man1" / f"{identity['executable']}.1.gz"
    environment = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    result = subprocess.run(["man", "--warnings", "-l", "-P", "cat", page], capture_output=True, text=True,
                            env=environment)
    report.expect(result.returncode == 0 and not result.stderr.strip(),
                  f"man -l {page} warns:\n{result.stderr}")
    text = re.sub(r".\x08", "", result.stdout)
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "WINDOW SYSTEM", "KEYS", "FILES",
                    "ENVIRONMENT", "EXIT STATUS"):
        report.expect(re.search(rf"^{section}$", text, re.MULTILINE), f"the manual page has no {section}")
    # What decides between X11 and Wayland, each described in the environment.
    environment_text = text.partition("\nENVIRONMENT\n")[2].partition("\nEXIT STATUS\n")[0]
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        report.expect(re.search(rf"^ +{variable}$", environment_text, re.MULTILINE),
                      f"the manual page's ENVIRONMENT does not describe {variable}")
    report.expect("-platform wayland" in " ".join(text.split()),
                  "the manual page does not say how to ask for native Wayland")
    # What whatis and apropos list for it: the name, then the summary as a
    # phrase that goes on from the dash, without a capital.
    summary = identity["summary"]
    phrase = summary[:1].lower() + summary[1:]
    report.expect(f"NAME {identity['executable']} - {phrase} SYNOPSIS" in " ".join(text.split()),
                  f"the manual page's NAME is not '{identity['executable']} - {phrase}'")
    sizes = ", ".join(str(size) for size in identity["icon_sizes"][:-1])
    report.expect(f"{sizes} and {identity['icon_sizes'][-1]}" in " ".join(text.split()),
                  "the manual page does not list the icon sizes")
    named = set(re.findall(r"/usr/share/\S+?(?=[\s,.;]*(?:\s|$))", text))
    report.expect(named, "the manual page names no files")
    for name in sorted(named):
        paths = [name.replace("NxN", f"{size}x{size}") for size in identity["icon_sizes"]] \
            if "NxN" in name else [name]
        for path in paths:
            report.expect((root.parent / path.lstrip("/")).is_file(),
                          f"the manual page names {path}, which the package does not hold")


def check(args):
    identity = load_identity(args.identity)
    deb = pathlib.Path(args.deb)
    out = pathlib.Path(args.work_dir)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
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
    # Native Wayland needs Qt's Wayland platform, which the program does not
    # link to and so does not depend on.
    suggests = parse_depends(field("Suggests"))
    report.expect("qt6-wayland" in suggests, f"Suggests lacks qt6-wayland: {field('Suggests')!r}")

    # The contents: the files of an installation under /usr, owned by root.
    listing = run(["dpkg-deb", "-c", deb]).decode().splitlines()
    files = {}
    for line in listing:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        report.equal(f"owner of {path}", owner, "root/root")
        if mode.startswith("d"):
            report.equal(f"mode of {path}", mode, "drwxr-xr-x")
        else:
            files[path.removeprefix("./usr/")] = mode
    expected = expected_files(identity, "bin", "share", True)
    report.equal("packaged files", sorted(files), sorted(expected))
    for path, mode in files.items():
        report.equal(f"mode of {path}", mode,
                     "-rwxr-xr-x" if path.startswith("bin/") else "-rw-r--r--")

    # Every member carries the one time the build was configured with (the
    # release's unless SOURCE_DATE_EPOCH said otherwise), not the time of
    # the build, nor that of the last commit.
    epoch = int(args.build_epoch)
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    (out / "data.tar").write_bytes(data)
    with tarfile.open(out / "data.tar") as archive:
        times = {member.name: member.mtime for member in archive.getmembers()}
    report.equal("times of the packaged files", sorted(set(times.values())), [epoch])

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
    doc = root / "share" / "doc" / identity["package_name"]
    if (doc / "copyright").is_file():
        check_copyright(report, doc / "copyright", pathlib.Path(args.license), identity)
    if (doc / "changelog.gz").is_file():
        check_changelog(report, doc / "changelog.gz", identity)
    check_manual_page(report, root, identity)
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "deb", "work-dir", "icons-dir", "executable", "appstreamcli", "license",
                   "build-epoch"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))

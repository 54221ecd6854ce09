"""Helpers shared by the packaging checks: the identity the build was
configured with, reading desktop entries and PNG headers, the licence as the
Windows packages hold it, and reporting."""

import json
import pathlib
import re
import struct
import subprocess
import sys


class CheckFailed(Exception):
    pass


class Report:
    """Collects every mismatch so that one run shows them all."""

    def __init__(self):
        self.problems = []

    def expect(self, condition, message):
        if not condition:
            self.problems.append(message)
        return condition

    def equal(self, what, actual, expected):
        return self.expect(actual == expected, f"{what}: got {actual!r}, expected {expected!r}")

    def finish(self):
        for problem in self.problems:
            print(f"FAIL: {problem}")
        if self.problems:
            sys.exit(1)
        print("all checks passed")


def load_identity(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def run(args, **kwargs):
    """Runs a command and returns its standard output; a failure ends the check."""
    result = subprocess.run(args, capture_output=True, **kwargs)
    if result.returncode != 0:
        raise CheckFailed(
            f"{' '.join(map(str, args))} exited with {result.returncode}\n"
            f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    return result.stdout


def read_desktop_entry(path):
    """The keys of the [Desktop Entry] group, without locale variants."""
    entries = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            if group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                entries[key.strip()] = value.strip()
    return entries


def windows_license(path):
    """LICENSE with the line ends of Windows, as the install and the zip hold it."""
    return pathlib.Path(path).read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != PNG_SIGNATURE or head[12:16] != b"IHDR":
        raise CheckFailed(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def main(body):
    try:
        body()
    except CheckFailed as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)


def expected_files(identity, bindir, datadir, with_executable):
    """Every file an installation holds, relative to its prefix."""
    app_id = identity["app_id"]
    doc = f"{datadir}/doc/{identity['package_name']}"
    files = {
        f"{datadir}/applications/{app_id}.desktop",
        f"{datadir}/metainfo/{app_id}.metainfo.xml",
        f"{datadir}/man/man1/{identity['executable']}.1.gz",
        f"{doc}/copyright",
        f"{doc}/changelog.gz",
    }
    for size in identity["icon_sizes"]:
        files.add(f"{datadir}/icons/hicolor/{size}x{size}/apps/{app_id}.png")
    if with_executable:
        files.add(f"{bindir}/{identity['executable']}")
    return files


def asset_icon_sizes(icons_dir):
    """The sizes the asset folder provides, from the names zentaphylfront-<N>.png."""
    sizes = []
    for path in icons_dir.glob("zentaphylfront-*.png"):
        number = path.stem.rsplit("-", 1)[1]
        if number.isdigit():
            sizes.append(int(number))
    return sorted(sizes)


def check_icons(report, root, datadir, identity, icons_dir):
    """The installed hicolor icons are the assets, each in the folder of its size."""
    report.equal("icon sizes", sorted(identity["icon_sizes"]), asset_icon_sizes(icons_dir))
    for size in asset_icon_sizes(icons_dir):
        installed = root / datadir / "icons" / "hicolor" / f"{size}x{size}" / "apps" / (
            identity["app_id"] + ".png")
        if not report.expect(installed.is_file(), f"{installed} is missing"):
            continue
        report.equal(f"pixel size of {installed.name} in {size}x{size}", png_size(installed),
                     (size, size))
        report.expect(installed.read_bytes() == (icons_dir / f"zentaphylfront-{size}.png").read_bytes(),
                      f"{installed} differs from the asset")


def check_desktop_entry_targets(report, root, bindir, datadir, identity, with_executable):
    """The desktop entry's command and icon exist in the same installation."""
    entry = read_desktop_entry(root / datadir / "applications" / f"{identity['app_id']}.desktop")
    if with_executable:
        command = root / bindir / entry.get("Exec", "").split(" ")[0]
        report.expect(command.is_file(), f"the desktop entry runs {command.name}, which is not in {bindir}")
    icons = list((root / datadir / "icons" / "hicolor").glob(f"*/apps/{entry.get('Icon')}.png"))
    report.expect(icons, f"the desktop entry's icon {entry.get('Icon')} is not installed")


# The example domain of the application id draws a note ("example" is no known
# top-level domain) that is not a fault.
EXPECTED_APPSTREAM_TAGS = {"cid-maybe-not-rdns"}


def check_appstream(report, appstreamcli, command, path):
    """appstreamcli's check (validate of a metainfo file, validate-tree of an
    installed tree) down to its pedantic notes: it must pass and report no
    issue but the expected one."""
    result = subprocess.run([appstreamcli, command, "--no-net", "--pedantic", "--format", "yaml", path],
                            capture_output=True, text=True)
    tags = re.findall(r"^- tag: (\S+)", result.stdout, re.MULTILINE)
    unexpected = sorted(set(tags) - EXPECTED_APPSTREAM_TAGS)
    report.expect(result.returncode == 0 and not unexpected,
                  f"appstreamcli {command} {path} reports {unexpected or 'a failure'}:\n"
                  f"{result.stdout}{result.stderr}")


def check_appstream_tree(report, appstreamcli, root):
    """The metainfo of an installed tree, and the desktop entry and icon it
    leads to."""
    check_appstream(report, appstreamcli, "validate-tree", root)

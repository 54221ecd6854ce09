#!/usr/bin/env python3
"""Reads the version record and the icon back with wrestool and checks every
field against the identity: from the Windows executable itself (--exe), or,
where no Windows program is built, from the program's resource script
compiled with the MinGW resource compiler and linked into a resource-only
DLL (--rc)."""

import argparse
import pathlib
import re
import struct

from checks import PNG_SIGNATURE, CheckFailed, Report, load_identity, main, run

VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
# The program's icon group, in order: the two 32 x 32 palette images, then
# 32-bit images with alpha at every size Windows draws it, the 256 one as
# PNG. (size, bits per pixel, stored as PNG)
ICON_IMAGES = [(32, 4, False), (32, 8, False)] + [
    (size, 32, size == 256) for size in (16, 20, 24, 32, 40, 48, 64, 256)]


def align4(offset):
    return (offset + 3) & ~3


class Node:
    """One block of a VS_VERSIONINFO tree: key, value and children."""

    def __init__(self, data, offset):
        if offset + 6 > len(data):
            raise CheckFailed(f"version block at {offset} runs past the end")
        self.length, value_length, self.type = struct.unpack_from("<HHH", data, offset)
        end = offset + self.length
        if self.length < 6 or end > len(data):
            raise CheckFailed(f"version block at {offset} has a bad length {self.length}")
        key_start = offset + 6
        key_end = key_start
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
            if key_end >= end:
                raise CheckFailed(f"version block at {offset} has no terminated key")
        self.key = data[key_start:key_end].decode("utf-16-le")
        position = align4(key_end + 2)
        # A text value counts its length in UTF-16 units, a binary one in bytes.
        value_bytes = value_length * 2 if self.type == 1 else value_length
        self.value = data[position:position + value_bytes]
        position = align4(position + value_bytes)
        self.children = []
        while position < end:
            child = Node(data, position)
            self.children.append(child)
            position = align4(position + child.length)

    def text(self):
        if self.type != 1:
            raise CheckFailed(f"value of {self.key!r} is not text")
        text = self.value.decode("utf-16-le")
        if not text.endswith("\0"):
            raise CheckFailed(f"value of {self.key!r} is not terminated")
        return text[:-1]


def version_words(dotted):
    parts = [int(p) for p in dotted.split(".")]
    return (parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]


def resource_list(wrestool, binary):
    """(type, name, language) of every resource in the file."""
    listing = run([wrestool, "-l", binary]).decode()
    found = []
    for line in listing.splitlines():
        match = re.search(r"--type=(\d+) --name=(\w+) --language=(\d+)", line)
        if match:
            found.append((int(match[1]), match[2], int(match[3])))
    return found


def check_version(report, identity, data, printed):
    root = Node(data, 0)
    report.equal("root key", root.key, "VS_VERSION_INFO")
    if not report.equal("fixed file info size", len(root.value), 52):
        return
    fixed = struct.unpack("<13I", root.value)
    signature, struct_version, file_ms, file_ls, product_ms, product_ls = fixed[:6]
    flags_mask, flags, file_os, file_type, file_subtype = fixed[6:11]
    report.equal("signature", hex(signature), hex(VS_FIXEDFILEINFO_SIGNATURE))
    report.equal("structure version", hex(struct_version), hex(0x00010000))
    expected_ms, expected_ls = version_words(identity["version_numeric"])

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    printed.append(f"numeric file version     {dotted(file_ms, file_ls)}")
    printed.append(f"numeric product version  {dotted(product_ms, product_ls)}")
    printed.append(f"file OS / type / flags   {file_os:#x} / {file_type:#x} / {flags:#x}")
    report.equal("numeric file version", dotted(file_ms, file_ls),
                 dotted(expected_ms, expected_ls))
    report.equal("numeric product version", dotted(product_ms, product_ls),
                 dotted(expected_ms, expected_ls))
    report.equal("file flags mask", flags_mask, 0x3F)
    report.equal("file flags (no debug, pre-release or patched marks)", flags, 0)
    report.equal("file OS (32-bit Windows NT)", hex(file_os), hex(0x40004))
    report.equal("file type (application)", file_type, 1)
    report.equal("file subtype", file_subtype, 0)

    blocks = {child.key: child for child in root.children}
    report.equal("top-level blocks", sorted(blocks), ["StringFileInfo", "VarFileInfo"])
    language = identity["language"]
    strings = blocks.get("StringFileInfo")
    if strings is not None:
        tables = [table.key for table in strings.children]
        report.equal("string tables", tables, [language])
        for table in strings.children:
            values = {}
            for string in table.children:
                values[string.key] = string.text()
                printed.append(f"{table.key} {string.key:17}{values[string.key]!r}")
            expected = {
                "CompanyName": identity["company_name"],
                "FileDescription": identity["file_description"],
                "FileVersion": identity["version_text"],
                "InternalName": identity["internal_name"],
                "LegalCopyright": identity["copyright"],
                "OriginalFilename": identity["original_filename"],
                "ProductName": identity["product_name"],
                "ProductVersion": identity["version_text"],
            }
            report.equal("string names", sorted(values), sorted(expected))
            # Windows compares this name with the file's own name.
            report.equal("OriginalFilename against the executable's name",
                         values.get("OriginalFilename"), identity["executable"] + ".exe")
            for key, value in expected.items():
                if key in values:
                    report.equal(key, values[key], value)
                    report.expect("\0" not in values[key], f"{key} holds a NUL character")
    variables = blocks.get("VarFileInfo")
    if variables is not None:
        names = [var.key for var in variables.children]
        report.equal("VarFileInfo entries", names, ["Translation"])
        for var in variables.children:
            if var.key == "Translation":
                count = len(var.value) // 2
                words = struct.unpack(f"<{count}H", var.value[:count * 2])
                pairs = [f"{words[i]:04X}{words[i + 1]:04X}" for i in range(0, count - 1, 2)]
                printed.append(f"Translation              {', '.join(pairs)}")
                report.equal("Translation", pairs, [language.upper()])


def read_ico(path):
    data = pathlib.Path(path).read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        raise CheckFailed(f"{path} is not an icon file")
    images = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        images.append(((width, height, colours, planes, bits, size), data[offset:offset + size]))
    return images


def check_icon(report, wrestool, binary, resources, ico_path, printed):
    groups = [r for r in resources if r[0] == RT_GROUP_ICON]
    if not report.equal("icon groups", [name for _, name, _ in groups], ["1"]):
        return
    group = run([wrestool, "-x", "--raw", f"--type={RT_GROUP_ICON}", "--name=1", binary])
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    report.expect(reserved == 0 and kind == 1, "icon group header is not an icon directory")
    expected = read_ico(ico_path)
    report.equal("images in the icon group", count, len(expected))
    found = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, image_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * i)
        image = run([wrestool, "-x", "--raw", f"--type={RT_ICON}", f"--name={image_id}", binary])
        png = image.startswith(PNG_SIGNATURE)
        found.append((width or 256, bits, png))
        report.equal(f"icon image {i} is square", width, height)
        if i < len(expected):
            header, pixels = expected[i]
            report.equal(f"icon image {i} header", (width, height, colours, planes, bits, size),
                         header)
            report.expect(image == pixels, f"icon image {i} differs from {ico_path}")
        printed.append(f"icon image {i}: {width or 256}x{height or 256}, {bits} bits per pixel, "
                       f"{colours} colours in the palette, {size} bytes{' of PNG' if png else ''}")
    report.equal("icon images (size, bits per pixel, PNG)", found, ICON_IMAGES)


def resource_only_dll(args):
    """The resource script compiled and linked into a DLL with no code."""
    work = pathlib.Path(args.work_dir)
    work.mkdir(parents=True, exist_ok=True)
    obj = work / "ZentaphylFront.res.o"
    dll = work / "ZentaphylFront-resources.dll"
    for stale in (obj, dll):
        stale.unlink(missing_ok=True)
    run([args.windres, f"--preprocessor={args.cpp}", "-i", args.rc, "-O", "coff", "-o", obj])
    run([args.ld, "--dll", "-e", "0", "-o", dll, obj])
    return dll


def check(args):
    identity = load_identity(args.identity)
    if args.exe:
        binary = pathlib.Path(args.exe)
        report = Report()
        report.equal("executable's name", binary.name, identity["original_filename"])
    else:
        binary = resource_only_dll(args)
        report = Report()

    printed = []
    resources = resource_list(args.wrestool, binary)
    versions = [r for r in resources if r[0] == RT_VERSION]
    if report.equal("version resources", [name for _, name, _ in versions], ["1"]):
        report.equal("language of the version resource", versions[0][2],
                     int(identity["language"][:4], 16))
        data = run([args.wrestool, "-x", "--raw", f"--type={RT_VERSION}", "--name=1", binary])
        check_version(report, identity, data, printed)
    check_icon(report, args.wrestool, binary, resources, args.ico, printed)
    print(f"Resources of {binary.name} as read back:")
    for line in printed:
        print("  " + line)
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "ico", "wrestool"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--exe", help="the Windows executable to read")
    for option in ("rc", "windres", "cpp", "ld", "work-dir"):
        parser.add_argument(f"--{option}", help="to compile the resource script (without --exe)")
    arguments = parser.parse_args()
    if not arguments.exe and not all((arguments.rc, arguments.windres, arguments.cpp,
                                      arguments.ld, arguments.work_dir)):
        parser.error("without --exe, --rc, --windres, --cpp, --ld and --work-dir are needed")
    main(lambda: check(arguments))

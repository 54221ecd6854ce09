#!/usr/bin/env python3
"""Writes pictures as C++ arrays of ready pixels for the program to compile in.

    bake_pictures.py <output.cpp> <function> <variant>=<picture.png>...

The output defines `std::span<const panel::CompiledPicture> panel::<function>()`
(panel/CompiledPicture.h): one CompiledPicture per picture, in the order given,
its `variant` the number before the `=` (a photograph's scale, an icon's
size). Each pixel is one 0xAARRGGBB word, rows from the top, alpha straight,
0xFF in every word of a picture without alpha.

It runs on the build machine with nothing but Python's standard library, so
that every build makes the same pixels, the cross builds too, and reads the
8-bit RGB and RGBA PNGs that tools/assetgen writes (no palette, no
interlacing, no other depth).
"""

import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: bytes per pixel


class BakeError(Exception):
    pass


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(data, width, height, bpp):
    """The rows of a PNG's image data with their filters undone."""
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        line = bytearray(data[at + 1 : at + 1 + stride])
        at += 1 + stride
        if len(line) != stride:
            raise BakeError("the image data ends early")
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                corner = previous[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + paeth(left, previous[i], corner)) & 0xFF
        elif kind != 0:
            raise BakeError(f"unknown row filter {kind}")
        rows.append(line)
        previous = line
    return rows


def decode(path):
    """(width, height, opaque, words) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        png = f.read()
    if not png.startswith(SIGNATURE):
        raise BakeError("not a PNG")
    at = len(SIGNATURE)
    header = None
    data = bytearray()
    while at + 8 <= len(png):
        length, kind = struct.unpack(">I4s", png[at : at + 8])
        body = png[at + 8 : at + 8 + length]
        crc = png[at + 8 + length : at + 12 + length]
        if len(crc) != 4 or zlib.crc32(kind + body) != struct.unpack(">I", crc)[0]:
            raise BakeError(f"chunk {kind!r} is damaged")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            data += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        raise BakeError("no image header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise BakeError(
            f"depth {depth}, colour type {colour}, interlace {interlace}: "
            "only 8-bit RGB or RGBA without interlacing is read"
        )
    bpp = CHANNELS[colour]
    rows = unfilter(zlib.decompress(bytes(data)), width, height, bpp)
    words = []
    for line in rows:
        for x in range(0, width * bpp, bpp):
            alpha = line[x + 3] if bpp == 4 else 0xFF
            words.append(alpha << 24 | line[x] << 16 | line[x + 1] << 8 | line[x + 2])
    return width, height, bpp == 3, words


def bake(out, function, pictures):
    out.write(
        "// Made by tools/bake_pictures.py from the committed pictures.\n"
        '#include "panel/CompiledPicture.h"\n\n'
        "#include <array>\n#include <cstdint>\n\n"
        "namespace panel {\nnamespace {\n\n"
    )
    entries = []
    for index, (variant, path) in enumerate(pictures):
        try:
            width, height, opaque, words = decode(path)
        except (OSError, zlib.error, BakeError) as e:
            raise BakeError(f"cannot read {path}: {e}") from e
        name = f"picture{index}"
        out.write(f"alignas(16) const std::uint32_t {name}[] = {{\n")
        for i in range(0, len(words), 8):
            out.write("".join(f"0x{w:08x}," for w in words[i : i + 8]) + "\n")
        out.write("};\n\n")
        entries.append(
            f"    CompiledPicture{{{variant}, {width}, {height}, "
            f"{'true' if opaque else 'false'}, {name}}},\n"
        )
    out.write(
        "const std::array pictures{\n" + "".join(entries) + "};\n\n"
        "} // namespace\n\n"
        f"std::span<const CompiledPicture> {function}() {{\n"
        "    return pictures;\n}\n\n"
        "} // namespace panel\n"
    )


def main(argv):
    if len(argv) < 4:
        print(f"usage: {argv[0]} <output.cpp> <function> <variant>=<picture.png>...",
              file=sys.stderr)
        return 2
    output, function = argv[1], argv[2]
    pictures = []
    for arg in argv[3:]:
        variant, eq, path = arg.partition("=")
        if not eq or not variant.isdigit() or not path:
            print(f"not <variant>=<picture.png>: {arg}", file=sys.stderr)
            return 2
        pictures.append((int(variant), path))
    part = output + ".part"
    try:
        with open(part, "w", encoding="ascii") as out:
            bake(out, function, pictures)
        # Only a whole file takes the output's place.
        os.replace(part, output)
    except (OSError, BakeError) as e:
        if os.path.exists(part):
            os.remove(part)
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

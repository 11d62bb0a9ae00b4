#!/usr/bin/env python3
"""Writes the window icon as a C++ header: the pixels of a PNG that rsvg-convert
rendered from our icon (8-bit RGBA, not interlaced), as straight ARGB words."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                sys.exit(f"{path}: wants 8-bit RGBA without interlacing")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride, rows, prev = width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def main():
    png, out = sys.argv[1], sys.argv[2]
    w, h, rows = read_png(png)
    words = []
    for line in rows:
        for x in range(w):
            r, g, b, a = line[x * 4:x * 4 + 4]
            words.append(f"0x{a:02X}{r:02X}{g:02X}{b:02X}u")
    body = ",\n".join(", ".join(words[i:i + 8]) for i in range(0, len(words), 8))
    with open(out, "w") as f:
        f.write("// Made at build time from packaging/silkward-studio.svg; do not edit.\n#pragma once\n#include <cstdint>\n\n")
        f.write(f"namespace sw {{\nconstexpr int kWindowIconSize = {w};\n")
        f.write(f"constexpr std::uint32_t kWindowIcon[{w * h}] = {{\n{body}}};\n}}  // namespace sw\n")


if __name__ == "__main__":
    main()

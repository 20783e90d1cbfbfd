#!/usr/bin/env python3
"""Writes the game's XPM icon as a square PNG of the given size, for the desktop's icon theme.

    icon_png.py ICON.xpm SIZE OUT.png

The picture is pixel art, so it is scaled by nearest neighbour: every pixel of the result
takes the colour of the icon pixel under its centre. Transparent pixels stay transparent.
"""
import re
import struct
import sys
import zlib


def read_xpm(path):
    rows = re.findall(r'"([^"]*)"', open(path).read())
    width, height, colours, per_pixel = (int(v) for v in rows[0].split()[:4])
    palette = {}
    for line in rows[1:1 + colours]:
        key, value = line[:per_pixel], line[per_pixel:].split()[-1]
        palette[key] = (0, 0, 0, 0) if value.lower() == "none" else (
            int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    pixels = [[palette[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)]
              for row in rows[1 + colours:1 + colours + height]]
    return width, height, pixels


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png(path, size, rgba_rows):
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rgba_rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    source, size, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width, height, pixels = read_xpm(source)
    rows = [[pixels[(2 * y + 1) * height // (2 * size)][(2 * x + 1) * width // (2 * size)]
             for x in range(size)] for y in range(size)]
    write_png(target, size, rows)


if __name__ == "__main__":
    main()

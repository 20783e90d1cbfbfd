"""Reads the game's XPM pictures and writes PNG files, for the picture checks and sheets.

A picture is a list of rows of (r, g, b) tuples, None where it is transparent.
"""
import re
import struct
import zlib

# The level's colours as the game draws them: sky, upper ground strip, lower ground strip.
LEVEL_COLOURS = [
    ((166 - 30 * level, 235 - 40 * level, 255 - 40 * level),
     (29 - 5 * level, 114 - 15 * level, 0),
     (9 - 2 * level, 94 - 15 * level, 0))
    for level in range(5)
]


def read_xpm(path):
    with open(path, encoding="ascii") as source:
        strings = re.findall(r'"([^"]*)"', source.read())
    width, height, count, _ = (int(v) for v in strings[0].split())
    colours = {}
    for line in strings[1:1 + count]:
        key, _, value = line[0], line[1:].split()[0], line[1:].split()[1]
        colours[key] = None if value == "None" else tuple(
            int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + count:1 + count + height]
    return [[colours[ch] for ch in row[:width]] for row in rows]


def write_png(path, rows):
    """Rows of (r, g, b) tuples; None is written as black."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in (p or (0, 0, 0))) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def luminance(colour):
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)

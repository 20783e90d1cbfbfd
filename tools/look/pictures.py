"""Reads the game's XPM pictures and its level colours, and writes PNG files, for the picture
checks and sheets.

A picture is a list of rows of (r, g, b) tuples, None where it is transparent.
"""
import os
import re
import subprocess

LEVEL_COLOURS_HEADER = os.path.join(os.path.dirname(__file__), "..", "..", "src", "presentation",
                                    "level_colours.h")


def read_level_colours(header=LEVEL_COLOURS_HEADER):
    """The level's colours as the game draws them, from the game's own table: for each level
    its sky, upper ground strip and lower ground strip, as (r, g, b)."""
    with open(header, encoding="ascii") as source:
        rows = re.findall(r"\{\{(\d+), (\d+), (\d+)\}, \{(\d+), (\d+), (\d+)\}, "
                          r"\{(\d+), (\d+), (\d+)\}\}", source.read())
    if len(rows) != 5:
        raise ValueError(f"{header}: expected five rows of level colours, found {len(rows)}")
    return [tuple(tuple(int(v) for v in row[i:i + 3]) for i in (0, 3, 6)) for row in rows]


LEVEL_COLOURS = read_level_colours()


def read_xpm(path):
    """ImageMagick reads the picture; fully transparent pixels come back as None."""
    width, height = (int(v) for v in subprocess.run(
        ["identify", "-format", "%w %h", path], check=True, capture_output=True,
        text=True).stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    pixels = [None if raw[i + 3] == 0 else tuple(raw[i:i + 3]) for i in range(0, len(raw), 4)]
    return [pixels[y * width:(y + 1) * width] for y in range(height)]


def write_png(path, rows):
    """Rows of (r, g, b) tuples; None is written as black."""
    height, width = len(rows), len(rows[0])
    raw = bytes(v for row in rows for p in row for v in (p or (0, 0, 0)))
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", path],
                   input=raw, check=True)


def luminance(colour):
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)

#!/usr/bin/env python3
"""Measures how the game's pictures read against every level's sky and ground strips.

    picture_figures.py PICTURES_DIR [--check]

Edge cover: the share of a picture's outer edge where the outermost pixel, or one of the pixels
just inside it, stands at least 3:1 against the background (WCAG contrast). A picture whose edge
is covered all round stands out wherever it is. For the block, which is copied opaque and meets
the sky along its sides, the edge is its border. Also the median contrast of the outermost
pixels, how far the second step of the walk differs from standing, and how high the flowers
reach. --check fails a picture that the game needs to read and does not: the pondrel in every
pose against every sky and strip, the spikes against every sky, flowers above the bottom 24 rows.
"""
import argparse
import os
import statistics
import sys

from pictures import LEVEL_COLOURS, contrast, read_xpm

READABLE = 3.0
FLOWER_ROWS = 24
POSES = ["pondrel_right", "pondrel_right2", "pondrel_jump", "pondrel_duck", "pondrel_sleep"]
HAZARDS = ["spike", "spike_side"]


def sprite_rings(picture):
    """The outermost opaque pixels, each with the opaque pixels next to it one step inside."""
    height, width = len(picture), len(picture[0])

    def opaque(x, y):
        return 0 <= x < width and 0 <= y < height and picture[y][x] is not None

    edge = [(x, y) for y in range(height) for x in range(width) if opaque(x, y) and any(
        not opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    edge_set = set(edge)
    rings = []
    for x, y in edge:
        inside = [picture[y + dy][x + dx] for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                  if opaque(x + dx, y + dy) and (x + dx, y + dy) not in edge_set]
        rings.append((picture[y][x], inside))
    return rings


def tile_rings(picture):
    """The block's border pixels, each with the pixel one step inside: where it meets the sky."""
    size = len(picture)
    rings = []
    for i in range(size):
        for (x, y), (ix, iy) in (((i, 0), (i, 1)), ((i, size - 1), (i, size - 2)),
                                 ((0, i), (1, i)), ((size - 1, i), (size - 2, i))):
            rings.append((picture[y][x], [picture[iy][ix]]))
    return rings


def edge_figures(rings, background):
    covered = sum(1 for outer, inside in rings
                  if max([contrast(outer, background)] +
                         [contrast(p, background) for p in inside]) >= READABLE)
    median = statistics.median(contrast(outer, background) for outer, _ in rings)
    return covered / len(rings), median


def differing_pixels(a, b):
    return sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if pa != pb)


def highest_ink(picture):
    return next(y for y, row in enumerate(picture) if any(p is not None for p in row))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pictures")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)

    def load(name):
        return read_xpm(os.path.join(args.pictures, name + ".xpm"))

    problems = []
    print("edge cover at 3:1 / median contrast of the outermost pixels, "
          "against sky, upper strip, lower strip of levels 1 to 5")
    for name in POSES + HAZARDS + ["block", "carrot", "checkpoint_off", "checkpoint_on", "bush"]:
        picture = load(name)
        rings = tile_rings(picture) if name == "block" else sprite_rings(picture)
        cells = []
        for level, colours in enumerate(LEVEL_COLOURS):
            for place, background in zip(("sky", "upper strip", "lower strip"), colours):
                cover, median = edge_figures(rings, background)
                cells.append(f"{100 * cover:3.0f}%/{median:4.2f}")
                needed = name in POSES or (name in HAZARDS and place == "sky")
                if needed and cover < 1.0:
                    problems.append(f"{name}: edge {100 * cover:.0f} % covered against the "
                                    f"{place} of level {level + 1}")
        print(f"{name:15s} " + " | ".join(" ".join(cells[i:i + 3]) for i in range(0, 15, 3)))

    step = differing_pixels(load("pondrel_right"), load("pondrel_right2"))
    print(f"second step of the walk differs from standing in {step} pixels")
    top = highest_ink(load("flower"))
    print(f"flowers reach up to row {top} of 40 (the bottom {40 - top} rows)")
    if top < 40 - FLOWER_ROWS:
        problems.append(f"flowers reach row {top}, above the bottom {FLOWER_ROWS} rows")
    for problem in problems:
        print(f"  {'FAIL' if args.check else 'short'}: {problem}")
    return 1 if args.check and problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Draws contact sheets of the game's pictures, to look at them side by side.

    contact_sheet.py pictures PICTURES_DIR OUT.png
    contact_sheet.py levels BEFORE_DIR AFTER_DIR OUT.png
    contact_sheet.py grounds BEFORE_DIR AFTER_DIR OUT.png

"pictures": every picture at 4x on a grey and white checker, named in the game's font.
"levels": for each level, a sample frame built from the pictures in its colours (sky, sun or
moon, far clouds, ground strips, a floor, a pillar, spikes, flowers, the pondrel), the pictures
of BEFORE_DIR on the left and of AFTER_DIR on the right, at half size. The frames are laid out
by hand to show the pictures where they meet the sky and the strips; they are not the game's
own drawing.
"grounds": the scenery and hazards that stand on the ground (bush, both checkpoint posts, block,
spike) at 3x on each level's sky, upper strip and lower strip, a row per level, the pictures of
BEFORE_DIR above those of AFTER_DIR.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from draw_font import GLYPHS  # noqa: E402
from pictures import LEVEL_COLOURS, read_xpm, write_png  # noqa: E402

NAMES = ["pondrel_right", "pondrel_right2", "pondrel_jump", "pondrel_duck", "pondrel_sleep",
         "block", "spike", "spike_side", "bush", "flower", "carrot", "checkpoint_off",
         "checkpoint_on", "cloud", "sun", "moon", "title"]
GLYPH_ROWS = {line[0]: line[2:].split("|") for line in GLYPHS.strip("\n").split("\n")}


class Image:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.rows[y][x] = colour

    def sprite(self, picture, x, y, scale=1, flip=False):
        for j, row in enumerate(picture):
            for i, colour in enumerate(reversed(row) if flip else row):
                if colour is None:
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        self.put(x + i * scale + dx, y + j * scale + dy, colour)

    def text(self, words, x, y, colour, scale=2):
        for ch in words.upper():
            rows = GLYPH_ROWS.get(ch, GLYPH_ROWS["?"])
            for j, row in enumerate(rows):
                for i, cell in enumerate(row):
                    if cell == "#":
                        self.rect(x + i * scale, y + j * scale, x + (i + 1) * scale,
                                  y + (j + 1) * scale, colour)
            x += (len(rows[0]) + 1) * scale

    def half(self):
        small = Image(self.width // 2, self.height // 2, (0, 0, 0))
        small.rows = [row[::2] for row in self.rows[::2]]
        return small

    def paste(self, other, x, y):
        for j, row in enumerate(other.rows):
            for i, colour in enumerate(row):
                self.put(x + i, y + j, colour)


def load_all(folder):
    return {name: read_xpm(os.path.join(folder, name + ".xpm")) for name in NAMES}


def picture_sheet(pictures):
    scale, pad, width = 4, 16, 1400
    placed, x, y, line_height = [], pad, pad, 0
    for name in NAMES:
        picture = pictures[name]
        factor = 1 if name == "title" else scale
        w, h = len(picture[0]) * factor, len(picture) * factor
        if x + w > width - pad:
            x, y, line_height = pad, y + line_height + 40, 0
        placed.append((name, x, y, factor))
        x += max(w, len(name) * 12) + pad
        line_height = max(line_height, h)
    sheet = Image(width, y + line_height + 40 + pad, (255, 255, 255))
    for name, x, y, factor in placed:
        picture = pictures[name]
        w, h = len(picture[0]) * factor, len(picture) * factor
        for j in range(h):
            for i in range(w):
                sheet.put(x + i, y + j, (200, 200, 200) if (i // 8 + j // 8) % 2 else (235, 235, 235))
        sheet.sprite(picture, x, y, factor)
        sheet.text(name.replace("_", " "), x, y + h + 8, (34, 32, 52))
    return sheet


def level_frame(pictures, level):
    sky, upper, lower = LEVEL_COLOURS[level]
    frame = Image(800, 600, sky)
    if level > 3:
        frame.sprite(pictures["moon"], 644, 200, 2)
    frame.sprite(pictures["sun"], 599, 100 + 120 * level)
    for offset, y in ((150, 300), (400, 150), (1200, 180)):
        frame.sprite(pictures["cloud"], int((offset) * 0.6), y)
    frame.rect(0, 490, 801, 511, upper)
    frame.rect(0, 510, 801, 601, lower)
    block = pictures["block"]
    tiles = [(c, 11) for c in range(0, 8)] + [(c, 13) for c in range(10, 20)] + \
            [(c, 14) for c in range(10, 20)] + [(17, r) for r in range(8, 13)] + \
            [(18, r) for r in range(8, 13)]
    for column, row in tiles:
        frame.sprite(block, 40 * column, 40 * row)
    for column in (4, 5):
        frame.sprite(pictures["spike"], 40 * column, 400)
    frame.sprite(pictures["spike"], 40 * 13, 480)
    frame.sprite(pictures["spike_side"], 40 * 16, 40 * 10, flip=True)
    frame.sprite(pictures["bush"], 40, 400)
    frame.sprite(pictures["carrot"], 40 * 7 - 2, 40 * 9 - 22)
    frame.sprite(pictures["checkpoint_off"], 40 * 2, 360 - 40)
    frame.sprite(pictures["pondrel_right"], 420, 472)
    frame.sprite(pictures["pondrel_right2"], 260, 392, flip=True)
    frame.sprite(pictures["pondrel_sleep"], 40 * 11, 472)
    frame.sprite(pictures["flower"], 40 * 11, 480)
    frame.sprite(pictures["pondrel_jump"], 40 * 14, 300)
    return frame


def levels_sheet(before, after):
    sheet = Image(800 + 24, 5 * (300 + 40) + 40, (255, 255, 255))
    sheet.text("before", 8, 8, (34, 32, 52))
    sheet.text("after", 424, 8, (34, 32, 52))
    for level in range(5):
        y = 40 + level * 340
        sheet.text(f"level {level + 1}", 8, y, (34, 32, 52))
        sheet.paste(level_frame(before, level).half(), 8, y + 24)
        sheet.paste(level_frame(after, level).half(), 416, y + 24)
    return sheet


GROUND_PICTURES = ["bush", "checkpoint_off", "checkpoint_on", "block", "spike"]


def grounds_rows(pictures):
    scale, cell_w, cell_h = 3, 44 * 3, 84 * 3
    rows = Image(len(GROUND_PICTURES) * 3 * cell_w, 5 * cell_h, (255, 255, 255))
    for level, backgrounds in enumerate(LEVEL_COLOURS):
        for column, name in enumerate(GROUND_PICTURES):
            for place, background in enumerate(backgrounds):
                x, y = (column * 3 + place) * cell_w, level * cell_h
                rows.rect(x, y, x + cell_w - 4, y + cell_h - 4, background)
                rows.sprite(pictures[name], x + scale, y + scale, scale)
    return rows


def grounds_sheet(before, after):
    top, bottom = grounds_rows(before), grounds_rows(after)
    sheet = Image(top.width + 16, top.height + bottom.height + 96, (255, 255, 255))
    sheet.text("before: " + ", ".join(GROUND_PICTURES) + " on sky, upper strip, lower strip, "
               "levels 1 to 5", 8, 8, (34, 32, 52))
    sheet.paste(top, 8, 32)
    sheet.text("after", 8, top.height + 56, (34, 32, 52))
    sheet.paste(bottom, 8, top.height + 80)
    return sheet


def main(argv):
    if len(argv) == 3 and argv[0] == "pictures":
        write_png(argv[2], picture_sheet(load_all(argv[1])).rows)
    elif len(argv) == 4 and argv[0] == "levels":
        write_png(argv[3], levels_sheet(load_all(argv[1]), load_all(argv[2])).rows)
    elif len(argv) == 4 and argv[0] == "grounds":
        write_png(argv[3], grounds_sheet(load_all(argv[1]), load_all(argv[2])).rows)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

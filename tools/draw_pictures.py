#!/usr/bin/env python3
"""Draws the game's pictures and writes them as XPM text into assets/pictures/.

Run it again after changing a drawing; the build converts the XPM files, not this script.
Every picture uses the shared palette of pixel_canvas; transparent pixels are left None.
"""
import math
import os
import sys

from pixel_canvas import Canvas, write_xpm

OUTLINE = "n"
BODY, BODY_SHADE, BODY_LIGHT = "g", "G", "l"
BELLY = "y"
# Just inside the dark outline the pondrel is lit: dark outline and light rim together stand
# out on the palest sky and on the darkest ground strip alike.
POND_RIM = {"G": "l", "g": "l", "d": "l", "o": "y", "B": "y", "R": "m", "M": "M", "y": "y"}


# The pondrel: a round green creature with a leaf sprout, big eyes and orange feet.
# All poses are 44 x 48, face right, keep 4 clear columns each side, and share the
# top-left corner, so the standing pose's box is the collision box.

def pondrel_body(c, cx, cy, rx, ry):
    c.ellipse(cx, cy, rx, ry, BODY_SHADE)
    c.ellipse(cx - 1, cy - 1, rx - 1.5, ry - 1.5, BODY)
    c.ellipse(cx - rx * 0.45, cy - ry * 0.5, rx * 0.25, ry * 0.2, BODY_LIGHT)
    c.ellipse(cx + rx * 0.2, cy + ry * 0.35, rx * 0.5, ry * 0.45, BELLY)


def pondrel_feet(c, feet):
    for x, y in feet:
        c.ellipse(x, y, 5, 2.5, "o")
        c.rect(int(x) - 3, int(y) + 1, 7, 1, "B")


def pondrel_sprout(c, x, top, droop=False):
    stem_bottom = top + 7
    c.line(x, top + 2, x, stem_bottom, "d")
    if droop:
        c.polygon([(x, top + 3), (x + 8, top + 5), (x + 10, top + 9), (x + 4, top + 8)], "g")
        c.polygon([(x, top + 4), (x - 6, top + 6), (x - 8, top + 10), (x - 3, top + 8)], "G")
    else:
        c.polygon([(x, top + 3), (x + 4, top - 2), (x + 10, top - 3), (x + 7, top + 2)], "g")
        c.polygon([(x, top + 4), (x - 3, top), (x - 8, top), (x - 5, top + 4)], "G")


def open_eyes(c, y, wide=False):
    h = 5.5 if wide else 4.5
    for x, r in ((24.5, 3.5), (33.5, 4)):
        c.ellipse(x, y, r, h, "w")
        c.rect(int(x) + 1, int(y) - 1, 2, 4 if wide else 3, "k")
        c.put(int(x) + 1, int(y) - 1, "w")


def closed_eyes(c, y):
    for x in (22, 31):
        c.line(x, y, x + 2, y + 1, "k")
        c.line(x + 3, y + 1, x + 5, y, "k")


def drowsy_eyes(c, y):
    for x, r in ((24.5, 3.5), (33.5, 4)):
        c.ellipse(x, y, r, 3, "w")
        c.rect(int(x) + 1, int(y), 2, 2, "k")
        c.rect(int(x - r), int(y) - 3, int(2 * r) + 1, 3, BODY)
        c.line(int(x - r), int(y) - 1, int(x + r), int(y) - 1, BODY_SHADE)


def smile(c, x, y):
    c.line(x, y, x + 1, y + 1, "k")
    c.line(x + 2, y + 1, x + 3, y + 1, "k")
    c.put(x + 4, y, "k")


def cheek(c, x, y):
    c.rect(x, y, 3, 2, "M")


def finish_pondrel(c):
    """Outlines the pondrel, soles and sprout tip included where they touch the picture's
    border, then lights the rim inside the outline."""
    c.outline(OUTLINE)
    for y in (0, c.height - 1):
        for x in range(c.width):
            if c.get(x, y) is not None:
                c.put(x, y, OUTLINE)
    c.rim(OUTLINE, POND_RIM)
    return c


def pondrel_standing(lift=0, feet=((14, 45.5), (30, 45.5))):
    c = Canvas(44, 48)
    pondrel_feet(c, feet)
    pondrel_sprout(c, 22, 5 - lift)
    pondrel_body(c, 22, 28.5 - lift, 17, 15.5)
    open_eyes(c, 23 - lift)
    smile(c, 30, 31 - lift)
    cheek(c, 35, 28 - lift)
    return finish_pondrel(c)


def pondrel_running():
    """Mid-stride: the body bobs up, the back foot pushes off behind, the front one reaches
    out raised."""
    c = Canvas(44, 48)
    pondrel_feet(c, ((8, 45.5), (35, 42.5)))
    c.line(10, 41, 14, 38, BODY_SHADE)
    c.line(33, 39, 30, 37, BODY_SHADE)
    pondrel_sprout(c, 21, 2)
    pondrel_body(c, 22, 26, 16.5, 14.5)
    open_eyes(c, 21)
    smile(c, 30, 28)
    cheek(c, 35, 25)
    return finish_pondrel(c)


def pondrel_jumping():
    c = Canvas(44, 48)
    pondrel_feet(c, ((15, 42.5), (29, 43.5)))
    pondrel_sprout(c, 21, 2)
    pondrel_body(c, 22, 25, 16, 17)
    open_eyes(c, 19, wide=True)
    c.ellipse(32.5, 30, 2, 2.5, "R")
    return finish_pondrel(c)


def pondrel_ducking():
    c = Canvas(44, 48)
    pondrel_feet(c, ((12, 45.5), (32, 45.5)))
    pondrel_sprout(c, 21, 14, droop=True)
    pondrel_body(c, 22, 36, 18, 11)
    drowsy_eyes(c, 32)
    c.line(31, 39, 34, 39, "k")
    return finish_pondrel(c)


def pondrel_sleeping():
    c = Canvas(44, 48)
    pondrel_sprout(c, 20, 17, droop=True)
    pondrel_body(c, 22, 38, 18, 9.5)
    closed_eyes(c, 35)
    cheek(c, 35, 38)
    finish_pondrel(c)
    # Pale Zs in a dark outline: they read on the bright morning sky and on the night one.
    zs = Canvas(44, 48)
    for x, y in ((32, 11), (37, 3)):
        zs.stamp(["###", "..#", ".#.", "#..", "###"], x, y, {"#": "p"})
    zs.outline(OUTLINE)
    c.paste(zs, 0, 0)
    return c


# Tiles: 40 x 40 cells.

# Stones laid in courses that run on across the tile's edges, so that blocks side by side and
# stacked join into one wall or one stretch of ground. Each course: its top row, its height and
# where its stones start (all wrap round the 40 pixels).
BLOCK_COURSES = ((0, 10, (3, 17, 29)), (10, 11, (9, 22, 37)), (21, 9, (0, 12, 27)),
                 (30, 10, (6, 20, 31)))
WEATHERED_STONES = {(0, 1), (2, 2)}


def block():
    c = Canvas(40, 40, "v")

    def put(x, y, colour):
        c.put(x % 40, y % 40, colour)

    for course, (top, height, starts) in enumerate(BLOCK_COURSES):
        for stone, (left, right) in enumerate(zip(starts, starts[1:] + (starts[0] + 40,))):
            # the mortar is the stone's first row and column; the face is lit from the top left,
            # and two stones are weathered darker, so the courses do not read as a grid
            face = "h" if (course, stone) in WEATHERED_STONES else "t"
            for y in range(top + 1, top + height):
                for x in range(left + 1, right):
                    put(x, y, face)
            for x in range(left + 1, right):
                put(x, top + 1, "s")
                put(x, top + height - 1, "B")
            for y in range(top + 1, top + height):
                put(left + 1, y, "s")
                put(right - 1, y, "B")
            put(left + 1, top + height - 1, face)
            put(right - 1, top + 1, face)
    return c


def spike():
    """Bright steel teeth in a dark outline, so they read as a hazard on every sky."""
    c = Canvas(40, 40)
    c.rect(1, 35, 38, 4, "e")
    c.rect(1, 35, 38, 1, "p")
    c.rect(0, 39, 40, 1, OUTLINE)
    for base in (0, 10, 20, 30):
        c.polygon([(base + 1, 36), (base + 5, 2), (base + 9, 36)], "p")
        c.polygon([(base + 5, 2), (base + 9, 36), (base + 5, 36)], "e")
        c.line(base + 4, 8, base + 4, 22, "w")
        c.put(base + 5, 3, "w")
    c.outline(OUTLINE)
    return c


def rotated_clockwise(c):
    turned = Canvas(c.height, c.width)
    for y in range(c.height):
        for x in range(c.width):
            turned.pixels[x][c.height - 1 - y] = c.pixels[y][x]
    return turned


def bush():
    c = Canvas(40, 40)
    for cx, cy, r in ((10, 30, 9), (29, 30, 10), (19, 24, 11), (20, 33, 12)):
        c.ellipse(cx, cy, r, r * 0.8, "G")
    for cx, cy, r in ((9, 28, 6), (27, 27, 7), (17, 21, 7)):
        c.ellipse(cx, cy, r, r * 0.7, "g")
    for x, y in ((12, 26), (25, 31), (30, 24), (18, 33)):
        c.rect(x, y, 2, 2, "R")
    c.rect(4, 39, 32, 1, "d")
    c.outline("q")
    # a sunlit rim: the leaves meet the dark ground strips with a lighter green, not the dark
    # outline alone
    c.rim("q", {"G": "g", "g": "l"})
    return c


def flower():
    c = Canvas(40, 40)
    # low flowers: in front of the pondrel they hide its feet, never its face
    for x, top, petal, middle in ((13, 24, "M", "y"), (27, 29, "w", "o")):
        c.line(x, top + 3, x, 39, "d")
        c.polygon([(x, 37), (x - 6, 33), (x - 3, 37)], "g")
        for dx, dy in ((-3, 0), (3, 0), (0, -3), (0, 3)):
            c.ellipse(x + 0.5 + dx, top + 0.5 + dy, 2.5, 2.5, petal)
        c.ellipse(x + 0.5, top + 0.5, 1.6, 1.6, middle)
    c.outline("q")
    return c


def carrot():
    c = Canvas(44, 62)
    for tip, lean in ((22, 0), (16, -6), (28, 6)):
        c.polygon([(tip - 2, 22), (tip + lean - 3, 2), (tip + lean + 3, 2), (tip + 2, 22)],
                  "g" if lean == 0 else "G")
    c.polygon([(13, 22), (31, 22), (23, 61), (21, 61)], "o")
    c.polygon([(13, 22), (18, 22), (22, 59), (21, 59)], "y")
    for y, x0, x1 in ((30, 20, 27), (38, 22, 26), (46, 20, 24), (52, 22, 24)):
        c.line(x0, y, x1, y, "B")
    c.outline(OUTLINE)
    c.rim(OUTLINE, {"o": "y", "g": "l", "G": "l"})
    return c


def checkpoint(lit):
    c = Canvas(40, 80)
    c.rect(18, 10, 4, 66, "B")
    c.rect(18, 10, 1, 66, "t")
    c.ellipse(20, 77, 10, 3, "a")
    c.rect(10, 77, 20, 3, "a")
    if lit:
        c.polygon([(22, 12), (37, 17), (22, 24)], "y")
        c.polygon([(22, 18), (37, 17), (22, 24)], "o")
        c.ellipse(20, 6, 6, 6, "y")
        c.ellipse(20, 6, 3.5, 3.5, "w")
    else:
        c.polygon([(22, 58), (33, 63), (30, 70), (22, 68)], "R")
        c.ellipse(20, 6, 5, 5, "a")
        c.ellipse(19, 5, 2, 2, "e")
    c.outline(OUTLINE)
    # a light rim on the post, its foot, the furled flag and the unlit lamp: the post is a goal
    # to look out for, on the dark ground strips as on the pale skies
    c.rim(OUTLINE, {"B": "t", "a": "e", "R": "m"})
    return c


# Sky.

def cloud():
    c = Canvas(96, 40)
    for cx, cy, rx, ry in ((24, 26, 18, 11), (48, 19, 22, 16), (72, 25, 19, 12),
                           (48, 29, 40, 9)):
        c.ellipse(cx, cy, rx, ry, "p")
    for cx, cy, rx, ry in ((23, 23, 14, 8), (46, 16, 17, 12), (71, 22, 15, 9)):
        c.ellipse(cx, cy, rx, ry, "w")
    c.outline("e")
    return c


def sun():
    c = Canvas(64, 64)
    for i in range(12):
        angle = i * math.pi / 6
        dx, dy = math.cos(angle), math.sin(angle)
        c.polygon([(32 + 22 * dx - 4 * dy, 32 + 22 * dy + 4 * dx),
                   (32 + 31 * dx, 32 + 31 * dy),
                   (32 + 22 * dx + 4 * dy, 32 + 22 * dy - 4 * dx)], "o")
    c.ellipse(32, 32, 22, 22, "o")
    c.ellipse(32, 32, 20, 20, "y")
    c.ellipse(27, 26, 7, 6, "w")
    return c


def moon():
    c = Canvas(32, 32)
    c.ellipse(16, 16, 14, 14, "p")
    c.ellipse(22, 12, 11, 12, None)
    for x, y, r in ((9, 17, 2), (13, 24, 1.5), (6, 11, 1.2)):
        c.ellipse(x, y, r, r, "e")
    return c


# The title: the game's name in big rounded letters drawn as pen strokes, glossy yellow with a
# drop shadow, and the pondrel standing on a green hill below it.

TITLE_UNIT, TITLE_PEN = 12, 9.5       # pixels to a unit of the letters' 4 x 6 grid; pen radius


def arc(cx, cy, rx, ry, start, stop, steps=24):
    """Points along an ellipse, angles in degrees, 0 to the right and 90 downwards."""
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start + (stop - start) * i / steps for i in range(steps + 1))]


# Each letter: its width in units and its strokes, each a list of points on the grid.
TITLE_LETTERS = {
    "Q": (4, [arc(2, 3, 2, 3, 0, 360, 48), [(3.1, 5.3), (4.2, 6.4)]]),
    "U": (4, [[(0, 0), (0, 4)] + arc(2, 4, 2, 2, 180, 0) + [(4, 0)]]),
    "I": (2, [[(1, 0), (1, 6)], [(0, 0), (2, 0)], [(0, 6), (2, 6)]]),
    "N": (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]]),
    "D": (4, [[(0, 0), (0, 6), (1.5, 6)] + arc(1.5, 3, 2.5, 3, 90, -90) + [(0, 0)]]),
    "L": (4, [[(0, 0), (0, 6), (4, 6)]]),
    "E": (4, [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]]),
}


def letter_mask(letter):
    """The pixels a letter's strokes cover, with its width in pixels."""
    units, strokes = TITLE_LETTERS[letter]
    reach = int(TITLE_PEN) + 1
    mask = set()
    for stroke in strokes:
        points = [(reach + x * TITLE_UNIT, reach + y * TITLE_UNIT) for x, y in stroke]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            steps = max(1, int(math.hypot(x1 - x0, y1 - y0)))
            for i in range(steps + 1):
                cx, cy = x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps
                for yy in range(int(cy - TITLE_PEN) - 1, int(cy + TITLE_PEN) + 2):
                    for xx in range(int(cx - TITLE_PEN) - 1, int(cx + TITLE_PEN) + 2):
                        if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= TITLE_PEN ** 2:
                            mask.add((xx, yy))
    return mask, units * TITLE_UNIT + 2 * reach


def title():
    gap = 12
    letters = [letter_mask(ch) for ch in "QUINDLE"]
    width = sum(w for _, w in letters) + gap * (len(letters) - 1)
    c = Canvas(560, 260)
    x, top = (560 - width) // 2, 8
    for mask, w in letters:
        for px, py in mask:
            c.put(x + px + 5, top + py + 6, "v")
        x += w + gap
    x = (560 - width) // 2
    for mask, w in letters:
        for px, py in mask:
            # glossy: lit along every top edge, shaded along every bottom edge, following
            # the strokes rather than any grid
            if (px, py - 2) not in mask:
                colour = "w"
            elif (px, py + 4) not in mask:
                colour = "o"
            else:
                colour = "y"
            c.put(x + px, top + py, colour)
        x += w + gap
    c.outline(OUTLINE)
    hero = pondrel_standing().scaled(3)
    c.ellipse(280, 248, 100, 9, "G")
    c.ellipse(278, 246, 94, 6, "g")
    c.ellipse(260, 244, 50, 2, "l")
    c.outline(OUTLINE)
    c.paste(hero, (560 - hero.width) // 2, 250 - hero.height)
    return c


def icon():
    c = Canvas(32, 32)
    pondrel_sprout(c, 15, 2)
    pondrel_body(c, 16, 19, 14, 12)
    for x in (11.5, 20.5):
        c.ellipse(x, 16, 3.5, 4.5, "w")
        c.rect(int(x) + 1, 15, 2, 3, "k")
    smile(c, 14, 23)
    c.outline(OUTLINE)
    return c


PICTURES = {
    "pondrel_right": pondrel_standing,
    "pondrel_right2": pondrel_running,
    "pondrel_jump": pondrel_jumping,
    "pondrel_duck": pondrel_ducking,
    "pondrel_sleep": pondrel_sleeping,
    "block": block,
    "spike": spike,
    "spike_side": lambda: rotated_clockwise(spike()),
    "bush": bush,
    "flower": flower,
    "carrot": carrot,
    "checkpoint_off": lambda: checkpoint(False),
    "checkpoint_on": lambda: checkpoint(True),
    "cloud": cloud,
    "sun": sun,
    "moon": moon,
    "title": title,
    "icon": icon,
}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures")
    for name, draw in PICTURES.items():
        write_xpm(draw(), os.path.join(folder, name + ".xpm"), name)

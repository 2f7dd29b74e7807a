#!/usr/bin/env python3
"""Draws the 16 x 16 picture of the dialogs' Help buttons as help_button.png beside this script:
a white question mark on a dark blue disc, on the button-face grey so that the picture sits on
the button without a visible square. Run it again after changing the drawing."""
import os
import sys

# The PNG writer the grid's picture scripts share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "grid", "resources"))
from png_file import write_png  # noqa: E402

SIZE = 16
FACE, DISC, RIM, MARK = (192, 192, 192), (16, 64, 160), (0, 32, 96), (255, 255, 255)

# The question mark, 7 x 10, placed with its top-left corner at (5, 3).
GLYPH = [
    ".XXXXX.",
    "XX...XX",
    "XX...XX",
    "....XX.",
    "...XX..",
    "...XX..",
    "...XX..",
    ".......",
    "...XX..",
    "...XX..",
]
GLYPH_LEFT, GLYPH_TOP = 4, 3


def draw():
    pixels = [[FACE] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if distance <= 7.3:
                pixels[y][x] = RIM if distance > 6.3 else DISC
    for row, line in enumerate(GLYPH):
        for column, cell in enumerate(line):
            if cell == "X":
                pixels[GLYPH_TOP + row][GLYPH_LEFT + column] = MARK
    return pixels


write_png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "help_button.png"), draw())

#!/usr/bin/env python3
"""Draws the grid's two 32 x 32 monochrome two-headed arrows (the header labels' mouse and drag
icons) as PNG files beside this script: black arrows with a white rim on a transparent ground,
the hotspot in the middle. Run it again after changing the shapes."""
import os

from png_file import write_png

SIZE = 32
CLEAR, BLACK, WHITE = (0, 0, 0, 0), (0, 0, 0, 255), (255, 255, 255, 255)


def horizontal_arrow():
    ink = set()
    for x in range(5, 27):          # the shaft, two pixels thick
        ink.add((x, 15))
        ink.add((x, 16))
    for k in range(7):               # the two heads, seven pixels deep
        for y in range(15 - k, 17 + k):
            ink.add((3 + k, y))
            ink.add((28 - k, y))
    return ink


def draw(ink):
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for x, y in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and (nx, ny) not in ink:
                    pixels[ny][nx] = WHITE
    for x, y in ink:
        pixels[y][x] = BLACK
    return pixels


here = os.path.dirname(os.path.abspath(__file__))
across = horizontal_arrow()
write_png(os.path.join(here, "column_size_arrow.png"), draw(across))
write_png(os.path.join(here, "row_size_arrow.png"), draw({(y, x) for x, y in across}))

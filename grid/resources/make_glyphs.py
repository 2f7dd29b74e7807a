#!/usr/bin/env python3
"""Draws the grid's three glyph bitmaps as PNG files beside this script: the row-header
indicators (current row, current row with an unsaved edit, new row), the column sort arrows
and the cell buttons. The header glyphs are combined with the button face by AND, so their
ground is white; the cell buttons are copied as they are. Run it again after changing them."""
import os

from png_file import write_png

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
FACE, LIGHT, SHADOW = (192, 192, 192), (255, 255, 255), (128, 128, 128)


def canvas(width, height, ground=WHITE):
    return [[ground] * width for _ in range(height)]


def record_select():
    # Frames of 15 x 13 at x 2, 20 and 38.
    px = canvas(56, 13)
    for i in range(5):                                   # current row: a triangle pointing right
        for y in range(2 + i, 11 - i):
            px[y][2 + 5 + i] = BLACK
    for k in range(8):                                   # editing: a pencil, point at bottom left
        for w in range(3):
            x, y = 20 + 4 + k + w, 9 - k + w - 1
            if 0 <= y < 13:
                px[y][x] = BLACK
    for k in range(2):
        px[11 - k][20 + 3 + k] = BLACK
    px[11][20 + 3] = BLACK
    cx, cy = 38 + 7, 6                                   # new row: an asterisk
    for d in range(-3, 4):
        px[cy + d][cx] = BLACK
        if abs(d) <= 2:
            px[cy + d][cx + d] = BLACK
            px[cy + d][cx - d] = BLACK
            px[cy][cx + d] = BLACK
    return px


def column_sort():
    # Frames of 9 x 12 at x 1 (ascending, pointing up) and x 12 (descending, pointing down).
    px = canvas(22, 12)
    for i in range(5):
        for x in range(4 - i, 5 + i):
            px[3 + i][1 + x] = BLACK
            px[8 - i][12 + x] = BLACK
    return px


def button(px, left):
    for y in range(15):
        for x in range(15):
            px[y][left + x] = FACE
    for x in range(15):
        px[0][left + x] = LIGHT
        px[13][left + x] = SHADOW
        px[14][left + x] = BLACK
    for y in range(15):
        px[y][left] = LIGHT if y < 14 else BLACK
        px[y][left + 13] = SHADOW if 0 < y < 14 else px[y][left + 13]
        px[y][left + 14] = BLACK


def cell_buttons():
    # Frames of 15 x 15: x 20 for attribute value 1 (a list to drop down), x 2 for 2 and 3 (a
    # dialog to open).
    px = canvas(36, 15, FACE)
    button(px, 2)
    for x in (4, 7, 10):                                 # the ellipsis
        px[9][2 + x] = BLACK
        px[9][2 + x + 1] = BLACK
    button(px, 20)
    for i in range(4):                                   # the arrow pointing down
        for x in range(3 + i, 10 - i):
            px[5 + i][20 + x] = BLACK
    return px


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "IDB_RECORD_SELECT.png"), record_select())
write_png(os.path.join(here, "IDB_COLUMN_SORT.png"), column_sort())
write_png(os.path.join(here, "IDB_CELL_DISPLAYMODE_INDICATOR.png"), cell_buttons())

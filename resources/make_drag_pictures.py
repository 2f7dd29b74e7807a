#!/usr/bin/env python3
"""Draws the main window's drag pictures beside this script as 32 x 32 PNG files with
transparency, in black and white only:
- drag_picture.png, the pointer while pictures are dragged out of the thumbnail view
  (IDC_DRAG_PICTURE, hotspot at the arrow's tip, pixel 1, 1): an arrow with a small photo
  below it and to the right;
- drag_label.png, the drag icon of the window's plain drags (the Drag_Label's DragIcon): two
  stacked photos, each a frame around a sun over hills.
Run it again after changing a drawing."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "grid", "resources"))
from png_file import write_png  # noqa: E402

SIZE = 32
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def blank():
    return [[CLEAR for _ in range(SIZE)] for _ in range(SIZE)]


def fill(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = colour


def photo(img, x0, y0, x1, y1):
    """A white photo with a black frame; inside a sun (top left) and a hill (bottom)."""
    fill(img, x0, y0, x1, y1, BLACK)
    fill(img, x0 + 1, y0 + 1, x1 - 1, y1 - 1, WHITE)
    w, h = x1 - x0, y1 - y0
    sx, sy, r = x0 + w // 4 + 1, y0 + h // 3, max(1, h // 6)
    for y in range(y0 + 2, y1 - 2):
        for x in range(x0 + 2, x1 - 2):
            if (x - sx) ** 2 + (y - sy) ** 2 <= r * r:
                img[y][x] = BLACK
            # A hill rising from the bottom right.
            if y >= y1 - 2 - (x - x0) * (h // 2) // w:
                img[y][x] = BLACK


def arrow(img):
    """The standard pointer shape: a white arrow with a black outline, its tip at (1, 1)."""
    rows = [
        "X",
        "XX",
        "X.X",
        "X..X",
        "X...X",
        "X....X",
        "X.....X",
        "X......X",
        "X.......X",
        "X........X",
        "X.....XXXXX",
        "X..X..X",
        "X.X X..X",
        "XX  X..X",
        "X    X..X",
        "     X..X",
        "      XX",
    ]
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch == "X":
                img[1 + dy][1 + dx] = BLACK
            elif ch == ".":
                img[1 + dy][1 + dx] = WHITE


def drag_picture():
    img = blank()
    photo(img, 12, 16, 30, 30)
    arrow(img)
    return img


def drag_label():
    img = blank()
    photo(img, 2, 4, 24, 22)
    photo(img, 8, 10, 30, 28)
    return img


if __name__ == "__main__":
    write_png(os.path.join(HERE, "drag_picture.png"), drag_picture())
    write_png(os.path.join(HERE, "drag_label.png"), drag_label())

#!/usr/bin/env python3
"""Draws the print window's button pictures beside this script as PNG files with transparency,
at the size of their buttons: 33 x 33 for the framed toolbars (print_*.png: apply to, edit,
orient, optimize, layout order, insert, copy/cut/paste), 48 x 40 for the two print buttons and
20 x 40 for the previous and next page buttons. The shapes and the canvas are the main
window's icons' (make_main_icons.py). Run it again after changing a drawing."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "grid", "resources"))
import make_main_icons as m  # noqa: E402
from png_file import write_png  # noqa: E402

RED = (200, 40, 40)
GREEN = (40, 150, 60)
CELL = (200, 200, 200)


def sheet(c, x0, y0, x1, y1):
    m.page(c, x0, y0, x1, y1)


def draw_apply_all(c):
    for i in (2, 1, 0):
        sheet(c, 4 + i * 5, 3 + i * 4, 20 + i * 5, 24 + i * 4)
    m.picture(c, 17, 15, 27, 25)


def draw_apply_page(c):
    sheet(c, 8, 3, 26, 30)
    m.picture(c, 11, 9, 23, 19)
    c.rect(11, 22, 23, 24, m.DARK)


def draw_edit_picture(c):
    sheet(c, 4, 3, 29, 30)
    m.picture(c, 7, 7, 26, 20)
    m.arrow(c, 10, 26, 23, 26, 2, m.BLUE, 4)


def draw_edit_template(c):
    sheet(c, 4, 3, 29, 30)
    for x0, y0, x1, y1 in [(7, 6, 16, 15), (17, 6, 26, 15), (7, 17, 26, 27)]:
        c.frame(x0, y0, x1, y1, m.BLUE, 1.5)


def draw_portrait(c):
    sheet(c, 8, 2, 25, 31)
    m.picture(c, 11, 6, 22, 15)


def draw_landscape(c):
    sheet(c, 2, 8, 31, 25)
    m.picture(c, 6, 11, 18, 21)


def draw_optimize(c, clockwise):
    m.picture(c, 9, 11, 24, 22)
    m.curved_arrow(c, clockwise)


# Three by two cells and the path the pictures follow through them.
def draw_layout(c, path):
    c.frame(3, 5, 30, 28, m.DARK, 1)
    xs, ys = [8, 16.5, 25], [11, 22]
    for x in xs:
        for y in ys:
            c.rect(x - 3, y - 3, x + 3, y + 3, CELL)
    points = [(xs[i], ys[j]) for i, j in path]
    for (x0, y0), (x1, y1) in zip(points[:-2], points[1:-1]):
        c.line(x0, y0, x1, y1, 2, m.BLUE)
    (x0, y0), (x1, y1) = points[-2], points[-1]
    m.arrow(c, x0, y0, x1, y1, 2, m.BLUE, 4.5)


LAYOUTS = {
    "lrtb": [(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1)],
    "tblr": [(0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1)],
    "btlr": [(0, 1), (0, 0), (1, 1), (1, 0), (2, 1), (2, 0)],
    "lrbt": [(0, 1), (1, 1), (2, 1), (0, 0), (1, 0), (2, 0)],
    "tbrl": [(2, 0), (2, 1), (1, 0), (1, 1), (0, 0), (0, 1)],
    "rltb": [(2, 0), (1, 0), (0, 0), (2, 1), (1, 1), (0, 1)],
}


def plus(c, cx, cy, colour=GREEN):
    c.rect(cx - 5, cy - 1.5, cx + 5, cy + 1.5, colour)
    c.rect(cx - 1.5, cy - 5, cx + 1.5, cy + 5, colour)


def draw_insert(c, after):
    sheet(c, 11, 4, 27, 29) if not after else sheet(c, 6, 4, 22, 29)
    x = 7 if not after else 26
    plus(c, x, 10)
    m.arrow(c, x, 17, x, 28, 2.5, m.BLUE, 4.5)


def draw_copy(c):
    sheet(c, 4, 3, 20, 24)
    sheet(c, 13, 9, 29, 30)


def draw_cut(c):
    sheet(c, 12, 3, 29, 30)
    c.ring(8, 24, 4, 2, RED)
    c.ring(18, 24, 4, 2, RED)
    c.line(10, 21, 19, 5, 2, m.DARK)
    c.line(16, 21, 7, 5, 2, m.DARK)


def draw_paste(c, after):
    c.rect(8, 5, 26, 30, (180, 130, 70))
    c.rect(12, 3, 22, 8, m.DARK)
    sheet(c, 11, 10, 23, 27)
    if after:
        m.arrow(c, 24, 18, 31, 18, 2.5, m.BLUE, 4.5)
    else:
        m.arrow(c, 10, 18, 2, 18, 2.5, m.BLUE, 4.5)


def printer(c):
    c.rect(6, 16, 42, 32, m.DARK)
    c.rect(8, 18, 40, 30, (150, 150, 150))
    c.disc(36, 22, 1.5, GREEN)
    sheet(c, 13, 26, 35, 38)


def draw_print_page(c):
    sheet(c, 13, 2, 35, 20)
    m.picture(c, 16, 5, 32, 15)
    printer(c)


def draw_print_all(c):
    for i in (2, 1, 0):
        sheet(c, 9 + i * 4, 1 + i * 3, 29 + i * 4, 20)
    m.picture(c, 20, 9, 34, 17)
    printer(c)


def draw_previous(c):
    c.polygon([(4, 20), (16, 8), (16, 32)], m.BLUE)


def draw_next(c):
    c.polygon([(16, 20), (4, 8), (4, 32)], m.BLUE)


ICONS = {
    "print_apply_to_all_pages": (33, 33, draw_apply_all),
    "print_apply_to_page": (33, 33, draw_apply_page),
    "print_edit_picture": (33, 33, draw_edit_picture),
    "print_edit_template": (33, 33, draw_edit_template),
    "print_orient_portrait": (33, 33, draw_portrait),
    "print_orient_landscape": (33, 33, draw_landscape),
    "print_optimize_rotate_90ccw": (33, 33, lambda c: draw_optimize(c, False)),
    "print_optimize_rotate_90cw": (33, 33, lambda c: draw_optimize(c, True)),
    "print_insert_page_before": (33, 33, lambda c: draw_insert(c, False)),
    "print_insert_page_after": (33, 33, lambda c: draw_insert(c, True)),
    "print_copy_current_page": (33, 33, draw_copy),
    "print_cut_current_page": (33, 33, draw_cut),
    "print_paste_page_before": (33, 33, lambda c: draw_paste(c, False)),
    "print_paste_page_after": (33, 33, lambda c: draw_paste(c, True)),
    "print_print_page": (48, 40, draw_print_page),
    "print_print_all_pages": (48, 40, draw_print_all),
    "print_previous_page": (20, 40, draw_previous),
    "print_next_page": (20, 40, draw_next),
}
for order, path in LAYOUTS.items():
    ICONS["print_layout_" + order] = (33, 33, lambda c, p=path: draw_layout(c, p))


if __name__ == "__main__":
    for name, (width, height, drawing) in ICONS.items():
        m.SIZE = max(width, height)
        canvas = m.Canvas()
        drawing(canvas)
        rows = [row[:width] for row in canvas.pixels()[:height]]
        write_png(os.path.join(here, name + ".png"), rows)

#!/usr/bin/env python3
"""Draws the Retouch window's button pictures beside this script as PNG files with transparency,
33 x 33 each (retouch_*.png): the fourteen functions, the six stamp shapes and the three stamp
operations, and the frame's saving, navigation and preview buttons, which look as the Adjust
window's (their drawings are make_adjust_icons.py's). Run it again after changing a drawing."""
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "grid", "resources"))
import make_adjust_icons as a  # noqa: E402
import make_main_icons as m  # noqa: E402
from png_file import write_png  # noqa: E402

SKIN = (236, 196, 164)
GREY_LIGHT = (200, 200, 200)


def draw_brush(c):
    c.line(27, 4, 14, 19, 3, (150, 100, 50))
    c.polygon([(11, 17), (17, 22), (10, 30), (4, 30), (5, 24)], m.BLUE)


def draw_clone(c):
    c.disc(10, 10, 6, a.ORANGE)
    c.disc(23, 23, 6, a.ORANGE)
    c.ring(23, 23, 6, 1.5, m.DARK)
    m.arrow(c, 13, 13, 19, 19, 2, m.DARK, 4)


def draw_stamp(c):
    c.rect(13, 3, 20, 14, (150, 100, 50))
    c.rect(6, 14, 27, 20, m.DARK)
    c.rect(4, 24, 29, 29, a.RED)


def draw_eye(c, pupil):
    c.polygon([(2, 16.5), (10, 9), (23, 9), (31, 16.5), (23, 24), (10, 24)], m.PAPER)
    c.ring(16.5, 16.5, 8, 1.2, m.DARK)
    c.disc(16.5, 16.5, 5, pupil)
    c.disc(16.5, 16.5, 2, m.BLACK)


def draw_blemish(c):
    c.disc(16.5, 16.5, 13, SKIN)
    c.disc(20, 13, 3, (150, 60, 50))
    c.ring(20, 13, 6, 1.5, m.BLUE)


def draw_noise(c):
    c.rect(4, 4, 29, 29, GREY_LIGHT)
    for i in range(40):
        x = 5 + (i * 37) % 24
        y = 5 + (i * 53) % 24
        c.rect(x, y, x + 1.5, y + 1.5, m.DARK if i % 3 else m.PAPER)


def draw_color_shift(c):
    c.disc(10, 16.5, 7, a.RED)
    c.disc(24, 16.5, 7, a.BLUE)
    m.arrow(c, 12, 6, 25, 6, 2, m.DARK, 4)


def draw_color_mix(c):
    for i, colour in enumerate([a.RED, a.GREEN, a.BLUE]):
        c.rect(5 + i * 8, 28 - (6 + 6 * i), 10 + i * 8, 28, colour)
    c.frame(3, 3, 29, 29, m.DARK)


def draw_burn(c):
    c.disc(16.5, 16.5, 12, (60, 50, 40))
    c.disc(16.5, 16.5, 5, (110, 80, 50))


def draw_dodge(c):
    c.line(16.5, 16, 16.5, 31, 3, m.DARK)
    c.disc(16.5, 10, 8, GREY_LIGHT)
    c.ring(16.5, 10, 8, 1.5, m.DARK)


def draw_shape(c, kind):
    if kind == "circle":
        c.ring(16.5, 16.5, 11, 2, m.DARK)
    elif kind == "ellipse":
        for t in range(0, 360, 3):
            r = math.radians(t)
            x, y = 16.5 + 13 * math.cos(r), 16.5 + 8 * math.sin(r)
            c.rect(x - 1, y - 1, x + 1, y + 1, m.DARK)
    elif kind == "square":
        c.frame(6, 6, 27, 27, m.DARK, 2)
    elif kind == "rectangle":
        c.frame(3, 9, 30, 24, m.DARK, 2)
    elif kind == "polyline":
        points = [(5, 26), (10, 6), (20, 14), (28, 5), (27, 28)]
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            c.line(x0, y0, x1, y1, 2, m.DARK)
    else:
        for t in range(0, 360, 3):
            r = math.radians(t)
            rr = 10 + 3 * math.sin(3 * r)
            x, y = 16.5 + rr * math.cos(r), 16.5 + rr * math.sin(r)
            c.rect(x - 1, y - 1, x + 1, y + 1, m.DARK)
    c.rect(14.5, 14.5, 18.5, 18.5, a.RED)


def draw_stamp_operation(c, operation):
    c.rect(13, 3, 20, 12, (150, 100, 50))
    c.rect(7, 12, 26, 17, m.DARK)
    if operation == "load":
        m.arrow(c, 16.5, 31, 16.5, 19, 3, a.GREEN, 6)
    elif operation == "apply":
        m.arrow(c, 16.5, 18, 16.5, 31, 3, a.BLUE, 6)
    else:
        c.line(8, 20, 25, 31, 3, a.RED)
        c.line(25, 20, 8, 31, 3, a.RED)


ICONS = {
    "retouch_retouch": draw_brush,
    "retouch_clone": draw_clone,
    "retouch_stamp": draw_stamp,
    "retouch_redeye": lambda c: draw_eye(c, a.RED),
    "retouch_blemish": draw_blemish,
    "retouch_noise": draw_noise,
    "retouch_contrast": a.draw_contrast,
    "retouch_saturation": a.draw_saturation,
    "retouch_color_shift": draw_color_shift,
    "retouch_color_mix": draw_color_mix,
    "retouch_burn": draw_burn,
    "retouch_dodge": draw_dodge,
    "retouch_sharpen": a.draw_sharpen,
    "retouch_blur": a.draw_blur,
    "retouch_select_circle": lambda c: draw_shape(c, "circle"),
    "retouch_select_ellipse": lambda c: draw_shape(c, "ellipse"),
    "retouch_select_square": lambda c: draw_shape(c, "square"),
    "retouch_select_rectangle": lambda c: draw_shape(c, "rectangle"),
    "retouch_select_polyline": lambda c: draw_shape(c, "polyline"),
    "retouch_select_spline": lambda c: draw_shape(c, "spline"),
    "retouch_load_stamp": lambda c: draw_stamp_operation(c, "load"),
    "retouch_apply_stamp": lambda c: draw_stamp_operation(c, "apply"),
    "retouch_clear_stamp": lambda c: draw_stamp_operation(c, "clear"),
    "retouch_save_snapshot": lambda c: a.draw_save(c, snapshot=True),
    "retouch_save": a.draw_save,
    "retouch_save_as": lambda c: a.draw_save(c, copy=True),
    "retouch_undo": a.draw_undo,
    "retouch_redo": lambda c: a.draw_undo(c, redo=True),
    "retouch_commit": a.draw_commit,
    "retouch_exit": a.draw_exit,
    "retouch_previous": lambda c: a.draw_step(c, False),
    "retouch_next": lambda c: a.draw_step(c, True),
    "retouch_rotate_270": lambda c: a.draw_rotate(c, True),
    "retouch_rotate_90": lambda c: a.draw_rotate(c, False),
    "retouch_help": a.draw_help,
    "retouch_original": a.draw_original,
    "retouch_adjusted": a.draw_adjusted,
}


if __name__ == "__main__":
    m.SIZE = 33
    for name, drawing in ICONS.items():
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())

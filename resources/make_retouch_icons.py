#!/usr/bin/env python3
"""Draws the Retouch window's button pictures beside this script as PNG files with transparency,
33 x 33 each (retouch_*.png): the fourteen functions, the six stamp shapes and the three stamp
operations, the brush sizes, the custom brush, the fall-off profiles, the tonal ranges, the
colour components and the paint-application switch. The buttons it shows as the Adjust and Wand
windows do (saving, history, navigation, preview, contrast, saturation, sharpen, blur, the
sample and the parameters switch) are theirs, compiled once into the controls library. Run it
again after changing a drawing."""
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


BRUSH_SIZES = (1, 3, 5, 9, 17, 25, 33, 49, 65, 99, 149, 199, 249, 299)


def draw_brush_size(c, diameter):
    # The disc grows with the logarithm of the diameter, so that all fourteen read apart.
    r = 1.0 + 13.5 * math.log(diameter) / math.log(299)
    c.disc(16.5, 16.5, r, m.DARK)


def draw_custom_brush(c):
    points = [(5, 26), (9, 8), (19, 5), (28, 14), (22, 28)]
    c.polygon(points, m.SKY)
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        c.line(x0, y0, x1, y1, 1.5, m.DARK)


def draw_edit_brush(c):
    draw_custom_brush(c)
    c.line(11, 27, 26, 12, 3, a.ORANGE)
    c.polygon([(8, 30), (9, 25), (13, 29)], m.DARK)


def draw_profile(c, power):
    # The brush's fall-off from its centre (left) to its edge (right).
    c.line(4, 29, 29, 29, 1, m.GREY)
    for i in range(51):
        t = i / 50
        if power == 0:
            level = math.cos(t * math.pi / 2)
        else:
            level = (1 - t) ** power
        c.disc(4 + 25 * t, 29 - 23 * level, 1.2, m.BLUE)


def draw_tonal_range(c, part):
    for i in range(3):
        grey = (40 + 90 * i,) * 3
        c.rect(4 + 8.5 * i, 10, 12.5 + 8.5 * i, 23, grey)
    c.frame(3 + 8.5 * part, 8, 13.5 + 8.5 * part, 25, a.RED, 2)


COMPONENT_COLOURS = {
    "red": [(220, 40, 40)], "green": [(40, 170, 60)], "blue": [(40, 80, 220)],
    "rgb": [(220, 40, 40), (40, 170, 60), (40, 80, 220)],
    "cyan": [(0, 190, 220)], "magenta": [(210, 40, 180)], "yellow": [(240, 210, 30)],
    "cmy": [(0, 190, 220), (210, 40, 180), (240, 210, 30)],
    "luminance": [(255, 255, 255), (128, 128, 128), (16, 16, 16)], "black": [(16, 16, 16)],
}


def draw_component(c, name):
    colours = COMPONENT_COLOURS[name]
    width = 15 / len(colours)
    for i, colour in enumerate(colours):
        x = 9 + width * i
        c.rect(x, 4, x + width, 29, colour)
    c.frame(8, 3, 25, 30, m.DARK, 1)


ICONS = {
    "retouch_retouch": draw_brush,
    "retouch_clone": draw_clone,
    "retouch_stamp": draw_stamp,
    "retouch_redeye": lambda c: draw_eye(c, a.RED),
    "retouch_blemish": draw_blemish,
    "retouch_noise": draw_noise,
    "retouch_color_shift": draw_color_shift,
    "retouch_color_mix": draw_color_mix,
    "retouch_burn": draw_burn,
    "retouch_dodge": draw_dodge,
    "retouch_select_circle": lambda c: draw_shape(c, "circle"),
    "retouch_select_ellipse": lambda c: draw_shape(c, "ellipse"),
    "retouch_select_square": lambda c: draw_shape(c, "square"),
    "retouch_select_rectangle": lambda c: draw_shape(c, "rectangle"),
    "retouch_select_polyline": lambda c: draw_shape(c, "polyline"),
    "retouch_select_spline": lambda c: draw_shape(c, "spline"),
    "retouch_load_stamp": lambda c: draw_stamp_operation(c, "load"),
    "retouch_apply_stamp": lambda c: draw_stamp_operation(c, "apply"),
    "retouch_clear_stamp": lambda c: draw_stamp_operation(c, "clear"),
    "retouch_custom_brush": draw_custom_brush,
    "retouch_edit_brush": draw_edit_brush,
    "retouch_profile_linear": lambda c: draw_profile(c, 1),
    "retouch_profile_round": lambda c: draw_profile(c, 0),
    "retouch_profile_quadratic": lambda c: draw_profile(c, 2),
    "retouch_profile_cubic": lambda c: draw_profile(c, 3),
    "retouch_affect_shadows": lambda c: draw_tonal_range(c, 0),
    "retouch_affect_midtones": lambda c: draw_tonal_range(c, 1),
    "retouch_affect_highlights": lambda c: draw_tonal_range(c, 2),
}
for _size in BRUSH_SIZES:
    ICONS["retouch_brush_size_%d" % _size] = lambda c, d=_size: draw_brush_size(c, d)
for _component in COMPONENT_COLOURS:
    ICONS["retouch_component_" + _component] = lambda c, n=_component: draw_component(c, n)


if __name__ == "__main__":
    m.SIZE = 33
    for name, drawing in ICONS.items():
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())

#!/usr/bin/env python3
"""Draws the Wand window's selection and mask button pictures beside this script as 33 x 33 PNG
files with transparency (wand_*.png): the eight selection tools, the parameters toggle, the
three mask commands, the marching-ants preview and the effect-preview pictures of the
functions the Adjust window's pictures do not cover, the tonal-range buttons, and the upright
27 x 33 component buttons of sharpen and blur (wand_component_*.png). The shapes and the canvas are the main
window's icons' (make_main_icons.py). Run it again after changing a drawing."""
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "grid", "resources"))
import make_main_icons as m  # noqa: E402
from png_file import write_png  # noqa: E402

RED, GREEN, BLUE = (210, 40, 40), (40, 160, 60), (40, 80, 210)
ORANGE = (232, 140, 40)
WOOD = (120, 80, 40)
SPARK = (250, 210, 40)


def star(c, cx, cy, r, colour):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        a = math.radians(-90 + 36 * i)
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    c.polygon(points, colour)


def wand(c, tip=SPARK):
    c.line(6, 28, 20, 14, 3.5, WOOD)
    star(c, 23, 10, 8, tip)


def dashed_ring(c, cx, cy, r):
    for start in range(0, 360, 40):
        c.ring(cx, cy, r, 2, m.DARK, start, start + 22)


def draw_wand(c):
    wand(c)


def draw_alternate_wand(c):
    wand(c, ORANGE)
    c.rect(3, 3, 12, 6, RED)


def draw_islands(c):
    wand(c)
    c.disc(8, 9, 3, m.BLUE)
    c.disc(26, 26, 3, m.BLUE)


def draw_bucket(c):
    c.polygon([(7, 12), (19, 5), (27, 17), (15, 24)], m.GREY)
    c.polygon([(9, 13), (19, 7), (25, 17), (15, 22)], m.PAPER)
    c.disc(27, 24, 3.5, m.BLUE)
    c.line(27, 17, 27, 22, 2, m.BLUE)


def dashed_frame(c, x0, y0, x1, y1):
    for x in range(int(x0), int(x1), 6):
        c.rect(x, y0, min(x + 3, x1), y0 + 2, m.DARK)
        c.rect(x, y1 - 2, min(x + 3, x1), y1, m.DARK)
    for y in range(int(y0), int(y1), 6):
        c.rect(x0, y, x0 + 2, min(y + 3, y1), m.DARK)
        c.rect(x1 - 2, y, x1, min(y + 3, y1), m.DARK)


def draw_rectangle(c):
    dashed_frame(c, 5, 8, 28, 25)


def draw_ellipse(c):
    dashed_ring(c, 16.5, 16.5, 11)


def draw_polyline(c):
    corners = [(5, 26), (9, 7), (20, 12), (28, 5), (25, 27)]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        c.line(x0, y0, x1, y1, 2, m.DARK)
    for x, y in corners:
        c.rect(x - 2, y - 2, x + 2, y + 2, m.BLUE)


def draw_spline(c):
    points = []
    for i in range(41):
        t = i / 40 * 2 * math.pi
        points.append((16.5 + 11 * math.cos(t) + 3 * math.cos(3 * t),
                       16.5 + 9 * math.sin(t) + 2 * math.sin(2 * t)))
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, 2, m.DARK)


def draw_parameters(c):
    for y, knob in ((8, 20), (16.5, 11), (25, 24)):
        c.line(5, y, 28, y, 2, m.DARK)
        c.rect(knob - 2.5, y - 4, knob + 2.5, y + 4, m.BLUE)


def draw_marching_ants(c):
    m.picture(c, 4, 6, 29, 27)
    dashed_frame(c, 9, 10, 24, 23)


def draw_clear(c):
    dashed_frame(c, 5, 8, 28, 25)
    c.line(8, 6, 26, 27, 3, RED)
    c.line(26, 6, 8, 27, 3, RED)


def draw_invert(c):
    c.rect(4, 6, 29, 27, m.DARK)
    c.rect(11, 11, 22, 22, m.PAPER)
    dashed_frame(c, 11, 11, 22, 22)


def draw_all(c):
    m.picture(c, 6, 9, 27, 24)
    dashed_frame(c, 3, 5, 30, 28)


def draw_sample(c):
    c.line(8, 26, 19, 15, 3, m.DARK)
    c.polygon([(17, 11), (22, 6), (27, 11), (22, 16)], m.GREY)
    c.line(21, 12, 27, 6, 4, m.DARK)
    c.disc(7, 27, 3, m.BLUE)


def draw_paint(c):
    c.line(7, 27, 20, 12, 4, WOOD)
    c.polygon([(18, 10), (25, 3), (30, 8), (23, 15)], m.GREY)
    c.disc(7, 27, 4, RED)


def draw_saturation(c):
    for i, colour in enumerate([RED, ORANGE, m.YELLOW, GREEN, BLUE]):
        c.rect(4 + i * 5, 4, 8 + i * 5, 17, colour)
        grey = (150 + 10 * i, 150 + 10 * i, 150 + 10 * i)
        c.rect(4 + i * 5, 17, 8 + i * 5, 29, grey)
    c.frame(3, 3, 29, 30, m.DARK)


def draw_color_shift(c):
    c.disc(10, 16.5, 7, RED)
    c.disc(24, 16.5, 7, BLUE)
    m.arrow(c, 12, 16.5, 22, 16.5, 2.5, m.DARK, 5)


def draw_noise(c):
    m.picture(c, 4, 6, 29, 27)
    for x, y in ((7, 9), (12, 14), (20, 9), (25, 18), (9, 22), (17, 20), (23, 24)):
        c.rect(x, y, x + 2, y + 2, (255, 255, 255))


def draw_color_mix(c):
    c.disc(12, 12, 8, RED)
    c.disc(21, 12, 8, GREEN)
    c.disc(16.5, 20, 8, BLUE)


def draw_burn(c):
    c.disc(16.5, 16.5, 12, (60, 50, 40))
    c.disc(16.5, 16.5, 6, ORANGE)


def draw_dodge(c):
    c.disc(16.5, 11, 8, m.GREY)
    c.line(16.5, 18, 16.5, 30, 3, m.DARK)


# The component buttons of sharpen and blur stand upright, 27 pixels wide: a bar per colour.
COMPONENTS = {
    "rgb": [RED, GREEN, BLUE],
    "red": [RED],
    "green": [GREEN],
    "blue": [BLUE],
    "luminance": [(235, 235, 235), (150, 150, 150), (60, 60, 60)],
    "cmy": [(40, 190, 210), (200, 50, 170), (235, 210, 40)],
    "cyan": [(40, 190, 210)],
    "magenta": [(200, 50, 170)],
    "yellow": [(235, 210, 40)],
    "black": [(20, 20, 20)],
}


def component_drawing(colours):
    def draw(c):
        if len(colours) == 3 and colours[0][0] == colours[0][1]:  # luminance: stacked greys
            for i, colour in enumerate(colours):
                c.rect(9, 6 + 7 * i, 24, 13 + 7 * i, colour)
            c.frame(9, 6, 24, 27, m.DARK)
            return
        width = 15 / len(colours)
        for i, colour in enumerate(colours):
            c.rect(9 + width * i, 6, 9 + width * (i + 1), 27, colour)
        c.frame(9, 6, 24, 27, m.DARK)
    return draw


# The tonal-range buttons: a ramp from black to white with the affected third marked.
def tonal_drawing(third):
    def draw(c):
        for i in range(8):
            level = round(20 + 215 * i / 7)
            c.rect(4 + 3.125 * i, 12, 4 + 3.125 * (i + 1), 21, (level, level, level))
        c.frame(4, 12, 29, 21, m.DARK)
        x0 = 4 + 25 * third / 3
        c.polygon([(x0 + 4.2, 10), (x0 + 8.2, 10), (x0 + 6.2, 6)], ORANGE)
        c.rect(x0 + 1, 23, x0 + 7.3, 26, ORANGE)
    return draw


ICONS = {
    "wand_select_wand": draw_wand,
    "wand_select_alternate": draw_alternate_wand,
    "wand_select_islands": draw_islands,
    "wand_select_bucket": draw_bucket,
    "wand_select_rectangle": draw_rectangle,
    "wand_select_ellipse": draw_ellipse,
    "wand_select_polyline": draw_polyline,
    "wand_select_spline": draw_spline,
    "wand_parameters": draw_parameters,
    "wand_mask_marching_ants": draw_marching_ants,
    "wand_mask_clear": draw_clear,
    "wand_mask_invert": draw_invert,
    "wand_mask_all": draw_all,
    "wand_select_sample": draw_sample,
    "wand_preview_paint": draw_paint,
    "wand_preview_saturation": draw_saturation,
    "wand_preview_color_shift": draw_color_shift,
    "wand_preview_noise": draw_noise,
    "wand_preview_color_mix": draw_color_mix,
    "wand_preview_burn": draw_burn,
    "wand_preview_dodge": draw_dodge,
}


for third, name in enumerate(("shadows", "midtones", "highlights")):
    ICONS["wand_affect_" + name] = tonal_drawing(third)


if __name__ == "__main__":
    m.SIZE = 33
    for name, drawing in ICONS.items():
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())
    for name, colours in COMPONENTS.items():
        canvas = m.Canvas()
        component_drawing(colours)(canvas)
        rows = [row[3:30] for row in canvas.pixels()]
        write_png(os.path.join(here, "wand_component_" + name + ".png"), rows)

#!/usr/bin/env python3
"""Draws the button pictures of the Adjust window's tone functions beside this script as PNG
files with transparency: the colour-component buttons and the point-sample and match-sample
buttons (33 x 33), and the affected-component buttons of sharpen and blur (27 x 27). The shapes and the canvas are the main window's icons' (make_main_icons.py). Run it again after changing a
drawing."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "grid", "resources"))
import make_main_icons as m  # noqa: E402
from png_file import write_png  # noqa: E402

RED, GREEN, BLUE = (210, 40, 40), (40, 160, 60), (40, 80, 210)


def draw_components(c, colours):
    if len(colours) == 1:
        c.disc(16.5, 16.5, 10, colours[0])
        c.ring(16.5, 16.5, 10, 1.2, m.DARK)
        return
    for (cx, cy), colour in zip([(12, 12), (21, 12), (16.5, 20)], colours):
        c.disc(cx, cy, 8, colour)
        c.ring(cx, cy, 8, 1, m.DARK)


def draw_point(c):
    c.line(16.5, 4, 16.5, 13, 2, m.DARK)
    c.line(16.5, 20, 16.5, 29, 2, m.DARK)
    c.line(4, 16.5, 13, 16.5, 2, m.DARK)
    c.line(20, 16.5, 29, 16.5, 2, m.DARK)
    c.disc(16.5, 16.5, 2, RED)


def draw_match(c):
    c.rect(4, 8, 14, 25, (128, 128, 128))
    c.frame(4, 8, 14, 25, m.DARK)
    m.arrow(c, 16, 16.5, 29, 16.5, 2.5, m.DARK, 5)


CYAN, MAGENTA, YELLOW = (40, 180, 210), (200, 50, 160), (235, 200, 40)


def draw_column(c, colours):
    width = 21 / len(colours)
    for i, colour in enumerate(colours):
        c.rect(3 + i * width, 3, 3 + (i + 1) * width, 24, colour)
    c.frame(3, 3, 24, 24, m.DARK)


ICONS = {
    "adjust_component_rgb": lambda c: draw_components(c, [RED, GREEN, BLUE]),
    "adjust_component_red": lambda c: draw_components(c, [RED]),
    "adjust_component_green": lambda c: draw_components(c, [GREEN]),
    "adjust_component_blue": lambda c: draw_components(c, [BLUE]),
    "adjust_sample_point": draw_point,
    "adjust_sample_match": draw_match,
    "adjust_affect_rgb": lambda c: draw_column(c, [RED, GREEN, BLUE]),
    "adjust_affect_red": lambda c: draw_column(c, [RED]),
    "adjust_affect_green": lambda c: draw_column(c, [GREEN]),
    "adjust_affect_blue": lambda c: draw_column(c, [BLUE]),
    "adjust_affect_luminance": lambda c: draw_column(c, [(250, 250, 250), (160, 160, 160),
                                                         (70, 70, 70)]),
    "adjust_affect_cmy": lambda c: draw_column(c, [CYAN, MAGENTA, YELLOW]),
    "adjust_affect_cyan": lambda c: draw_column(c, [CYAN]),
    "adjust_affect_magenta": lambda c: draw_column(c, [MAGENTA]),
    "adjust_affect_yellow": lambda c: draw_column(c, [YELLOW]),
    "adjust_affect_black": lambda c: draw_column(c, [(20, 20, 20)]),
}


if __name__ == "__main__":
    for name, drawing in ICONS.items():
        m.SIZE = 27 if name.startswith("adjust_affect_") else 33
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())

#!/usr/bin/env python3
"""Draws the slide-show control bar's button pictures beside this script as 24 x 24 PNG files
with transparency: play, pause, stop, previous slide, next slide and select slide
(slide_control_*.png). It shares the canvas of make_main_icons.py. Run it again after changing
a drawing."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_main_icons as icons  # noqa: E402
from png_file import write_png  # noqa: E402  (found through make_main_icons' path)

icons.SIZE = 24
DARK = icons.DARK
GREEN = (24, 128, 48)
RED = (200, 32, 32)
BLUE = (32, 80, 176)
PAPER = icons.PAPER
YELLOW = icons.YELLOW


def draw(name):
    c = icons.Canvas()
    if name == "slide_control_play":
        c.polygon([(6, 3.5), (20, 12), (6, 20.5)], DARK)
        c.polygon([(7.5, 6), (17.5, 12), (7.5, 18)], GREEN)
    elif name == "slide_control_pause":
        for x in (5, 13):
            c.rect(x, 4, x + 6, 20, DARK)
            c.rect(x + 1.25, 5.25, x + 4.75, 18.75, BLUE)
    elif name == "slide_control_stop":
        c.rect(4, 4, 20, 20, DARK)
        c.rect(5.5, 5.5, 18.5, 18.5, RED)
    elif name == "slide_control_previous":
        c.rect(3, 5, 6, 19, DARK)
        c.polygon([(21, 4), (7, 12), (21, 20)], DARK)
        c.polygon([(19.5, 6.6), (10, 12), (19.5, 17.4)], BLUE)
    elif name == "slide_control_next":
        c.rect(18, 5, 21, 19, DARK)
        c.polygon([(3, 4), (17, 12), (3, 20)], DARK)
        c.polygon([(4.5, 6.6), (14, 12), (4.5, 17.4)], BLUE)
    elif name == "slide_control_select":
        # A slide with a tick: marks the shown picture.
        c.rect(2, 4, 22, 20, DARK)
        c.rect(3.5, 5.5, 20.5, 18.5, PAPER)
        c.line(6.5, 12.5, 10.5, 16, 2.6, GREEN)
        c.line(10.5, 16, 18, 7.5, 2.6, GREEN)
    else:
        raise ValueError(name)
    return c.pixels()


NAMES = ["slide_control_play", "slide_control_pause", "slide_control_stop",
         "slide_control_previous", "slide_control_next", "slide_control_select"]

if __name__ == "__main__":
    for name in NAMES:
        write_png(os.path.join(HERE, name + ".png"), draw(name))

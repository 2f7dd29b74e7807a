#!/usr/bin/env python3
"""Draws the Zoom View window's text panel pictures beside this script as 33 x 33 PNG files with
transparency: the text colour and border colour samplers (font_sample_font.png,
font_sample_font_border.png), bold and italic, the three paragraph alignments and the two
render modes (fast, accurate). Run it again after changing a drawing."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "grid", "resources"))
import make_main_icons as m  # noqa: E402
from png_file import write_png  # noqa: E402


def letter_a(c, colour, x=6.0, slant=0.0, weight=3.0):
    """A capital A 19 pixels tall from x, leaning right by slant over its height."""
    top, bottom = 5.0, 25.0
    c.line(x + 10 + slant, top, x + slant * 0 + 1, bottom, weight, colour)
    c.line(x + 10 + slant, top, x + 19, bottom, weight, colour)
    c.line(x + 5 + slant / 2, 18, x + 15 + slant / 2, 18, weight * 0.8, colour)


def pipette(c):
    c.line(28, 20, 20, 28, 2.5, m.DARK)
    c.disc(28.5, 19.5, 2.5, m.DARK)


def draw_sample_font(c):
    letter_a(c, m.BLUE, x=3.0)
    pipette(c)


def draw_sample_font_border(c):
    letter_a(c, m.RED, x=3.0, weight=5.0)
    letter_a(c, m.PAPER, x=3.0, weight=2.0)
    pipette(c)


def draw_bold(c):
    c.rect(9, 5, 14, 28, m.BLACK)
    c.ring(15, 11, 5.5, 4.5, m.BLACK, 270, 90)
    c.ring(16, 21.5, 6, 4.5, m.BLACK, 270, 90)
    c.rect(9, 4.5, 15, 7.5, m.BLACK)
    c.rect(9, 14, 16, 17.5, m.BLACK)
    c.rect(9, 25, 16, 28, m.BLACK)


def draw_italic(c):
    c.line(20, 5, 12, 28, 2.5, m.BLACK)
    c.line(16, 5, 25, 5, 2, m.BLACK)
    c.line(8, 28, 17, 28, 2, m.BLACK)


def draw_alignment(c, where):
    widths = [24, 16, 22, 12, 20]
    for row, width in enumerate(widths):
        y = 6 + row * 5
        if where == "left":
            x0 = 4
        elif where == "right":
            x0 = 29 - width
        else:
            x0 = 16.5 - width / 2
        c.rect(x0, y, x0 + width, y + 2.5, m.DARK)


def draw_render_fast(c):
    c.polygon([(19, 3), (8, 18), (15, 18), (12, 30), (25, 13), (18, 13), (22, 3)], m.YELLOW)
    c.line(19, 3, 8, 18, 1, m.DARK)
    c.line(12, 30, 25, 13, 1, m.DARK)


def draw_render_accurate(c):
    c.ring(16.5, 16.5, 11, 1.5, m.DARK)
    c.ring(16.5, 16.5, 6, 1.5, m.DARK)
    c.line(16.5, 3, 16.5, 30, 1, m.DARK)
    c.line(3, 16.5, 30, 16.5, 1, m.DARK)
    c.disc(16.5, 16.5, 2, m.RED)


ICONS = {
    "font_sample_font": draw_sample_font,
    "font_sample_font_border": draw_sample_font_border,
    "font_bold": draw_bold,
    "font_italic": draw_italic,
    "paragraph_align_left": lambda c: draw_alignment(c, "left"),
    "paragraph_align_center": lambda c: draw_alignment(c, "center"),
    "paragraph_align_right": lambda c: draw_alignment(c, "right"),
    "font_render_fast": draw_render_fast,
    "font_render_accurate": draw_render_accurate,
}


if __name__ == "__main__":
    m.SIZE = 33
    for name, drawing in ICONS.items():
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())

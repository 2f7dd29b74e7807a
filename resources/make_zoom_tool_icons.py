#!/usr/bin/env python3
"""Draws the Zoom View window's graphical tool checks and options beside this script as 32 x 32
PNG files with transparency (tool_*.png): the shape and wand selection tools, the mask render
and mask operation options, the paint-colour sample, and the colour-correction sample tools
(shadow and highlight points, point and area samples). The selection shapes are the Wand
window's drawings (make_wand_icons.py); the canvas is the main window's icons'. Run it again
after changing a drawing."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "grid", "resources"))
import make_main_icons as m  # noqa: E402
import make_wand_icons as w  # noqa: E402
from png_file import write_png  # noqa: E402

WHITE = (255, 255, 255)


def draw_mask_render(c):
    # A selection's edge: white inside, black outside.
    c.rect(4, 4, 29, 29, m.SKY)
    c.rect(9, 9, 24, 24, WHITE)
    c.frame(8, 8, 25, 25, m.BLACK, 1.5)
    c.frame(10, 10, 23, 23, WHITE, 1.5)


def draw_add_to_mask(c):
    w.dashed_frame(c, 3, 3, 22, 22)
    c.rect(21, 14, 24, 29, m.GREEN)
    c.rect(15, 20, 30, 23, m.GREEN)


def draw_subtract_from_mask(c):
    w.dashed_frame(c, 3, 3, 22, 22)
    c.rect(15, 20, 30, 23, w.RED)


def draw_color_sample(c):
    w.draw_sample(c)
    c.rect(20, 22, 29, 29, w.ORANGE)
    c.frame(20, 22, 29, 29, m.DARK)


def level_point(c, level):
    # A tone curve with its dark or light end marked by a dropper.
    c.line(4, 28, 28, 4, 1.5, m.GREY)
    shade = (30, 30, 30) if level == "shadow" else (245, 245, 245)
    x, y = (7, 25) if level == "shadow" else (25, 7)
    c.disc(x, y, 5, m.DARK)
    c.disc(x, y, 3.5, shade)


def draw_shadow_set(c):
    level_point(c, "shadow")
    c.line(16, 28, 24, 20, 2.5, m.DARK)


def draw_highlight_set(c):
    level_point(c, "highlight")
    c.line(8, 12, 16, 4, 2.5, m.DARK)


def curve(c):
    c.line(4, 28, 12, 20, 1.5, m.BLUE)
    c.line(12, 20, 20, 9, 1.5, m.BLUE)
    c.line(20, 9, 28, 4, 1.5, m.BLUE)


def draw_sample_range(c):
    curve(c)
    c.disc(12, 24, 3, m.DARK)
    c.rect(11, 20, 13, 26, m.DARK)


def draw_rectangle_range(c):
    curve(c)
    w.dashed_frame(c, 4, 14, 18, 28)


def draw_ellipse_range(c):
    curve(c)
    w.dashed_ring(c, 11, 21, 7)


def draw_polyline_range(c):
    curve(c)
    corners = [(4, 28), (7, 15), (16, 19), (14, 28)]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        c.line(x0, y0, x1, y1, 1.5, m.DARK)


ICONS = {
    "tool_rectangle": w.draw_rectangle,
    "tool_ellipse": w.draw_ellipse,
    "tool_polyline": w.draw_polyline,
    "tool_wand": w.draw_wand,
    "tool_alternate_wand": w.draw_alternate_wand,
    "tool_mask_render": draw_mask_render,
    "tool_add_to_mask": draw_add_to_mask,
    "tool_subtract_from_mask": draw_subtract_from_mask,
    "tool_color_sample": draw_color_sample,
    "tool_shadow_set": draw_shadow_set,
    "tool_highlight_set": draw_highlight_set,
    "tool_sample_range": draw_sample_range,
    "tool_rectangle_range": draw_rectangle_range,
    "tool_ellipse_range": draw_ellipse_range,
    "tool_polyline_range": draw_polyline_range,
}


if __name__ == "__main__":
    for name, drawing in ICONS.items():
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())

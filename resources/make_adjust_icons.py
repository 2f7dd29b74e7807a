#!/usr/bin/env python3
"""Draws the Adjust window's button pictures beside this script as PNG files with transparency,
at the size of their buttons: 33 x 33 for the function, saving, navigation and preview buttons
(adjust_*.png), 45 x 45 for the three colour-balance axes (adjust_balance_*.png). The shapes
and the canvas are the main window's icons' (make_main_icons.py). Run it again after changing a
drawing."""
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


def bars(c, x0, y1, heights, colour, w=3):
    for i, h in enumerate(heights):
        c.rect(x0 + i * w, y1 - h, x0 + i * w + w - 1, y1, colour)


def draw_contrast(c):
    m.picture(c, 4, 4, 29, 22)
    bars(c, 4, 30, [2, 4, 7, 9, 6, 8, 5, 3], m.DARK)


def draw_gamma(c):
    c.frame(4, 4, 29, 29, m.DARK)
    for i in range(24):
        x = 5 + i
        y = 28 - 23 * (i / 23) ** 0.5
        c.rect(x, y, x + 1.5, y + 1.5, m.BLUE)


def draw_crop(c):
    m.picture(c, 8, 8, 25, 25)
    c.line(6, 2, 6, 27, 2.5, m.DARK)
    c.line(2, 27, 27, 27, 2.5, m.DARK)
    c.line(27, 6, 27, 31, 2.5, m.DARK)
    c.line(6, 6, 31, 6, 2.5, m.DARK)


def draw_scale(c):
    m.picture(c, 3, 12, 20, 29)
    m.arrow(c, 16, 16, 29, 3, 2.5, m.BLUE)


def draw_saturation(c):
    for i, colour in enumerate([RED, ORANGE, m.YELLOW, GREEN, BLUE]):
        c.rect(4 + i * 5, 6, 8 + i * 5, 27, colour)
    c.frame(3, 5, 29, 28, m.DARK)


def draw_color_balance(c):
    c.disc(12, 12, 8, RED)
    c.disc(21, 12, 8, GREEN)
    c.disc(16.5, 20, 8, BLUE)


def draw_sharpen(c):
    c.polygon([(16, 3), (29, 29), (3, 29)], m.DARK)
    c.polygon([(16, 9), (24, 26), (8, 26)], m.PAPER)


def draw_blur(c):
    for r, shade in [(12, (200, 210, 230)), (9, (150, 170, 210)), (6, (100, 130, 200))]:
        c.disc(16.5, 16.5, r, shade)


def draw_apply_script(c):
    m.page(c, 6, 3, 26, 29)
    m.lines(c, 9, 8, 23, 4)
    c.disc(24, 24, 5, GREEN)


def draw_save(c, snapshot=False, copy=False):
    c.rect(5, 5, 28, 28, m.BLUE)
    c.rect(9, 5, 24, 13, m.PAPER)
    c.rect(9, 18, 24, 28, m.DARK)
    if snapshot:
        c.disc(24, 9, 5, m.YELLOW)
    if copy:
        c.rect(2, 2, 12, 12, m.PAPER)
        c.frame(2, 2, 12, 12, m.DARK)


def draw_undo(c, redo=False):
    if redo:
        c.ring(16, 19, 9, 3, m.BLUE, 0, 150)
        m.arrow(c, 25, 19, 25, 28, 3, m.BLUE, 6)
    else:
        c.ring(16, 19, 9, 3, m.BLUE, 30, 180)
        m.arrow(c, 7, 19, 7, 28, 3, m.BLUE, 6)


def draw_commit(c):
    c.line(6, 17, 13, 25, 4, GREEN)
    c.line(13, 25, 27, 8, 4, GREEN)


def draw_exit(c):
    c.rect(6, 4, 20, 29, m.DARK)
    c.rect(8, 6, 18, 27, m.PAPER)
    m.arrow(c, 14, 16, 30, 16, 3, RED)


def draw_step(c, forward):
    if forward:
        c.polygon([(9, 5), (27, 16.5), (9, 28)], m.BLUE)
    else:
        c.polygon([(24, 5), (6, 16.5), (24, 28)], m.BLUE)


def draw_rotate(c, clockwise):
    m.picture(c, 10, 10, 23, 23)
    m.curved_arrow(c, clockwise)


def draw_help(c):
    c.disc(16.5, 16.5, 13, m.BLUE)
    c.ring(16.5, 13, 5, 3, m.PAPER, 300, 180)
    c.line(18.8, 17, 16.5, 20, 3, m.PAPER)
    c.disc(16.5, 25, 2, m.PAPER)


def draw_original(c):
    m.picture(c, 4, 6, 29, 27)


def draw_adjusted(c):
    m.picture(c, 4, 6, 29, 27)
    c.rect(5, 7, 16, 26, (255, 255, 255, ))
    m.picture(c, 4, 6, 16, 27)
    c.rect(16, 6, 17, 27, m.DARK)


def draw_balance(c, first, second):
    c.disc(15, 22, 12, first)
    c.disc(30, 22, 12, second)
    m.arrow(c, 12, 40, 33, 40, 3, m.DARK, 5)
    m.arrow(c, 33, 40, 12, 40, 3, m.DARK, 5)


ICONS = {
    "adjust_contrast_optimize": draw_contrast,
    "adjust_gamma": draw_gamma,
    "adjust_crop": draw_crop,
    "adjust_scale": draw_scale,
    "adjust_saturation": draw_saturation,
    "adjust_color_balance": draw_color_balance,
    "adjust_sharpen": draw_sharpen,
    "adjust_blur": draw_blur,
    "adjust_apply_script": draw_apply_script,
    "adjust_save_snapshot": lambda c: draw_save(c, snapshot=True),
    "adjust_save": draw_save,
    "adjust_save_as": lambda c: draw_save(c, copy=True),
    "adjust_undo": draw_undo,
    "adjust_redo": lambda c: draw_undo(c, redo=True),
    "adjust_commit": draw_commit,
    "adjust_exit": draw_exit,
    "adjust_previous": lambda c: draw_step(c, False),
    "adjust_next": lambda c: draw_step(c, True),
    "adjust_rotate_270": lambda c: draw_rotate(c, True),
    "adjust_rotate_90": lambda c: draw_rotate(c, False),
    "adjust_help": draw_help,
    "adjust_original": draw_original,
    "adjust_adjusted": draw_adjusted,
    "adjust_balance_red_green": lambda c: draw_balance(c, RED, GREEN),
    "adjust_balance_green_blue": lambda c: draw_balance(c, GREEN, BLUE),
    "adjust_balance_blue_red": lambda c: draw_balance(c, BLUE, RED),
}


if __name__ == "__main__":
    for name, drawing in ICONS.items():
        m.SIZE = 45 if name.startswith("adjust_balance_") else 33
        canvas = m.Canvas()
        drawing(canvas)
        write_png(os.path.join(here, name + ".png"), canvas.pixels())

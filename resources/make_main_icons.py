#!/usr/bin/env python3
"""Draws the main window's icons beside this script as 32 x 32 PNG files with transparency:
the eighteen toolbar pictures (korvo_*.png), the Stop pick and Stop slide show pictures, and
the magnifiers with plus and minus that serve as the enlarged view's pointers (zoom_in.png,
zoom_out.png). Shapes are drawn with a little antialiasing (4 x 4 samples per pixel).
Run it again after changing a drawing."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "grid", "resources"))
from png_file import write_png  # noqa: E402

SIZE = 32
SUB = 4

BLACK = (0, 0, 0)
DARK = (48, 48, 48)
PAPER = (250, 250, 244)
BLUE = (32, 80, 176)
SKY = (120, 176, 232)
GREEN = (24, 128, 48)
RED = (200, 32, 32)
YELLOW = (240, 196, 64)
FOLDER = (224, 176, 72)
GREY = (128, 128, 128)
GLASS = (200, 228, 248)


class Canvas:
    def __init__(self):
        self.layers = []  # (coverage test, colour), painted in order

    def add(self, inside, colour):
        self.layers.append((inside, colour))

    # Shapes, in pixel coordinates (0 .. 32, the centre of pixel i is i + 0.5).
    def rect(self, x0, y0, x1, y1, colour):
        self.add(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def frame(self, x0, y0, x1, y1, colour, w=1.0):
        self.add(lambda x, y: x0 <= x < x1 and y0 <= y < y1 and not
                 (x0 + w <= x < x1 - w and y0 + w <= y < y1 - w), colour)

    def disc(self, cx, cy, r, colour):
        self.add(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r, w, colour, start=0.0, end=360.0):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if not (r - w / 2 <= d <= r + w / 2):
                return False
            a = math.degrees(math.atan2(cy - y, x - cx)) % 360
            return start <= a <= end if start <= end else (a >= start or a <= end)
        self.add(inside, colour)

    def line(self, x0, y0, x1, y1, w, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2
        self.add(inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result
        self.add(inside, colour)

    def pixels(self):
        rows = []
        for py in range(SIZE):
            row = []
            for px in range(SIZE):
                r = g = b = a = 0.0
                for sy in range(SUB):
                    for sx in range(SUB):
                        x, y = px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB
                        colour = None
                        for inside, c in self.layers:
                            if inside(x, y):
                                colour = c
                        if colour is not None:
                            r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
                n = SUB * SUB
                if a == 0:
                    row.append((0, 0, 0, 0))
                else:
                    row.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            rows.append(row)
        return rows


def page(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, DARK)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, PAPER)


def picture(c, x0, y0, x1, y1):
    """A small landscape photograph: sky, hill and sun in a dark frame."""
    c.rect(x0, y0, x1, y1, DARK)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, SKY)
    c.polygon([(x0 + 1, y1 - 1), (x0 + (x1 - x0) * 0.45, y0 + (y1 - y0) * 0.45),
               (x1 - 1, y1 - 1)], GREEN)
    c.disc(x1 - (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.3, (y1 - y0) * 0.12, YELLOW)


def arrow(c, x0, y0, x1, y1, w, colour, head=6.0):
    angle = math.atan2(y1 - y0, x1 - x0)
    bx, by = x1 - head * math.cos(angle), y1 - head * math.sin(angle)
    c.line(x0, y0, bx, by, w, colour)
    nx, ny = -math.sin(angle) * head * 0.75, math.cos(angle) * head * 0.75
    c.polygon([(x1, y1), (bx + nx, by + ny), (bx - nx, by - ny)], colour)


def magnifier(c, cx=13, cy=13, r=8):
    c.line(cx + r * 0.7, cy + r * 0.7, 29, 29, 4, DARK)
    c.disc(cx, cy, r, GLASS)
    c.ring(cx, cy, r, 2.2, DARK)


def folder(c, x0, y0, x1, y1):
    c.polygon([(x0, y0 + 2), (x0 + 8, y0 + 2), (x0 + 10, y0 + 4), (x1, y0 + 4), (x1, y1),
               (x0, y1)], DARK)
    c.rect(x0 + 1, y0 + 5, x1 - 1, y1 - 1, FOLDER)


def curved_arrow(c, clockwise):
    # An arc around the picture ending in a head.
    c.ring(16, 16, 11, 3, BLUE, 20, 250) if clockwise else c.ring(16, 16, 11, 3, BLUE, 290, 160)
    if clockwise:
        c.polygon([(27, 10), (22.5, 17.5), (31, 18)], BLUE)
    else:
        c.polygon([(5, 10), (9.5, 17.5), (1, 18)], BLUE)


def lines(c, x0, y0, x1, count, step=4):
    for i in range(count):
        c.rect(x0, y0 + i * step, x1 - (i % 2) * 4, y0 + i * step + 1.6, DARK)


def stop_sign(c):
    points = [(16 + 14 * math.cos(math.radians(22.5 + 45 * i)),
               16 + 14 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    c.polygon(points, DARK)
    inner = [(16 + 12.5 * math.cos(math.radians(22.5 + 45 * i)),
              16 + 12.5 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    c.polygon(inner, RED)
    c.rect(8, 14, 24, 18, PAPER)


def draw(name):
    c = Canvas()
    if name == "korvo_pick":
        picture(c, 3, 14, 25, 30)
        arrow(c, 26, 2, 16, 13, 3.2, GREEN)
    elif name == "korvo_pick_append":
        picture(c, 3, 14, 25, 30)
        arrow(c, 16, 2, 12, 13, 3.2, GREEN)
        c.rect(22, 3, 25, 13, GREEN)
        c.rect(19, 6.5, 28, 9.5, GREEN)
    elif name == "korvo_discard":
        picture(c, 3, 8, 27, 26)
        c.line(6, 6, 26, 28, 3.5, RED)
        c.line(26, 6, 6, 28, 3.5, RED)
    elif name == "korvo_search_files":
        page(c, 3, 2, 20, 24)
        lines(c, 6, 6, 17, 4)
        magnifier(c, 18, 18, 7)
    elif name == "korvo_search_descriptions":
        page(c, 3, 2, 20, 24)
        c.rect(6, 5, 17, 15, SKY)
        lines(c, 6, 17, 17, 2)
        magnifier(c, 18, 18, 7)
    elif name == "korvo_new_folder":
        folder(c, 2, 8, 28, 28)
        c.rect(22, 1, 25, 13, GREEN)
        c.rect(17.5, 5.5, 29.5, 8.5, GREEN)
    elif name == "korvo_copy_rename":
        page(c, 2, 2, 18, 22)
        page(c, 10, 10, 26, 30)
        c.rect(13, 15, 23, 17, BLUE)
        c.rect(17, 13, 19, 27, BLUE)
        c.rect(14, 25, 22, 27, BLUE)
    elif name == "korvo_copy":
        page(c, 3, 2, 19, 22)
        page(c, 12, 10, 28, 30)
        lines(c, 15, 15, 25, 3)
    elif name == "korvo_move":
        page(c, 2, 6, 16, 26)
        folder(c, 18, 14, 31, 28)
        arrow(c, 10, 16, 27, 16, 3, GREEN, 5)
    elif name == "korvo_delete":
        c.rect(6, 6, 26, 9, DARK)
        c.rect(12, 3, 20, 6, DARK)
        c.polygon([(7, 10), (25, 10), (23, 30), (9, 30)], DARK)
        c.polygon([(8.5, 11), (23.5, 11), (21.8, 28.8), (10.2, 28.8)], GREY)
        for x in (12, 16, 20):
            c.rect(x - 0.8, 13, x + 0.8, 27, DARK)
    elif name == "korvo_rename":
        c.rect(2, 10, 30, 22, DARK)
        c.rect(3, 11, 29, 21, PAPER)
        c.rect(6, 14, 20, 18, BLUE)
        c.rect(23, 6, 25, 26, BLACK)
        c.rect(21, 6, 27, 7.5, BLACK)
        c.rect(21, 24.5, 27, 26, BLACK)
    elif name == "korvo_describe":
        page(c, 3, 2, 23, 30)
        lines(c, 6, 7, 20, 5)
        c.line(29, 9, 17, 25, 3.5, YELLOW)
        c.polygon([(15.4, 23.8), (18.6, 26.2), (14.5, 28.5)], DARK)
    elif name == "korvo_rotate_90cw":
        picture(c, 10, 11, 22, 21)
        curved_arrow(c, True)
    elif name == "korvo_rotate_90ccw":
        picture(c, 10, 11, 22, 21)
        curved_arrow(c, False)
    elif name == "korvo_zoom_view":
        c.line(19, 19, 29, 29, 4, DARK)
        c.disc(13, 13, 10, DARK)
        c.disc(13, 13, 8.2, SKY)
        c.polygon([(5, 19), (12, 9), (21, 19)], GREEN)
        c.disc(16, 9, 2.5, YELLOW)
    elif name == "korvo_histogram":
        c.rect(2, 28, 30, 30, DARK)
        for i, h in enumerate([4, 9, 15, 22, 18, 12, 16, 8, 5]):
            c.rect(3 + i * 3, 28 - h, 5.5 + i * 3, 28, BLUE)
    elif name == "korvo_slideshow":
        c.rect(2, 3, 30, 24, DARK)
        c.rect(3.5, 4.5, 28.5, 22.5, PAPER)
        c.polygon([(12, 8), (22, 13.5), (12, 19)], GREEN)
        c.line(16, 24, 10, 31, 2, DARK)
        c.line(16, 24, 22, 31, 2, DARK)
    elif name == "korvo_print":
        page(c, 9, 2, 23, 14)
        c.rect(3, 12, 29, 25, DARK)
        c.rect(4.5, 13.5, 27.5, 23.5, GREY)
        c.disc(24.5, 16.5, 1.3, GREEN)
        page(c, 9, 20, 23, 30)
        lines(c, 11.5, 23, 20.5, 2, 3)
    elif name == "korvo_pick_stop":
        stop_sign(c)
    elif name == "slide_show_stop":
        c.rect(5, 5, 27, 27, DARK)
        c.rect(7, 7, 25, 25, RED)
    elif name == "zoom_in":
        magnifier(c)
        c.rect(8, 12, 18, 14, BLACK)
        c.rect(12, 8, 14, 18, BLACK)
    elif name == "zoom_out":
        magnifier(c)
        c.rect(8, 12, 18, 14, BLACK)
    else:
        raise ValueError(name)
    return c.pixels()


NAMES = ["korvo_pick", "korvo_pick_append", "korvo_discard", "korvo_search_files",
         "korvo_search_descriptions", "korvo_new_folder", "korvo_copy_rename", "korvo_copy",
         "korvo_move", "korvo_delete", "korvo_rename", "korvo_describe", "korvo_rotate_90cw",
         "korvo_rotate_90ccw", "korvo_zoom_view", "korvo_histogram", "korvo_slideshow",
         "korvo_print", "korvo_pick_stop", "slide_show_stop", "zoom_in", "zoom_out"]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name in NAMES:
        write_png(os.path.join(here, name + ".png"), draw(name))

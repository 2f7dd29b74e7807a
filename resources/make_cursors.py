#!/usr/bin/env python3
"""Draws the editing view's cursors beside this script as 32 x 32 PNG files: the six pointers
(idc_pointer_*.png) and the modifiers merged over them (idc_modifier_*.png). The monochrome
ones hold only opaque black, opaque white, transparency and opaque magenta, which the program
loads as pixels that invert the screen; the zoom and sample pointers are in colour. Every
modifier keeps to the lower right (x 14 and up, y 16 and up), so none covers a pointer's tip.
Run it again after changing a drawing."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "grid", "resources"))
from png_file import write_png  # noqa: E402

SIZE = 32
K = (0, 0, 0)
W = (255, 255, 255)
M = (255, 0, 255)  # inverts the screen


class Art:
    def __init__(self):
        self.px = [[None] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, inside, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def path(self, points, c, closed=False):
        pts = points + ([points[0]] if closed else [])
        for (a, b), (p, q) in zip(pts, pts[1:]):
            self.line(a, b, p, q, c)

    def thick(self, x0, y0, x1, y1, r, c):
        def inside(x, y):
            vx, vy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)))
            return math.hypot(x - (x0 + t * vx), y - (y0 + t * vy)) <= r
        self.fill(inside, c)

    def rect(self, x0, y0, x1, y1, c):
        self.path([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c, closed=True)

    def disc(self, cx, cy, r, c):
        self.fill(lambda x, y: math.hypot(x - cx, y - cy) <= r, c)

    def ring(self, cx, cy, rx, ry, c):
        # The pixels of the ellipse that have a 4-neighbour outside it.
        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5) and not all(
                        inside(x + 0.5 + dx, y + 0.5 + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    self.px[y][x] = c

    def polygon(self, pts, c):
        def inside(x, y):
            result = False
            for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    result = not result
            return result
        self.fill(inside, c)

    def glyph(self, x0, y0, rows, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == "#":
                    self.set(x0 + i, y0 + j, c)

    def arrow_head(self, x, y, dx, dy, c, size=3):
        # A filled head pointing along (dx, dy) with its tip at (x, y).
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n
        bx, by = x + 0.5 - ux * size, y + 0.5 - uy * size
        self.polygon([(x + 0.5 + ux * 0.8, y + 0.5 + uy * 0.8), (bx - uy * size, by + ux * size),
                      (bx + uy * size, by - ux * size)], c)

    def halo(self):
        """White around every black pixel, so the drawing shows on dark ground too."""
        edge = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] is None and any(
                        0 <= x + dx < SIZE and 0 <= y + dy < SIZE and self.px[y + dy][x + dx] == K
                        for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    edge.append((x, y))
        for x, y in edge:
            self.px[y][x] = W
        return self

    def rows(self):
        return [[(0, 0, 0, 0) if p is None else p + (255,) for p in row] for row in self.px]


def slanted(art, tip, direction, sections):
    """Bodies along an axis from the tip: each section (start, end, half width at start, half
    width at end, colour) is a quadrilateral across the axis."""
    n = math.hypot(*direction)
    ux, uy = direction[0] / n, direction[1] / n
    nx, ny = -uy, ux
    tx, ty = tip
    for a, b, wa, wb, c in sections:
        pa, pb = (tx + ux * a, ty + uy * a), (tx + ux * b, ty + uy * b)
        art.polygon([(pa[0] + nx * wa, pa[1] + ny * wa), (pb[0] + nx * wb, pb[1] + ny * wb),
                     (pb[0] - nx * wb, pb[1] - ny * wb), (pa[0] - nx * wa, pa[1] - ny * wa)], c)


# ---- Pointers ----

def pencil():
    art = Art()
    # Arms of a small cross around the tip that invert whatever lies below.
    for k in (3, 4, 5):
        art.set(9 - k, 9, M)
        art.set(9, 9 + k, M)
        art.set(9, 9 - k, M)
    tip, axis = (9.5, 9.5), (16, -9)
    slanted(art, tip, axis, [(0, 6, 0.3, 2.6, K), (6, 19, 2.6, 2.6, K), (19, 22, 2.6, 2.6, K)])
    slanted(art, tip, axis, [(6.8, 18.2, 1.4, 1.4, W)])
    art.set(9, 9, K)
    return art


def selection_mark(art):
    """A small dashed square below the tip: the pointer acts inside the selection."""
    for i in range(11):
        c = K if (i // 2) % 2 == 0 else W
        art.set(1 + i, 15, c)
        art.set(1 + i, 25, c)
        art.set(1, 15 + i, c)
        art.set(11, 15 + i, c)


def wand():
    art = Art()
    # The sparkle at the tip.
    for k in range(1, 5):
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            art.set(7 + dx * k, 7 + dy * k, K)
    for k in (1, 2):
        for dx, dy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            art.set(7 + dx * k, 7 + dy * k, K)
    art.set(7, 7, M)
    # The stick, white with a black tip band, leaving the sparkle.
    slanted(art, (11.5, 9.0), (17, 6), [(0, 18, 2.2, 2.2, K)])
    slanted(art, (11.5, 9.0), (17, 6), [(4.5, 17.2, 1.1, 1.1, W)])
    return art


def zoom():
    art = Art()
    art.thick(15.5, 15.5, 26.5, 26.5, 2.6, K)
    art.thick(16.5, 16.5, 26, 26, 1.5, (150, 96, 40))
    art.disc(10.5, 10.5, 8.2, K)
    art.disc(10.5, 10.5, 6.4, (200, 228, 248))
    art.disc(8.5, 8.0, 1.6, W)  # a glint on the glass
    return art


def eyedropper():
    art = Art()
    tip, axis = (7.5, 7.5), (20, -7)
    slanted(art, tip, axis, [(0, 11, 0.8, 2.2, K), (11, 13, 3.4, 3.4, K), (13, 21, 3.0, 3.0, K)])
    slanted(art, tip, axis, [(1.5, 10.4, 0.5, 1.2, (120, 176, 232)), (11.6, 12.5, 2.5, 2.5, (160, 160, 160)),
                             (13.6, 20.4, 2.1, 2.1, (200, 32, 32))])
    art.set(7, 7, K)
    return art


# ---- Modifiers (lower right only) ----

def modifier(draw):
    art = Art()
    draw(art)
    return art.halo()


def arrow_line(art, x0, y0, x1, y1, both=True):
    art.line(x0, y0, x1, y1, K)
    art.arrow_head(x1, y1, x1 - x0, y1 - y0, K, 2.5)
    if both:
        art.arrow_head(x0, y0, x0 - x1, y0 - y1, K, 2.5)


LETTER_T = ["#######", "#######", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  "]
LETTER_A = ["   #   ", "  ###  ", "  # #  ", " ##  # ", " #   # ", "#######", "#     #", "#     #"]
PILCROW = [" ######", "#### # ", "#### # ", "#### # ", " ### # ", "   # # ", "   # # ", "   # # ",
           "   # # ", "   # # "]

MODIFIERS = {
    "point": lambda a: a.disc(23.5, 24.5, 2.2, K),
    "line": lambda a: (a.line(17, 30, 30, 18, K), a.line(18, 30, 30, 19, K)),
    "polyline": lambda a: a.path([(16, 29), (20, 19), (25, 27), (30, 18)], K),
    "polyspline": lambda a: a.path([(16 + i, round(24 - 5 * math.sin(i / 14 * 2 * math.pi))) for i in range(15)], K),
    "rectangle": lambda a: a.rect(17, 19, 30, 29, K),
    "circle": lambda a: a.ring(24, 24.5, 6.5, 6.5, K),
    "ellipse": lambda a: a.ring(24, 24.5, 7.8, 4.6, K),
    "trapezoid": lambda a: a.path([(20, 19), (27, 19), (30, 29), (17, 29)], K, closed=True),
    "rotate": lambda a: (a.ring(24, 24.5, 5.6, 5.6, K), a.fill(lambda x, y: x > 24 and y < 24.5, None),
                         a.arrow_head(29, 20, 1, -1.6, K, 3)),
    "move": lambda a: (arrow_line(a, 16, 24, 31, 24), arrow_line(a, 23, 17, 23, 31)),
    "edit": lambda a: (a.line(15, 30, 31, 18, K), a.rect(21, 22, 25, 26, K), a.fill(
        lambda x, y: 22 < x < 25 and 23 < y < 26, W)),
    "close": lambda a: (a.path([(26, 21), (18, 21), (18, 29), (26, 29)], K), a.ring(27.5, 25.5, 3.2, 3.2, K)),
    "stamp": lambda a: (a.disc(24.5, 19.5, 2.1, K), a.rect(23, 21, 25, 24, K), a.polygon(
        [(17, 25), (32, 25), (32, 28.5), (17, 28.5)], K), a.line(18, 30, 30, 30, K)),
    "islands": lambda a: (a.disc(19.5, 21.5, 2.6, K), a.disc(27.5, 22.5, 2.2, K), a.disc(22.5, 28.5, 2.4, K)),
    "small_islands": lambda a: [a.disc(x + 0.5, y + 0.5, 1.0, K) for x, y in
                                ((18, 20), (24, 19), (29, 22), (20, 26), (26, 27), (30, 29), (17, 30))],
    "bucket": lambda a: (a.polygon([(17, 22), (25, 17.5), (30.5, 25), (22.5, 30)], K), a.polygon(
        [(19, 22.5), (25, 19.5), (28.5, 24.5), (22.8, 27.8)], W), a.disc(17.5, 27.5, 1.3, K),
        a.line(21, 20, 18, 17, K)),
    "edit_text": lambda a: (a.glyph(17, 19, LETTER_T, K), a.line(27, 18, 27, 30, K), a.line(25, 18, 29, 18, K),
                            a.line(25, 30, 29, 30, K)),
    "new_paragraph": lambda a: a.glyph(21, 19, PILCROW, K),
    "leading": lambda a: (a.line(16, 18, 30, 18, K), a.line(16, 30, 30, 30, K), arrow_line(a, 23, 21, 23, 27)),
    "origin": lambda a: (a.ring(23.5, 24.5, 4.2, 4.2, K), a.line(16, 24, 31, 24, K), a.line(23, 17, 23, 31, K)),
    "scale_text": lambda a: (a.glyph(15, 17, LETTER_A, K), arrow_line(a, 22, 29, 30, 21)),
    "rotate_text": lambda a: (a.ring(25, 27, 5.5, 5.5, K), a.fill(lambda x, y: x < 25 or y > 27, None),
                              a.glyph(15, 18, LETTER_T, K), a.arrow_head(30, 28, 0, 1, K, 2.5)),
    "size_text": lambda a: (a.rect(16, 18, 24, 26, K), arrow_line(a, 22, 24, 30, 31, both=False),
                            a.line(17, 19, 23, 25, K)),
    "paragraph_width": lambda a: (a.line(15, 17, 15, 31, K), a.line(31, 17, 31, 31, K), arrow_line(a, 18, 24, 28, 24)),
}

POINTERS = {
    "draw": (pencil, False),
    "draw_inside": (pencil, True),
    "wand": (wand, False),
    "wand_inside": (wand, True),
    "zoom": (zoom, False),
    "sample": (eyedropper, False),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (draw, inside) in POINTERS.items():
        art = draw()
        if name not in ("zoom", "sample"):
            art.halo()
        if inside:
            selection_mark(art)
        if name in ("zoom", "sample"):
            art.halo()
        write_png(os.path.join(here, "idc_pointer_%s.png" % name), art.rows())
    for name, draw in MODIFIERS.items():
        write_png(os.path.join(here, "idc_modifier_%s.png" % name), modifier(draw).rows())


if __name__ == "__main__":
    main()

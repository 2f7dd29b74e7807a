#!/usr/bin/env python3
"""Draws the 16 x 16 pictures of the list dialogs' picture buttons beside this script, on the
button-face grey: list_previous.png and list_next.png (dark blue arrows to the left and right),
list_delete.png (a red cross), list_restore.png (a dark green arrow curving back) and
list_commit.png (a dark green tick). Run it again after changing a drawing."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "grid", "resources"))
from png_file import write_png  # noqa: E402

SIZE = 16
FACE = (192, 192, 192)
COLOURS = {"B": (16, 48, 144), "R": (192, 24, 24), "G": (0, 112, 32), "D": (0, 64, 16)}

PICTURES = {
    "list_previous": [
        "................",
        "................",
        "................",
        "......B.........",
        ".....BB.........",
        "....BBB.........",
        "...BBBBBBBBBBB..",
        "..BBBBBBBBBBBB..",
        "..BBBBBBBBBBBB..",
        "...BBBBBBBBBBB..",
        "....BBB.........",
        ".....BB.........",
        "......B.........",
        "................",
        "................",
        "................",
    ],
    "list_delete": [
        "................",
        "................",
        "..RR........RR..",
        "..RRR......RRR..",
        "...RRR....RRR...",
        "....RRR..RRR....",
        ".....RRRRRR.....",
        "......RRRR......",
        "......RRRR......",
        ".....RRRRRR.....",
        "....RRR..RRR....",
        "...RRR....RRR...",
        "..RRR......RRR..",
        "..RR........RR..",
        "................",
        "................",
    ],
    "list_restore": [
        "................",
        "................",
        "......GGGGG.....",
        "....GGGGGGGGG...",
        "...GGG.....GGG..",
        "..G.........GG..",
        "............GG..",
        "..G.........GG..",
        ".GGG.......GGG..",
        "GGGGG.....GGG...",
        "..G.....GGGG....",
        "..GG.GGGGGG.....",
        "...GGGGGG.......",
        "................",
        "................",
        "................",
    ],
    "list_commit": [
        "................",
        "................",
        "................",
        ".............DD.",
        "............DDD.",
        "...........DDD..",
        "..........DDD...",
        ".DD......DDD....",
        ".DDD....DDD.....",
        "..DDD..DDD......",
        "...DDDDDD.......",
        "....DDDD........",
        ".....DD.........",
        "................",
        "................",
        "................",
    ],
}
# The next arrow is the previous one mirrored.
PICTURES["list_next"] = [row[::-1] for row in PICTURES["list_previous"]]


def draw(rows):
    return [[COLOURS.get(cell, FACE) for cell in row] for row in rows]


here = os.path.dirname(os.path.abspath(__file__))
for name, rows in PICTURES.items():
    assert len(rows) == SIZE and all(len(row) == SIZE for row in rows), name
    write_png(os.path.join(here, name + ".png"), draw(rows))

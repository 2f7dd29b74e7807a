#!/usr/bin/env python3
"""Writes the folder tree's 16-pixel icons as PNG files beside this script.

Each icon is drawn as 16 rows of 16 characters; the palette gives each character's colour
(RGBA), "." is transparent. Run it again after changing a drawing.
"""
import os
import struct
import zlib

PALETTE = {
    ".": (0, 0, 0, 0),
    "k": (40, 40, 40, 255),      # outline
    "y": (240, 200, 90, 255),    # folder body
    "Y": (250, 225, 140, 255),   # folder light
    "o": (200, 150, 50, 255),    # folder shade
    "r": (180, 60, 40, 255),     # roof
    "w": (250, 250, 250, 255),   # white
    "g": (160, 160, 160, 255),   # grey
    "G": (110, 110, 110, 255),   # dark grey
    "l": (60, 200, 80, 255),     # lamp
    "b": (70, 120, 200, 255),    # blue
    "B": (140, 180, 235, 255),   # light blue
    "s": (120, 150, 120, 255),   # bin
}

ICONS = {
    "folder": [
        "................",
        "................",
        ".kkkkk..........",
        "kYYYYYk.........",
        "kyyyyyykkkkkkkk.",
        "kYYYYYYYYYYYYYok",
        "kyyyyyyyyyyyyyok",
        "kyyyyyyyyyyyyyok",
        "kyyyyyyyyyyyyyok",
        "kyyyyyyyyyyyyyok",
        "kyyyyyyyyyyyyyok",
        "kyyyyyyyyyyyyyok",
        "kyyyyyyyyyyyyyok",
        "kooooooooooooook",
        ".kkkkkkkkkkkkkk.",
        "................",
    ],
    "folder_open": [
        "................",
        "................",
        ".kkkkk..........",
        "kYYYYYk.........",
        "kyyyyyykkkkkkk..",
        "kyyyyyyyyyyyyyk.",
        "kyyykkkkkkkkkkkk",
        "kyykYYYYYYYYYYYk",
        "kykYYYYYYYYYYYk.",
        "kykyyyyyyyyyyyk.",
        "kkyyyyyyyyyyyk..",
        "kkyyyyyyyyyyyk..",
        "kyyyyyyyyyyyok..",
        "kooooooooooook..",
        ".kkkkkkkkkkkk...",
        "................",
    ],
    "home": [
        "................",
        ".......kk.......",
        "......krrk......",
        ".....krrrrk.....",
        "....krrrrrrk....",
        "...krrrrrrrrk...",
        "..krrrrrrrrrrk..",
        ".kkkkkkkkkkkkkk.",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwkkkwk..",
        "..kwbbwwwkyykk..",
        "..kwbbwwwkyykk..",
        "..kwwwwwwkyykk..",
        "..kwwwwwwkyykk..",
        "..kkkkkkkkkkkk..",
        "................",
    ],
    "file_system": [
        "................",
        "................",
        "................",
        "................",
        "..kkkkkkkkkkkk..",
        ".kggggggggggggk.",
        ".kwwwwwwwwwwwwk.",
        ".kggggggggggggk.",
        ".kggggggggggggk.",
        ".kggggggggggggk.",
        ".kgGGGGGGGGgllk.",
        ".kggggggggggggk.",
        ".kGGGGGGGGGGGGk.",
        "..kkkkkkkkkkkk..",
        "................",
        "................",
    ],
    "volume": [
        "................",
        "................",
        "...kkkkkkkkkk...",
        "..kBBBBBBBBBBk..",
        "..kbbbbbbbbbbk..",
        "..kbbbbbbbbbbk..",
        "..kbbkkkkkkbbk..",
        "..kbbkwwwwkbbk..",
        "..kbbkwwwwkbbk..",
        "..kbbkkkkkkbbk..",
        "..kbbbbbbbbbbk..",
        "..kbbbbbbbbllk..",
        "..kbbbbbbbbbbk..",
        "...kkkkkkkkkk...",
        "................",
        "................",
    ],
    "desktop": [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kGGGGGGGGGGGGk.",
        ".kGBBBBBBBBBBGk.",
        ".kGBBBBBBBBBBGk.",
        ".kGBbbBBBBBBBGk.",
        ".kGBbbBBBBBBBGk.",
        ".kGBBBBBBBBBBGk.",
        ".kGBBBBBBBBBBGk.",
        ".kGGGGGGGGGGGGk.",
        ".kkkkkkkkkkkkkk.",
        "......kGGk......",
        "......kGGk......",
        "....kkkkkkkk....",
        "....kggggggk....",
        "....kkkkkkkk....",
    ],
    "trash": [
        "................",
        "......kkkk......",
        "..kkkkkkkkkkkk..",
        "..kggggggggggk..",
        "..kkkkkkkkkkkk..",
        "...kssssssssk...",
        "...kswsswsswk...",
        "...kswsswsswk...",
        "...kswsswsswk...",
        "...kswsswsswk...",
        "...kswsswsswk...",
        "...kswsswsswk...",
        "...kssssssssk...",
        "...kssssssssk...",
        "....kkkkkkkk....",
        "................",
    ],
}


def png(rows):
    raw = b"".join(b"\x00" + b"".join(bytes(PALETTE[c]) for c in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
for name, rows in ICONS.items():
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), name
    with open(os.path.join(here, name + ".png"), "wb") as f:
        f.write(png(rows))

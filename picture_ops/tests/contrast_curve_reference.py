#!/usr/bin/env python3
"""An independent model of the contrast tone curve, used to write the golden value maps.

Single-precision points (every stored coordinate rounded to a 32-bit float), the adaptive
midpoint flattening that stops when a half spans at most one level in x, rounding half to
even. Prints contrast_curve_golden.h to standard output:

    python3 contrast_curve_reference.py > contrast_curve_golden.h
"""
import math
import struct

SETTINGS = [(1, 30, -20), (2, -60, 40), (3, 100, 0), (2, 75, -75)]


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def mid(a, b):
    return (f32(a[0] + b[0]) / 2, f32(a[1] + b[1]) / 2)


def flatten(p0, p1, p2, p3):
    out = [p0]

    def half(p0, p1, p2, p3, depth):
        q2, m, q6 = mid(p0, p1), mid(p1, p2), mid(p2, p3)
        q3, q5 = mid(q2, m), mid(m, q6)
        q4 = mid(q3, q5)
        last = depth >= 16
        if last or abs(f32(p0[0] - q4[0])) <= 1.0:
            out.append(q4)
        else:
            half(p0, q2, q3, q4, depth + 1)
        if last or abs(f32(q4[0] - p3[0])) <= 1.0:
            out.append(p3)
        else:
            half(q4, q5, q6, p3, depth + 1)

    half(p0, p1, p2, p3, 1)
    return out


def value_map(tonal_range, contrast, value):
    x = {1: 64, 2: 128, 3: 191}.get(tonal_range, 0)
    room = 255 - x if value > 0 else x
    y = x + round(room * value / 100.0)
    slope = 1.0
    if contrast != 0:
        slope = f32(100.0 / (101.0 - abs(contrast)))
        if contrast < 0:
            slope = f32(1.0 / slope)
    angle = f32(math.atan(slope))
    dx, dy = 48.0 * math.cos(angle), 48.0 * math.sin(angle)

    def point(px, py):
        return (min(max(f32(px), 0.0), 255.0), min(max(f32(py), 0.0), 255.0))

    p = [point(0, 0), point(48, 0), point(x - dx, y - dy), point(x, y),
         point(x + dx, y + dy), point(207, 255), point(255, 255)]
    table = [-1] * 256
    for segment in (p[0:4], p[3:7]):
        for px, py in flatten(*segment):
            ix = round(px)
            if 0 <= ix <= 255:
                table[ix] = round(py)
    return table


def main():
    print("// Written by contrast_curve_reference.py beside this file; do not edit by hand.")
    print("#pragma once\n\n#include <array>\n#include <cstdint>\n")
    print("struct Contrast_Golden {\n  std::int32_t tonal_range, contrast, value;\n"
          "  std::array<std::int32_t, 256> map;\n};\n")
    print("inline const Contrast_Golden Contrast_Goldens[] = {")
    for t, c, v in SETTINGS:
        table = value_map(t, c, v)
        rows = [", ".join(str(e) for e in table[i:i + 16]) for i in range(0, 256, 16)]
        print("    {%d, %d, %d, {{\n        %s}}}," % (t, c, v, ",\n        ".join(rows)))
    print("};")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the dot bitmaps of the glyph preview into res/dots/.

Each file holds two dot images of one cell size side by side: the unlit dot
(light grey square) at x = 0 and the lit dot (red square) at x = cell size,
each inside a black frame. 4 bits per pixel, standard 16-colour palette.
"""

import os
import struct
import sys

# The standard 16-colour palette as (R, G, B), in palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK = 0
LIGHT_GREY = 7
RED = 9

# (file number, cell side, first and last row/column of the square). The
# 3-pixel cell has its frame only along the top and the left.
DOTS = [
    (130, 6, 1, 4),
    (131, 3, 1, 2),
    (132, 12, 2, 9),
    (133, 21, 3, 17),
]


def dot_pixels(side, first, last):
    """Rows of palette indexes, top row first, for the unlit and lit dot."""
    rows = []
    for y in range(side):
        row = []
        for colour in (LIGHT_GREY, RED):
            for x in range(side):
                inside = first <= x <= last and first <= y <= last
                row.append(colour if inside else BLACK)
        rows.append(row)
    return rows


def bmp_4bit(rows):
    width, height = len(rows[0]), len(rows)
    stride = ((width * 4 + 31) // 32) * 4
    bits = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for x in range(0, width, 2):
            high = row[x]
            low = row[x + 1] if x + 1 < width else 0
            line.append(high << 4 | low)
        line.extend(b"\0" * (stride - len(line)))
        bits.extend(line)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(bits),
                       3780, 3780, 16, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + palette + bytes(bits)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res", "dots")
    os.makedirs(out_dir, exist_ok=True)
    for number, side, first, last in DOTS:
        path = os.path.join(out_dir, "dot%d.bmp" % number)
        with open(path, "wb") as f:
            f.write(bmp_4bit(dot_pixels(side, first, last)))


if __name__ == "__main__":
    main()

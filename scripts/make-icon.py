#!/usr/bin/env python3
"""Draws the application icon (32 x 32 and 16 x 16 PNG): the character 字
as lit dots on an olive dot-matrix display, like the glyph preview."""
import struct
import zlib

# 16 x 16 dot pattern of a simple 字 shape.
PATTERN = [
    ".......##.......",
    "........##......",
    ".##############.",
    ".##..........##.",
    ".##..........##.",
    "....########....",
    "..........##....",
    ".........##.....",
    "........##......",
    ".###############",
    "........##......",
    "........##......",
    "........##......",
    "........##......",
    "......####......",
    "................",
]
BACK = (165, 181, 66)
OFF = (148, 156, 66)
ON = (0, 0, 0)


def png(size, pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p + (255,)) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def draw(size):
    cell = size // 16
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dot_lit = PATTERN[y // cell][x // cell] == "#"
            inner = cell == 1 or (x % cell and y % cell)
            row.append((ON if dot_lit else OFF) if inner else BACK)
        rows.append(row)
    return rows


if __name__ == "__main__":
    import os
    folder = os.path.join(os.path.dirname(__file__), "..", "res", "icons")
    for size in (16, 32):
        with open(os.path.join(folder, "zell-%d.png" % size), "wb") as f:
            f.write(png(size, draw(size)))

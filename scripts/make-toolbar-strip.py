#!/usr/bin/env python3
"""Draws the toolbar's image strip, res/toolbar/toolbar141.bmp.

Seven 54 x 55 button pictures side by side (382 x 55 with four unused grey
columns at the right), each a small icon above its caption, on the grey
RGB(212, 208, 200) that the toolbar treats as transparent; the strip's
bottom-left pixel must keep that colour. 24 bits per pixel, bottom-up.

The captions are drawn from a Chinese TrueType face read with this script's
own small outline reader and rasteriser, so only the standard library and an
installed face (fonts-wqy-zenhei or fonts-arphic-gbsn00lp) are needed.
Usage: make-toolbar-strip.py [output.bmp] [face.ttf|face.ttc]
"""

import math
import os
import struct
import sys

BUTTON_W, BUTTON_H, STRIP_W = 54, 55, 382
GREY = (212, 208, 200)
CAPTIONS = ["打开", "保存", "注释", "输出", "向导", "关于", "退出"]
CAPTION_PX, CAPTION_BASELINE = 12, 51
SUBSAMPLES = 4  # per pixel side, for anti-aliased edges
FACES = [
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf",
]

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


# ---- TrueType outlines --------------------------------------------------

class Face:
    """The glyph outlines of the first face of a .ttf or .ttc file."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        base = 0
        if self.data[:4] == b"ttcf":
            base = struct.unpack_from(">I", self.data, 12)[0]
        count = struct.unpack_from(">H", self.data, base + 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, base + 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack_from(">H", self.data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        """Unicode BMP map (platform 3, encoding 1, format 4)."""
        start = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, start + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, start + 4 + 8 * i)
            sub = start + offset
            if (platform, encoding) == (3, 1) and struct.unpack_from(">H", self.data, sub)[0] == 4:
                return sub
        raise ValueError("face has no Unicode character map")

    def glyph_index(self, char):
        code, sub = ord(char), self.cmap
        segs = struct.unpack_from(">H", self.data, sub + 6)[0] // 2
        ends, starts = sub + 14, sub + 16 + 2 * segs
        deltas, ranges = starts + 2 * segs, starts + 4 * segs
        for i in range(segs):
            if code > struct.unpack_from(">H", self.data, ends + 2 * i)[0]:
                continue
            first = struct.unpack_from(">H", self.data, starts + 2 * i)[0]
            if code < first:
                return 0
            delta = struct.unpack_from(">h", self.data, deltas + 2 * i)[0]
            range_offset = struct.unpack_from(">H", self.data, ranges + 2 * i)[0]
            if range_offset == 0:
                return (code + delta) & 0xFFFF
            at = ranges + 2 * i + range_offset + 2 * (code - first)
            index = struct.unpack_from(">H", self.data, at)[0]
            return (index + delta) & 0xFFFF if index else 0
        return 0

    def _glyph_offset(self, index):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack_from(">II", self.data, loca + 4 * index)
        else:
            a, b = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * index))
        return self.tables["glyf"][0] + a, b - a

    def contours(self, index):
        """Closed contours as lists of (x, y, on_curve) in font units."""
        offset, length = self._glyph_offset(index)
        if length == 0:
            return []
        n = struct.unpack_from(">h", self.data, offset)[0]
        if n >= 0:
            return self._simple(offset, n)
        return self._composite(offset)

    def _simple(self, offset, n):
        p = offset + 10
        ends = struct.unpack_from(">%dH" % n, self.data, p)
        p += 2 * n
        p += 2 + struct.unpack_from(">H", self.data, p)[0]  # skip instructions
        points = ends[-1] + 1 if n else 0
        flags = []
        while len(flags) < points:
            flag = self.data[p]
            p += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[p]
                p += 1
            flags.extend([flag] * repeat)
        xs, p = self._coords(flags, p, 2, 16)
        ys, p = self._coords(flags, p, 4, 32)
        result, first = [], 0
        for end in ends:
            result.append([(xs[i], ys[i], flags[i] & 1) for i in range(first, end + 1)])
            first = end + 1
        return result

    def _coords(self, flags, p, short_bit, same_bit):
        values, v = [], 0
        for flag in flags:
            if flag & short_bit:
                d = self.data[p]
                p += 1
                v += d if flag & same_bit else -d
            elif not flag & same_bit:
                v += struct.unpack_from(">h", self.data, p)[0]
                p += 2
            values.append(v)
        return values, p

    def _composite(self, offset):
        p, result = offset + 10, []
        while True:
            flags, index = struct.unpack_from(">HH", self.data, p)
            p += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", self.data, p)
                p += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, p)
                p += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack_from(">h", self.data, p)[0] / 16384
                p += 2
            elif flags & 0x40:
                a, d = (v / 16384 for v in struct.unpack_from(">hh", self.data, p))
                p += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384 for v in struct.unpack_from(">hhhh", self.data, p))
                p += 8
            for contour in self.contours(index):
                result.append([(a * x + c * y + dx, b * x + d * y + dy, on)
                               for x, y, on in contour])
            if not flags & 0x20:
                return result

    def advance(self, index):
        hhea, hmtx = self.tables["hhea"][0], self.tables["hmtx"][0]
        metrics = struct.unpack_from(">H", self.data, hhea + 34)[0]
        return struct.unpack_from(">H", self.data, hmtx + 4 * min(index, metrics - 1))[0]


def flatten(contour, steps=6):
    """A TrueType contour (quadratic B-splines) as a polygon."""
    n = len(contour)
    start = next((i for i in range(n) if contour[i][2]), None)
    if start is None:  # all off-curve: begin at an implied midpoint
        (x0, y0, _), (x1, y1, _) = contour[0], contour[1]
        contour = [((x0 + x1) / 2, (y0 + y1) / 2, 1)] + contour[1:] + contour[:1]
        start, n = 0, len(contour)
    pts = contour[start:] + contour[:start]
    poly, prev, ctrl = [pts[0][:2]], pts[0][:2], None
    for x, y, on in pts[1:] + pts[:1]:
        if on:
            if ctrl is None:
                poly.append((x, y))
            else:
                poly.extend(quad(prev, ctrl, (x, y), steps))
            prev, ctrl = (x, y), None
        elif ctrl is None:
            ctrl = (x, y)
        else:
            mid = ((ctrl[0] + x) / 2, (ctrl[1] + y) / 2)
            poly.extend(quad(prev, ctrl, mid, steps))
            prev, ctrl = mid, (x, y)
    return poly


def quad(p0, p1, p2, steps):
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                    u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return out


def text_polygons(face, text, px, centre_x, baseline):
    """Polygons of a line of text centred on centre_x, in pixel coordinates."""
    scale = px / face.units_per_em
    indexes = [face.glyph_index(ch) for ch in text]
    width = sum(face.advance(i) for i in indexes) * scale
    pen, polys = centre_x - width / 2, []
    for index in indexes:
        for contour in face.contours(index):
            polys.append([(pen + x * scale, baseline - y * scale) for x, y in flatten(contour)])
        pen += face.advance(index) * scale
    return polys


# ---- Canvas -------------------------------------------------------------

class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, polygons, colour):
        """Fills polygons (non-zero winding) with anti-aliased edges."""
        coverage = {}
        edges = [(a, b) for poly in polygons for a, b in zip(poly, poly[1:] + poly[:1])
                 if a[1] != b[1]]
        if not edges:
            return
        top = max(0, int(min(min(a[1], b[1]) for a, b in edges)))
        bottom = min(self.height, int(max(max(a[1], b[1]) for a, b in edges)) + 1)
        for sub_y in range(top * SUBSAMPLES, bottom * SUBSAMPLES):
            y = (sub_y + 0.5) / SUBSAMPLES
            self._fill_row(edges, y, sub_y // SUBSAMPLES, coverage)
        for (x, row), count in coverage.items():
            self.blend(x, row, colour, min(1.0, count / SUBSAMPLES ** 2))

    def _fill_row(self, edges, y, row, coverage):
        crossings = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
        crossings.sort()
        winding = 0
        for (xa, wa), (xb, _) in zip(crossings, crossings[1:]):
            winding += wa
            if winding == 0:
                continue
            first = max(0, math.ceil(xa * SUBSAMPLES - 0.5))
            last = min(self.width * SUBSAMPLES, math.ceil(xb * SUBSAMPLES - 0.5))
            for sub_x in range(first, last):
                key = (sub_x // SUBSAMPLES, row)
                coverage[key] = coverage.get(key, 0) + 1

    def blend(self, x, y, colour, alpha):
        old = self.pixels[y][x]
        self.pixels[y][x] = tuple(round(o + (c - o) * alpha) for o, c in zip(old, colour))

    def rect(self, x0, y0, x1, y1, colour):
        self.fill([[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]], colour)

    def frame(self, x0, y0, x1, y1, colour, fill_colour):
        self.rect(x0, y0, x1, y1, colour)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill_colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill([[(cx + rx * math.cos(a * math.pi / 24), cy + ry * math.sin(a * math.pi / 24))
                    for a in range(48)]], colour)

    def line(self, x0, y0, x1, y1, width, colour):
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
        self.fill([[(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]],
                  colour)

    def polygon(self, points, colour):
        self.fill([points], colour)


# ---- The seven pictures (each in its 54 x 55 button, offset ox) ----------

def draw_open(c, ox):
    c.polygon([(ox + 12, 10), (ox + 22, 10), (ox + 25, 13), (ox + 42, 13), (ox + 42, 34),
               (ox + 12, 34)], (150, 110, 20))
    c.polygon([(ox + 17, 19), (ox + 47, 19), (ox + 41, 34), (ox + 11, 34)], (240, 196, 60))


def draw_save(c, ox):
    c.rect(ox + 14, 6, ox + 40, 34, (30, 60, 150))
    c.rect(ox + 19, 6, ox + 35, 15, (190, 195, 205))
    c.rect(ox + 30, 8, ox + 33, 14, (30, 60, 150))
    c.rect(ox + 18, 21, ox + 36, 34, WHITE)
    for y in (25, 29):
        c.rect(ox + 20, y, ox + 34, y + 1, (120, 120, 120))


def draw_note(c, ox):
    c.frame(ox + 13, 5, ox + 37, 35, BLACK, WHITE)
    for y in (11, 16, 21, 26):
        c.rect(ox + 17, y, ox + 33, y + 1, (70, 90, 160))
    c.line(ox + 44, 12, ox + 28, 32, 5, (230, 170, 30))
    c.polygon([(ox + 26.5, 30.5), (ox + 30, 33.5), (ox + 25, 36)], BLACK)


def draw_output(c, ox):
    c.frame(ox + 9, 5, ox + 31, 35, BLACK, WHITE)
    for i, y in enumerate((10, 15, 20, 25, 30)):
        c.rect(ox + 13, y, ox + 27 - 4 * (i % 2), y + 2, (40, 40, 40))
    c.rect(ox + 28, 17, ox + 38, 23, (20, 140, 40))
    c.polygon([(ox + 38, 12), (ox + 47, 20), (ox + 38, 28)], (20, 140, 40))


def draw_wizard(c, ox):
    c.line(ox + 14, 34, ox + 32, 16, 4, (40, 30, 20))
    c.line(ox + 29, 19, ox + 32, 16, 4, WHITE)
    star = [(ox + 36 + (10 if i % 2 == 0 else 4) * math.sin(i * math.pi / 5),
             13 - (10 if i % 2 == 0 else 4) * math.cos(i * math.pi / 5)) for i in range(10)]
    c.polygon(star, (250, 200, 0))


def draw_about(c, ox):
    c.ellipse(ox + 27, 20, 14, 14, (30, 90, 190))
    c.ellipse(ox + 27, 12, 2.5, 2.5, WHITE)
    c.rect(ox + 25, 17, ox + 29, 30, WHITE)


def draw_exit(c, ox):
    c.frame(ox + 10, 5, ox + 30, 35, (80, 50, 20), (160, 100, 50))
    c.ellipse(ox + 26, 21, 1.5, 1.5, (250, 220, 80))
    c.rect(ox + 30, 17, ox + 40, 23, (200, 40, 30))
    c.polygon([(ox + 40, 12), (ox + 48, 20), (ox + 40, 28)], (200, 40, 30))


PICTURES = [draw_open, draw_save, draw_note, draw_output, draw_wizard, draw_about, draw_exit]


def bmp_24bit(canvas):
    stride = (canvas.width * 3 + 3) & ~3
    bits = bytearray()
    for row in reversed(canvas.pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        bits += line + b"\0" * (stride - len(line))
    offset = 14 + 40
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(bits),
                       3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + bytes(bits)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res", "toolbar", "toolbar141.bmp")
    faces = sys.argv[2:3] or [p for p in FACES if os.path.exists(p)]
    if not faces:
        sys.exit("make-toolbar-strip: no Chinese TrueType face found; install fonts-wqy-zenhei")
    face = Face(faces[0])
    canvas = Canvas(STRIP_W, BUTTON_H, GREY)
    for i, (draw, caption) in enumerate(zip(PICTURES, CAPTIONS)):
        ox = i * BUTTON_W
        draw(canvas, ox)
        canvas.fill(text_polygons(face, caption, CAPTION_PX, ox + BUTTON_W / 2, CAPTION_BASELINE),
                    BLACK)
    if canvas.pixels[-1][0] != GREY:
        sys.exit("make-toolbar-strip: the bottom-left pixel must stay the transparent grey")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(bmp_24bit(canvas))


if __name__ == "__main__":
    main()

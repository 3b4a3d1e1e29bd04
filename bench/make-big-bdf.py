#!/usr/bin/env python3
"""Writes a large BDF font for memory measurements: every code point of the
CJK Unified Ideographs blocks (U+3400-4DBF and U+4E00-9FFF) as a glyph of
SIZE x SIZE pixels (default 128, about 120 MB), each with a pattern of its
own so no two glyphs are alike.

    python3 bench/make-big-bdf.py /tmp/big.bdf [SIZE]
"""
import sys

RANGES = (range(0x3400, 0x4DC0), range(0x4E00, 0xA000))


def glyph(code, size):
    row_bytes = (size + 7) // 8
    lines = [f"STARTCHAR uni{code:04X}", f"ENCODING {code}", "SWIDTH 1000 0", f"DWIDTH {size} 0",
             f"BBX {size} {size} 0 {-(size // 8)}", "BITMAP"]
    for y in range(size):
        bits = (code * 2654435761 + y * 40503) & ((1 << (8 * row_bytes)) - 1)
        lines.append(f"{bits:0{2 * row_bytes}X}")
    lines.append("ENDCHAR")
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 128
    count = sum(len(r) for r in RANGES)
    descent = size // 8
    with open(out, "w", encoding="ascii") as f:
        f.write("STARTFONT 2.1\n"
                f"FONT -Zell-Zell Big-Medium-R-Normal--{size}-{size * 10}-75-75-C-{size * 10}-ISO10646-1\n"
                f"SIZE {size} 75 75\nFONTBOUNDINGBOX {size} {size} 0 {-descent}\n"
                "STARTPROPERTIES 6\nFAMILY_NAME \"Zell Big\"\n"
                f"PIXEL_SIZE {size}\nFONT_ASCENT {size - descent}\nFONT_DESCENT {descent}\n"
                "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
                f"CHARS {count}\n")
        for r in RANGES:
            for code in r:
                f.write(glyph(code, size))
        f.write("ENDFONT\n")


if __name__ == "__main__":
    main()

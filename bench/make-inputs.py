#!/usr/bin/env python3
"""Writes the benchmark inputs as GBK text, each character once, one lead
byte a line: gb2312.txt with the 7,445 GB2312 characters and gbk.txt with the
21,886 characters GBK assigns."""
import os
import sys

# GBK characters that code page 936 maps to the private use area, so no codec
# decodes them: two pinyin letters, thirteen ideographic description marks
# and the eighty components and hanzi at FE50-FEA0.
GBK_IN_PRIVATE_USE = {0xA8BC, 0xA8BF, *range(0xA989, 0xA996), *(c for c in range(0xFE50, 0xFEA1) if c != 0xFE7F)}


def decodes(codec):
    def test(pair):
        try:
            pair.decode(codec)
        except UnicodeDecodeError:
            return False
        return True
    return test


def codes(leads, trails, wanted):
    out = bytearray()
    for lead in leads:
        for trail in trails:
            pair = bytes([lead, trail])
            if wanted(pair):
                out += pair
        out += b"\r\n"
    return bytes(out)


def count(data):
    return len(data.replace(b"\r\n", b"")) // 2


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    gb2312 = codes(range(0xA1, 0xF8), range(0xA1, 0xFF), decodes("gb2312"))
    in_gbk = decodes("gbk")
    gbk = codes(range(0x81, 0xFF), [t for t in range(0x40, 0xFF) if t != 0x7F],
                lambda pair: in_gbk(pair) or int.from_bytes(pair, "big") in GBK_IN_PRIVATE_USE)
    for name, data, expected in (("gb2312.txt", gb2312, 7445), ("gbk.txt", gbk, 21886)):
        if count(data) != expected:
            sys.exit(f"{name}: {count(data)} characters, expected {expected}")
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

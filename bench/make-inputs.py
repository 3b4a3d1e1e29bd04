#!/usr/bin/env python3
"""Writes the benchmark inputs: every GB2312 character (rows A1-F7, cells
A1-FE, the assigned codes) and every GBK character, each once, as GBK text."""
import os
import sys


def codes(leads, trails, codec):
    out = bytearray()
    for lead in leads:
        for trail in trails:
            pair = bytes([lead, trail])
            try:
                pair.decode(codec)
            except UnicodeDecodeError:
                continue
            out += pair
        out += b"\r\n"
    return bytes(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    gb2312 = codes(range(0xA1, 0xF8), range(0xA1, 0xFF), "gb2312")
    gbk = codes(range(0x81, 0xFF), [t for t in range(0x40, 0xFF) if t != 0x7F], "gbk")
    for name, data in (("gb2312.txt", gb2312), ("gbk.txt", gbk)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

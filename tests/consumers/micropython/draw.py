# Draws UTF-8 text with writer.py's Writer in a font module, on a frame
# buffer of a byte a dot: "draw.py MODULE TEXTFILE". Prints the font's
# height and baseline, then the buffer's rows of 0 and 1.
import importlib
import sys

import framebuf
from writer import Writer

font = importlib.import_module(sys.argv[1])
with open(sys.argv[2], encoding="utf-8") as f:
    text = f.read()
width = sum(font.get_ch(c)[2] for c in text) + font.max_width() + 1
height = font.height() + 1
device = framebuf.FrameBuffer(bytearray(width * height), width, height, framebuf.GS8)
writer = Writer(device, font, verbose=False)
Writer.set_textpos(device, 0, 0)
writer.printstring(text)
print(font.height(), font.baseline())
for y in range(height):
    print("".join("1" if device.pixel(x, y) else "0" for x in range(width)))

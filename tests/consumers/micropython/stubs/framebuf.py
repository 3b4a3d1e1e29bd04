# The part of MicroPython's framebuf that writer.py uses, under CPython:
# frame buffers of one bit a dot in rows (MONO_HLSB, MONO_HMSB) or bands
# of eight rows (MONO_VLSB), or of a byte a dot (GS8).
MONO_VLSB = 0
MONO_HLSB = 3
MONO_HMSB = 4
GS8 = 6


class FrameBuffer:
    def __init__(self, buf, width, height, mode):
        self.buf = buf
        self.width = width
        self.height = height
        self.mode = mode

    def _bit(self, x, y):
        if self.mode == MONO_VLSB:
            return (y // 8) * self.width + x, 1 << (y % 8)
        stride = (self.width + 7) // 8
        shift = 7 - x % 8 if self.mode == MONO_HLSB else x % 8
        return y * stride + x // 8, 1 << shift

    def pixel(self, x, y, c=None):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        if self.mode == GS8:
            if c is None:
                return self.buf[y * self.width + x]
            self.buf[y * self.width + x] = c & 0xFF
            return None
        i, mask = self._bit(x, y)
        if c is None:
            return 1 if self.buf[i] & mask else 0
        self.buf[i] = self.buf[i] | mask if c else self.buf[i] & ~mask
        return None

    def fill_rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.pixel(i, j, c)

    def fill(self, c):
        self.fill_rect(0, 0, self.width, self.height, c)

    def blit(self, fb, x, y, key=-1, palette=None):
        for j in range(fb.height):
            for i in range(fb.width):
                c = fb.pixel(i, j)
                if palette is not None:
                    c = palette.pixel(c, 0)
                if c != key:
                    self.pixel(x + i, y + j, c)

    def scroll(self, dx, dy):
        raise NotImplementedError("the tests draw one line")

/*
 * MIT License
 *
 * Copyright (c) 2026 The Zell developers
 *
 * Permission is hereby granted, free of charge, to any person obtaining a copy
 * of this software and associated documentation files (the "Software"), to deal
 * in the Software without restriction, including without limitation the rights
 * to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
 * copies of the Software, and to permit persons to whom the Software is
 * furnished to do so, subject to the following conditions:
 *
 * The above copyright notice and this permission notice shall be included in all
 * copies or substantial portions of the Software.
 *
 * THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
 * IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
 * FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
 * AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
 * LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
 * OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
 * SOFTWARE.
 */

#include "zell_font.h"

/* Bytes a bitmap is read in: the stack a decode takes beyond its locals. */
#ifndef ZELL_FONT_CHUNK
#define ZELL_FONT_CHUNK 32
#endif

#define HEADER_SIZE 32u
#define ENTRY_SIZE 18u
#define BITMAP_RLE 0x80000000u

/* A font fits in 64 bytes of RAM wherever it is built. */
typedef char zell_font_fits_64_bytes[sizeof(zell_font_t) <= 64 ? 1 : -1];

static uint32_t le16(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}
static uint32_t le32(const uint8_t* p)
{
    return le16(p) | le16(p + 2) << 16;
}

/* Reads within the image only. */
static int read_at(const zell_font_t* f, uint32_t offset, void* buf, uint32_t len)
{
    if (offset > f->size || len > f->size - offset)
        return ZELL_FONT_ERR_IMAGE;
    return f->read(f->ctx, f->base + offset, buf, len) == 0 ? ZELL_FONT_OK : ZELL_FONT_ERR_READ;
}

int zell_font_open(zell_font_t* f, zell_font_read_fn read, void* ctx, uint32_t base, uint32_t size)
{
    uint8_t h[HEADER_SIZE];
    uint32_t image;
    int err;
    /* A font that did not open finds nothing and reads nothing. */
    f->count = 0;
    f->size = 0;
    if (size < HEADER_SIZE || size > UINT32_MAX - base)
        return ZELL_FONT_ERR_IMAGE;
    f->read = read;
    f->ctx = ctx;
    f->base = base;
    f->size = size;
    err = read_at(f, 0, h, HEADER_SIZE);
    if (err) {
        f->size = 0;
        return err;
    }
    image = le32(h + 28);
    f->count = le32(h + 8);
    f->table = le32(h + 24);
    f->bpp = h[6];
    if (h[0] != 'Z' || h[1] != 'F' || h[2] != 'N' || h[3] != 'T' || h[4] != 1 ||
        (f->bpp != 1 && f->bpp != 2 && f->bpp != 4 && f->bpp != 8) || image > size || f->table < HEADER_SIZE ||
        f->table > image || f->count > (image - f->table) / ENTRY_SIZE) {
        f->size = 0;
        f->count = 0;
        return ZELL_FONT_ERR_IMAGE;
    }
    f->size = image;
    f->flags = h[5];
    f->line_height = (uint16_t)le16(h + 12);
    f->base_line = (uint16_t)le16(h + 14);
    f->ascent = (int16_t)le16(h + 16);
    f->descent = (int16_t)le16(h + 18);
    f->max_w = (uint16_t)le16(h + 20);
    f->max_h = (uint16_t)le16(h + 22);
    return ZELL_FONT_OK;
}

int zell_font_glyph(const zell_font_t* f, uint32_t cp, zell_glyph_t* g)
{
    uint32_t lo = 0, hi = f->count;
    uint8_t e[ENTRY_SIZE];
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        uint32_t at;
        const int err = read_at(f, f->table + mid * ENTRY_SIZE, e, ENTRY_SIZE);
        if (err)
            return err;
        at = le32(e);
        if (at < cp) {
            lo = mid + 1;
        } else if (at > cp) {
            hi = mid;
        } else {
            g->cp = cp;
            g->bitmap = le32(e + 4);
            g->box_w = (uint16_t)le16(e + 8);
            g->box_h = (uint16_t)le16(e + 10);
            g->ofs_x = (int16_t)le16(e + 12);
            g->ofs_y = (int16_t)le16(e + 14);
            g->adv_w = (uint16_t)le16(e + 16);
            return (g->bitmap & ~BITMAP_RLE) > f->size ? ZELL_FONT_ERR_IMAGE : 1;
        }
    }
    return 0;
}

/* The bytes of a bitmap, read a chunk at a time up to end. */
typedef struct {
    const zell_font_t* f;
    uint32_t pos, end;
    uint8_t n, i;
    uint8_t buf[ZELL_FONT_CHUNK];
} byte_stream;

/* The next byte, or <0 past end or on a failed read. */
static int next_byte(byte_stream* s)
{
    if (s->i == s->n) {
        const uint32_t left = s->end - s->pos;
        int err;
        if (left == 0)
            return ZELL_FONT_ERR_IMAGE;
        s->n = (uint8_t)(left < ZELL_FONT_CHUNK ? left : ZELL_FONT_CHUNK);
        s->i = 0;
        err = read_at(s->f, s->pos, s->buf, s->n);
        if (err)
            return err;
        s->pos += s->n;
    }
    return s->buf[s->i++];
}

/* Where the dots of a decode go. */
typedef struct {
    void (*put)(void* ctx, int col, int row, uint8_t opa);
    void* ctx;
} dot_sink;

/* The opacity of a level is the level times this. */
static const uint8_t opa_scale[9] = {0, 255, 85, 0, 17, 0, 0, 0, 1};

/* n dots of bpp bits each, the first in the high bits, from the stream;
   carry holds the bits of a byte not yet used when a run continues. */
static int put_levels(byte_stream* s, uint8_t bpp, uint32_t n, int col, int row, const dot_sink* sink, int* bits_left,
                      int* byte)
{
    const uint8_t mask = (uint8_t)((1u << bpp) - 1);
    uint32_t k;
    for (k = 0; k < n; ++k) {
        if (*bits_left == 0) {
            *byte = next_byte(s);
            if (*byte < 0)
                return *byte;
            *bits_left = 8;
        }
        *bits_left -= bpp;
        sink->put(sink->ctx, col + (int)k, row, (uint8_t)(((unsigned)*byte >> *bits_left & mask) * opa_scale[bpp]));
    }
    return ZELL_FONT_OK;
}

static int decode_plain(byte_stream* s, const zell_glyph_t* g, uint8_t bpp, const dot_sink* sink)
{
    int bits_left = 0, byte = 0, err;
    uint32_t row;
    for (row = 0; row < g->box_h; ++row) {
        err = put_levels(s, bpp, g->box_w, 0, (int)row, sink, &bits_left, &byte);
        if (err)
            return err;
    }
    return ZELL_FONT_OK;
}

/* Each row's codes cover exactly its width: a run byte below 0x80, or a
   literal byte and its levels padded to a whole byte. */
static int decode_rle(byte_stream* s, const zell_glyph_t* g, uint8_t bpp, const dot_sink* sink)
{
    const uint8_t top = (uint8_t)(((1u << bpp) - 1) * opa_scale[bpp]);
    uint32_t row;
    for (row = 0; row < g->box_h; ++row) {
        uint32_t col = 0;
        while (col < g->box_w) {
            const int c = next_byte(s);
            uint32_t n, k;
            if (c < 0)
                return c;
            n = (uint32_t)(c & (c & 0x80 ? 0x7F : 0x3F)) + 1;
            if (n > g->box_w - col)
                return ZELL_FONT_ERR_IMAGE;
            if (c & 0x80) {
                int bits_left = 0, byte = 0;
                const int err = put_levels(s, bpp, n, (int)col, (int)row, sink, &bits_left, &byte);
                if (err)
                    return err;
            } else {
                for (k = 0; k < n; ++k)
                    sink->put(sink->ctx, (int)(col + k), (int)row, c & 0x40 ? top : 0);
            }
            col += n;
        }
    }
    return ZELL_FONT_OK;
}

static int decode(const zell_font_t* f, const zell_glyph_t* g, const dot_sink* sink)
{
    const uint32_t at = g->bitmap & ~BITMAP_RLE, dots = (uint32_t)g->box_w * g->box_h;
    byte_stream s;
    s.f = f;
    s.pos = at;
    s.n = s.i = 0;
    if (at > f->size)
        return ZELL_FONT_ERR_IMAGE;
    if (g->bitmap & BITMAP_RLE) {
        s.end = f->size;
        return decode_rle(&s, g, f->bpp, sink);
    }
    /* dots * bpp / 8 rounded up, without passing 32 bits */
    s.end = dots / 8 * f->bpp + (dots % 8 * f->bpp + 7) / 8;
    if (s.end > f->size - at)
        return ZELL_FONT_ERR_IMAGE;
    s.end += at;
    return decode_plain(&s, g, f->bpp, sink);
}

typedef struct {
    uint8_t* a8;
    uint16_t w;
} a8_target;

static void put_a8(void* ctx, int col, int row, uint8_t opa)
{
    const a8_target* t = (const a8_target*)ctx;
    t->a8[(uint32_t)row * t->w + (uint32_t)col] = opa;
}

int zell_font_bitmap(const zell_font_t* f, const zell_glyph_t* g, uint8_t* a8, uint32_t len)
{
    a8_target t;
    dot_sink sink;
    if ((uint32_t)g->box_w * g->box_h > len)
        return ZELL_FONT_ERR_BUFFER;
    t.a8 = a8;
    t.w = g->box_w;
    sink.put = put_a8;
    sink.ctx = &t;
    return decode(f, g, &sink);
}

typedef struct {
    void (*pixel)(void* ctx, int x, int y, uint8_t opa);
    void* ctx;
    int left, top;
} pen_target;

static void put_pixel(void* ctx, int col, int row, uint8_t opa)
{
    const pen_target* t = (const pen_target*)ctx;
    if (opa)
        t->pixel(t->ctx, t->left + col, t->top + row, opa);
}

/* The code point at *s, moving *s past it; U+FFFD for a malformed byte. */
static uint32_t next_code_point(const char** s)
{
    const uint8_t* p = (const uint8_t*)*s;
    uint32_t cp = p[0], n = 0, k;
    if (cp >= 0xF0 && cp < 0xF5)
        n = 3, cp &= 0x07;
    else if (cp >= 0xE0)
        n = 2, cp &= 0x0F;
    else if (cp >= 0xC2 && cp < 0xE0)
        n = 1, cp &= 0x1F;
    else if (cp >= 0x80)
        n = 0, cp = 0xFFFD;
    for (k = 1; k <= n; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
            *s += 1;
            return 0xFFFD;
        }
        cp = cp << 6 | (p[k] & 0x3F);
    }
    *s += 1 + n;
    return cp;
}

int zell_font_draw_utf8(const zell_font_t* f, const char* utf8, int x, int baseline_y,
                        void (*pixel)(void* ctx, int x, int y, uint8_t opa), void* ctx)
{
    const int start = x;
    pen_target t;
    dot_sink sink;
    t.pixel = pixel;
    t.ctx = ctx;
    sink.put = put_pixel;
    sink.ctx = &t;
    while (*utf8) {
        zell_glyph_t g;
        const int found = zell_font_glyph(f, next_code_point(&utf8), &g);
        int err;
        if (found < 0)
            return found;
        if (found == 0)
            continue;
        t.left = x + g.ofs_x;
        t.top = baseline_y - g.ofs_y - g.box_h;
        err = decode(f, &g, &sink);
        if (err)
            return err;
        x += g.adv_w;
    }
    return x - start;
}

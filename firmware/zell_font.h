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

/* Reads a font image written by `zell-cli --format flash` where it lies (SPI
   flash, or an array in the MCU's own flash) through a read function: no
   allocation, one glyph at a time, never outside [base, base + size). */
#ifndef ZELL_FONT_H
#define ZELL_FONT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Copies len bytes at offset into buf; returns 0 when it did. */
typedef int (*zell_font_read_fn)(void* ctx, uint32_t offset, void* buf, uint32_t len);

/* What zell_font_open found; the fields are read-only. */
typedef struct zell_font {
    zell_font_read_fn read;
    void* ctx;
    uint32_t base;  /* where the image starts */
    uint32_t size;  /* the image's bytes, as its header states them */
    uint32_t count; /* glyphs */
    uint32_t table; /* the glyph table's offset in the image */
    uint16_t line_height;
    uint16_t base_line;    /* rows of the line below the baseline */
    int16_t ascent;        /* highest ink above the baseline */
    int16_t descent;       /* lowest ink, negative below the baseline */
    uint16_t max_w, max_h; /* the largest box */
    uint8_t bpp;
    uint8_t flags;
} zell_font_t;

/* One glyph: ofs_x is the box's left from the pen, ofs_y its bottom above
   the baseline; bitmap is the stored word (offset, top bit for runs). */
typedef struct zell_glyph {
    uint32_t cp;
    uint16_t box_w, box_h;
    int16_t ofs_x, ofs_y;
    uint16_t adv_w;
    uint32_t bitmap;
} zell_glyph_t;

#define ZELL_FONT_OK 0
#define ZELL_FONT_ERR_READ (-1)   /* the read function failed */
#define ZELL_FONT_ERR_IMAGE (-2)  /* not an image, or a damaged one */
#define ZELL_FONT_ERR_BUFFER (-3) /* the caller's buffer is too small */

/* Checks the header of the image at [base, base + size); 0 when it opens. */
int zell_font_open(zell_font_t* f, zell_font_read_fn read, void* ctx, uint32_t base, uint32_t size);
/* Finds cp: 1 found (g filled), 0 absent, <0 error. It reads at most
   floor(log2(count)) + 1 entries. */
int zell_font_glyph(const zell_font_t* f, uint32_t cp, zell_glyph_t* g);
/* The glyph's box_w * box_h opacities 0-255, rows top down; 0 or <0. */
int zell_font_bitmap(const zell_font_t* f, const zell_glyph_t* g, uint8_t* a8, uint32_t len);
/* Draws the UTF-8 string with its pen starting at x on baseline_y, calling
   pixel for each dot with ink; characters the font lacks are skipped.
   Returns the width drawn, or <0 on an error. */
int zell_font_draw_utf8(const zell_font_t* f, const char* utf8, int x, int baseline_y,
                        void (*pixel)(void* ctx, int x, int y, uint8_t opa), void* ctx);

#ifdef __cplusplus
}
#endif

#endif

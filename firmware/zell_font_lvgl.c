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

#include "zell_font_lvgl.h"

/* LVGL 9.2 took the letter out of get_glyph_bitmap's arguments. */
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR >= 2)

static bool get_glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter, uint32_t next)
{
    zell_glyph_t g;
    (void)next;
    if (zell_font_glyph((const zell_font_t*)font->dsc, letter, &g) != 1)
        return false;
    dsc->adv_w = g.adv_w;
    dsc->box_w = g.box_w;
    dsc->box_h = g.box_h;
    dsc->ofs_x = g.ofs_x;
    dsc->ofs_y = g.ofs_y;
    dsc->stride = 0;
    dsc->format = (lv_font_glyph_format_t)((const zell_font_t*)font->dsc)->bpp;
    dsc->is_placeholder = 0;
    dsc->gid.index = g.bitmap;
    return true;
}

/* The opacities go to LVGL's A8 buffer, rows box_w apart, then spread to
   its stride from the last row up. */
static const void* get_glyph_bitmap(lv_font_glyph_dsc_t* dsc, lv_draw_buf_t* buf)
{
    const zell_font_t* f = (const zell_font_t*)dsc->resolved_font->dsc;
    const uint32_t stride = buf->header.stride;
    zell_glyph_t g;
    uint32_t row;
    if (dsc->box_w == 0 || dsc->box_h == 0 || stride < dsc->box_w || dsc->req_raw_bitmap)
        return NULL;
    g.cp = 0;
    g.box_w = dsc->box_w;
    g.box_h = dsc->box_h;
    g.ofs_x = dsc->ofs_x;
    g.ofs_y = dsc->ofs_y;
    g.adv_w = dsc->adv_w;
    g.bitmap = dsc->gid.index;
    if (zell_font_bitmap(f, &g, buf->data, buf->data_size) != 0)
        return NULL;
    for (row = g.box_h - 1u; row > 0 && stride != g.box_w; --row)
        lv_memmove(buf->data + row * stride, buf->data + row * g.box_w, g.box_w);
    lv_draw_buf_flush_cache(buf, NULL);
    return buf;
}

#elif LVGL_VERSION_MAJOR == 8

#ifndef ZELL_FONT_LVGL_MAX_DOTS
#define ZELL_FONT_LVGL_MAX_DOTS (64 * 64)
#endif

static bool get_glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter, uint32_t next)
{
    zell_glyph_t g;
    (void)next;
    if (zell_font_glyph((const zell_font_t*)font->dsc, letter, &g) != 1)
        return false;
    dsc->adv_w = g.adv_w;
    dsc->box_w = g.box_w;
    dsc->box_h = g.box_h;
    dsc->ofs_x = g.ofs_x;
    dsc->ofs_y = g.ofs_y;
    dsc->bpp = 8;
    dsc->is_placeholder = 0;
    return true;
}

/* LVGL 8 draws the bitmap it is given, here one glyph's opacities. */
static const uint8_t* get_glyph_bitmap(const lv_font_t* font, uint32_t letter)
{
    static uint8_t a8[ZELL_FONT_LVGL_MAX_DOTS];
    const zell_font_t* f = (const zell_font_t*)font->dsc;
    zell_glyph_t g;
    if (zell_font_glyph(f, letter, &g) != 1 || zell_font_bitmap(f, &g, a8, sizeof a8) != 0)
        return NULL;
    return a8;
}

#else
#error "zell_font_lvgl.c is written for LVGL 8 and for LVGL 9.2 or later"
#endif

int zell_font_lvgl(lv_font_t* out, zell_font_t* f)
{
    if (f->size == 0)
        return ZELL_FONT_ERR_IMAGE;
    lv_memset(out, 0, sizeof *out);
    out->dsc = f;
    out->get_glyph_dsc = get_glyph_dsc;
    out->get_glyph_bitmap = get_glyph_bitmap;
    out->line_height = f->line_height;
    out->base_line = f->base_line;
    return ZELL_FONT_OK;
}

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

/* An LVGL font drawn from a zell_font_t: LVGL asks for one glyph at a time
   and each is read from the image then, so only that glyph is in RAM. */
#ifndef ZELL_FONT_LVGL_H
#define ZELL_FONT_LVGL_H

#include "zell_font.h"

#include <lvgl.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fills out so that LVGL draws with the open font f, which must outlive it;
   0 when done, <0 when f is not open. For LVGL 9.2 and later, and for
   LVGL 8, which is handed each glyph decoded into a buffer of
   ZELL_FONT_LVGL_MAX_DOTS bytes (larger glyphs are skipped). */
int zell_font_lvgl(lv_font_t* out, zell_font_t* f);

#ifdef __cplusplus
}
#endif

#endif

/* Draws TEXT from the font image compiled in (font_image.h, made with
   xxd -i and kept in flash) and prints "zell-font SUM WIDTH": a hash of
   every dot drawn, its place and opacity, and the width drawn. On AVR the
   image is read from program memory and the line goes to UART 0, which
   simavr shows; elsewhere to standard output. */
#include "zell_font.h"

#ifdef __AVR__
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>
#define FONT_SECTION PROGMEM
static void put(char c)
{
    while (!(UCSR0A & (1 << UDRE0))) {
    }
    UDR0 = c;
}
#else
#include <stdio.h>
#include <string.h>
#define FONT_SECTION
#define memcpy_P(d, s, n) memcpy(d, s, n)
static void put(char c)
{
    putchar(c);
}
#endif

/* static const unsigned char FONT_SECTION font_bin[], font_bin_len */
#include "font_image.h"

static int read_image(void* ctx, uint32_t offset, void* buf, uint32_t len)
{
    (void)ctx;
    memcpy_P(buf, font_bin + offset, len);
    return 0;
}

static uint32_t sum = 2166136261u;

static void pixel(void* ctx, int x, int y, uint8_t opa)
{
    (void)ctx;
    sum = (sum ^ ((uint32_t)x * 977u + (uint32_t)y * 131u + opa)) * 16777619u;
}

static void put_dec(uint32_t v)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        put(digits[--n]);
}

int main(void)
{
    zell_font_t f;
    const char* s;
    int width = -100;
#ifdef __AVR__
    UCSR0B = 1 << TXEN0;
#endif
    if (zell_font_open(&f, read_image, 0, 0, font_bin_len) == 0)
        width = zell_font_draw_utf8(&f, TEXT, 0, 20, pixel, 0);
    for (s = "zell-font "; *s; ++s)
        put(*s);
    put_dec(sum);
    put(' ');
    put_dec((uint32_t)(width + 100));
    put('\n');
#ifdef __AVR__
    while (!(UCSR0A & (1 << TXC0))) {
    }
    cli();
    sleep_mode();
#endif
    return 0;
}

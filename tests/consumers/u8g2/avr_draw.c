/* Draws TEXT with the font `font`, compiled as a file of its own, into a
   full page buffer and prints "zell-dots LIT WIDTH": the dots lit in the
   buffer and the width u8g2_DrawUTF8 reports. On AVR it prints on UART 0,
   which simavr shows, and sleeps; elsewhere on standard output. */
#include "u8g2.h"

extern const uint8_t font[];

#ifdef __AVR__
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
static void put(char c)
{
  while (!(UCSR0A & (1 << UDRE0))) {
  }
  UDR0 = c;
}
#else
#include <stdio.h>
static void put(char c) { putchar(c); }
#endif

static void put_dec(unsigned v)
{
  char digits[6];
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
  static u8g2_t u8g2;
  const char *s;
  const uint8_t *buffer;
  unsigned lit = 0, i, width;
#ifdef __AVR__
  UCSR0B = 1 << TXEN0;
#endif
  u8g2_Setup_ssd1306_128x64_noname_f(&u8g2, U8G2_R0, u8x8_byte_empty, u8x8_dummy_cb);
  u8g2_ClearBuffer(&u8g2);
  u8g2_SetFont(&u8g2, font);
  width = u8g2_DrawUTF8(&u8g2, 0, 30, TEXT);
  buffer = u8g2_GetBufferPtr(&u8g2);
  for (i = 0; i < 8u * u8g2_GetBufferTileWidth(&u8g2) * u8g2_GetBufferTileHeight(&u8g2); i++)
    lit += (unsigned)__builtin_popcount(buffer[i]);
  for (s = "zell-dots "; *s; ++s)
    put(*s);
  put_dec(lit);
  put(' ');
  put_dec(width);
  put('\n');
#ifdef __AVR__
  while (!(UCSR0A & (1 << TXC0))) {
  }
  cli();
  sleep_mode();
#endif
  return 0;
}

/* Draws with a u8g2 font into u8g2's in-memory bitmap display and prints
   what it drew.

   draw WIDTH HEIGHT X Y TEXT [CODE...]

   Prints the font's reference ascent and descent and its box, then for each
   code (hex) whether u8g2 finds the glyph, its advance and the display after
   u8g2_DrawGlyph at (X, Y), then the display after u8g2_DrawUTF8 of TEXT at
   (X, Y) with the advance it reports. Rows of '.' and '#'. */
#include "u8g2.h"

#include FONT_FILE

#include <stdio.h>
#include <stdlib.h>

static void PrintDisplay(u8g2_t *u8g2, unsigned width, unsigned height)
{
  unsigned x, y;
  u8g2_SendBuffer(u8g2);
  for (y = 0; y < height; y++) {
    for (x = 0; x < width; x++)
      putchar(u8x8_GetBitmapPixel(u8g2_GetU8x8(u8g2), x, y) ? '#' : '.');
    putchar('\n');
  }
}

int main(int argc, char **argv)
{
  u8g2_t u8g2;
  unsigned width, height, x, y, code;
  int i;
  if (argc < 6)
    return 2;
  width = (unsigned)atoi(argv[1]);
  height = (unsigned)atoi(argv[2]);
  x = (unsigned)atoi(argv[3]);
  y = (unsigned)atoi(argv[4]);
  u8g2_SetupBitmap(&u8g2, &u8g2_cb_r0, width, height);
  u8x8_InitDisplay(u8g2_GetU8x8(&u8g2));
  u8g2_SetFont(&u8g2, FONT);
  u8g2_SetFontMode(&u8g2, 1);
  u8g2_SetDrawColor(&u8g2, 1);
  u8g2_SetFontPosBaseline(&u8g2);
  printf("font %d %d %d %d\n", u8g2_GetAscent(&u8g2), u8g2_GetDescent(&u8g2), u8g2_GetMaxCharWidth(&u8g2),
         u8g2_GetMaxCharHeight(&u8g2));
  for (i = 6; i < argc; i++) {
    code = (unsigned)strtoul(argv[i], NULL, 16);
    printf("glyph %X %d %d\n", code, u8g2_IsGlyph(&u8g2, (uint16_t)code), u8g2_GetGlyphWidth(&u8g2, (uint16_t)code));
    u8g2_ClearBuffer(&u8g2);
    u8g2_DrawGlyph(&u8g2, (u8g2_uint_t)x, (u8g2_uint_t)y, (uint16_t)code);
    PrintDisplay(&u8g2, width, height);
  }
  u8g2_ClearBuffer(&u8g2);
  printf("text %d\n", u8g2_DrawUTF8(&u8g2, (u8g2_uint_t)x, (u8g2_uint_t)y, argv[5]));
  PrintDisplay(&u8g2, width, height);
  return 0;
}

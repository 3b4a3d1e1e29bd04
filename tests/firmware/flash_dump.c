/* Reads a flash font image from a file through the C reader, as firmware
   would from SPI flash: for each code point of the list (one hex number a
   line) it prints "U+XXXX W H OFSX OFSY ADV LEVELS..." or "U+XXXX absent",
   or the error a call gave. Every read is checked against the image's
   place in the simulated flash; one outside stops the program with 3.
   The last line is "reads MOST TOTAL LOOKUPS": the most reads one lookup
   took, the reads of all lookups and their number. */
#include "zell_font.h"

#include <stdio.h>
#include <stdlib.h>

/* The image sits at this address of the simulated flash. */
#define BASE 0x1000u

typedef struct {
    unsigned char* bytes;
    uint32_t size;
    unsigned reads;
} flash_t;

static int read_flash(void* ctx, uint32_t offset, void* buf, uint32_t len)
{
    flash_t* fl = (flash_t*)ctx;
    uint32_t k;
    if (offset < BASE || offset - BASE > fl->size || len > fl->size - (offset - BASE)) {
        printf("read outside the image: %lu+%lu\n", (unsigned long)offset, (unsigned long)len);
        exit(3);
    }
    for (k = 0; k < len; ++k)
        ((unsigned char*)buf)[k] = fl->bytes[offset - BASE + k];
    ++fl->reads;
    return 0;
}

static unsigned char* slurp(const char* path, uint32_t* size)
{
    FILE* in = fopen(path, "rb");
    unsigned char* bytes;
    long n;
    if (!in || fseek(in, 0, SEEK_END) != 0 || (n = ftell(in)) < 0)
        exit(2);
    rewind(in);
    bytes = (unsigned char*)malloc((size_t)n + 1);
    if (!bytes || fread(bytes, 1, (size_t)n, in) != (size_t)n)
        exit(2);
    fclose(in);
    *size = (uint32_t)n;
    return bytes;
}

static void dump_glyph(const zell_font_t* f, flash_t* fl, unsigned long cp, unsigned* most, unsigned long* total)
{
    zell_glyph_t g;
    static uint8_t a8[1u << 20];
    uint32_t i;
    int found, err;
    fl->reads = 0;
    found = zell_font_glyph(f, (uint32_t)cp, &g);
    *most = fl->reads > *most ? fl->reads : *most;
    *total += fl->reads;
    if (found <= 0) {
        printf(found == 0 ? "U+%04lX absent\n" : "U+%04lX glyph %d\n", cp, found);
        return;
    }
    err = zell_font_bitmap(f, &g, a8, sizeof a8);
    if (err) {
        printf("U+%04lX bitmap %d\n", cp, err);
        return;
    }
    printf("U+%04lX %u %u %d %d %u", cp, g.box_w, g.box_h, g.ofs_x, g.ofs_y, g.adv_w);
    for (i = 0; i < (uint32_t)g.box_w * g.box_h; ++i)
        printf(" %u", a8[i]);
    printf("\n");
}

int main(int argc, char** argv)
{
    flash_t fl;
    zell_font_t f;
    unsigned long cp;
    unsigned most = 0;
    unsigned long total = 0, lookups = 0;
    int err;
    FILE* cps;
    if (argc != 3 || !(cps = fopen(argv[2], "r")))
        return 2;
    fl.bytes = slurp(argv[1], &fl.size);
    err = zell_font_open(&f, read_flash, &fl, BASE, fl.size);
    printf("open %d count %lu line %u base %u\n", err, (unsigned long)f.count, f.line_height, f.base_line);
    for (; fscanf(cps, "%lx", &cp) == 1; ++lookups)
        dump_glyph(&f, &fl, cp, &most, &total);
    printf("reads %u %lu %lu\n", most, total, lookups);
    return 0;
}

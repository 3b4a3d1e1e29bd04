// The least a program does to write one glyph: FreeType opens the face,
// renders one code point into a 16 x 16 cell, and the cell is written to a
// file. bench_formats times a one-character zell-cli run against it.
// Usage: bench_bare_glyph FONT CODEPOINT OUTPUT

#include "BareFreeType.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_bare_glyph FONT CODEPOINT OUTPUT\n");
        return 2;
    }
    BareFreeType bare(argv[1], 0, 16);
    const std::vector<std::uint8_t>& cell = bare.Render(bare.GlyphIndex(static_cast<char32_t>(std::atol(argv[2]))));
    std::FILE* pFile = std::fopen(argv[3], "wb");
    if (!pFile || std::fwrite(cell.data(), 1, cell.size(), pFile) != cell.size() || std::fclose(pFile) != 0)
        return 1;
    return 0;
}

// The least a program does to write glyphs with FreeType alone: one code
// point rendered into a 16 x 16 cell, or with --loop the code points of a
// file (decimal, one a line) by BareLoop. bench_formats times zell-cli
// against it, start-up included on both sides.
// Usage: bench_bare_glyph FONT CODEPOINT OUTPUT
//        bench_bare_glyph --loop FONT SIZE GREY(0|1) THREADS CODEPOINTS OUTPUT

#include "BareLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Loop(char** argv)
{
    std::u32string cps;
    std::ifstream in(argv[5]);
    for (unsigned long c = 0; in >> c;)
        cps.push_back(static_cast<char32_t>(c));
    const int nThreads = std::atoi(argv[4]);
    if (nThreads < 1)
        return 2;
    return BareLoop(argv[1], 0, cps, std::atoi(argv[2]), std::atoi(argv[3]) != 0, nThreads, argv[6]) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 8 && std::strcmp(argv[1], "--loop") == 0)
        return Loop(argv + 1);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_bare_glyph FONT CODEPOINT OUTPUT\n"
                             "       bench_bare_glyph --loop FONT SIZE GREY(0|1) THREADS CODEPOINTS OUTPUT\n");
        return 2;
    }
    BareFreeType bare(argv[1], 0, 16);
    const std::vector<std::uint8_t>& cell = bare.Render(bare.GlyphIndex(static_cast<char32_t>(std::atol(argv[2]))));
    std::FILE* pFile = std::fopen(argv[3], "wb");
    if (!pFile || std::fwrite(cell.data(), 1, cell.size(), pFile) != cell.size() || std::fclose(pFile) != 0)
        return 1;
    return 0;
}

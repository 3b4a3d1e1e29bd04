// Feeds arbitrary bytes to the C reader of flash font images
// (firmware/zell_font.c) as an image at a nonzero address. Its read
// function aborts on any read outside the image; a lookup must take no
// more reads than its bound, every dot must land in its glyph's box, and
// every call must return.
#include "zell_font.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kBase = 0x2000;

struct Flash {
    const std::uint8_t* pData;
    std::uint32_t nSize;
    unsigned nReads;
};

int ReadFlash(void* ctx, std::uint32_t offset, void* buf, std::uint32_t len)
{
    auto& flash = *static_cast<Flash*>(ctx);
    if (offset < kBase || offset - kBase > flash.nSize || len > flash.nSize - (offset - kBase))
        std::abort();
    std::memcpy(buf, flash.pData + (offset - kBase), len);
    ++flash.nReads;
    return 0;
}

struct Box {
    int left, top, right, bottom;
};

void CheckDot(void* ctx, int x, int y, std::uint8_t opa)
{
    const auto& box = *static_cast<const Box*>(ctx);
    if (opa == 0 || x < box.left || x >= box.right || y < box.top || y >= box.bottom)
        std::abort();
}

// The code points the table's first entries state, and some fixed ones.
std::vector<std::uint32_t> CodePointsToTry(const std::uint8_t* pData, std::size_t nSize)
{
    std::vector<std::uint32_t> cps = {0x20, 0x41, 0x4E00, 0x6C38, 0xFFFF, 0x10FFFF, 0xFFFFFFFF};
    for (std::size_t at = 32; at + 4 <= nSize && cps.size() < 16; at += 18) {
        std::uint32_t cp = 0;
        std::memcpy(&cp, pData + at, 4);
        cps.push_back(cp);
    }
    return cps;
}

void TryGlyph(const zell_font_t& font, Flash& flash, std::uint32_t cp)
{
    static std::uint8_t a8[1 << 16];
    zell_glyph_t g;
    flash.nReads = 0;
    const int found = zell_font_glyph(&font, cp, &g);
    const unsigned nBound = font.count ? static_cast<unsigned>(std::floor(std::log2(font.count))) + 1 : 0;
    if (flash.nReads > nBound)
        std::abort();
    if (found != 1)
        return;
    const std::uint32_t nDots = std::uint32_t{g.box_w} * g.box_h;
    const int err = zell_font_bitmap(&font, &g, a8, sizeof a8);
    if (nDots > sizeof a8 && err != ZELL_FONT_ERR_BUFFER)
        std::abort();
    if (nDots > sizeof a8)
        return;
    Box box{g.ofs_x, -g.ofs_y - g.box_h, g.ofs_x + g.box_w, -g.ofs_y};
    zell_font_draw_utf8(
        &font,
        "\xE6\xB0\xB8"
        "A",
        0, 0, [](void*, int, int, std::uint8_t) {}, nullptr);
    if (cp < 0x80) {
        const char text[2] = {static_cast<char>(cp), 0};
        zell_font_draw_utf8(&font, text, 0, 0, CheckDot, &box);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > 0xFFFFFF)
        return 0;
    Flash flash{pData, static_cast<std::uint32_t>(nSize), 0};
    zell_font_t font;
    if (zell_font_open(&font, ReadFlash, &flash, kBase, flash.nSize) != 0)
        return 0;
    for (const std::uint32_t cp : CodePointsToTry(pData, nSize))
        TryGlyph(font, flash, cp);
    return 0;
}

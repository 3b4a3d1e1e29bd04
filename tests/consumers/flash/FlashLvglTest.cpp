// Flash images zell-cli wrote at build time, read through the C reader,
// against the C fonts of the same settings as LVGL reads them: every glyph
// of GB2312 and ASCII (1 and 4 bits a dot, the 4-bit image run-length
// coded) and of a GBK sample drawn with a face that has it has the same box, offsets, advance and
// opacities, and a label drawn by LVGL through the adapter, one glyph read
// at a time, is the C font's label pixel for pixel.
#include "FlashCases.h"
#include "LvglLabel.h"
#include "platform/Cp936.h"
#include "zell_font.h"
#include "zell_font_lvgl.h"

#include <gtest/gtest.h>
#include <lvgl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#define ZELL_DECLARE_FONT(name, image, text) extern "C" const lv_font_t name;
ZELL_FLASH_FONTS(ZELL_DECLARE_FONT)

namespace {

struct FontCase {
    const char* pszName;
    const lv_font_t* pFont;
    const char* pszImage;
    const char* pszText;
};

void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.pszName;
}

#define ZELL_FONT_CASE(name, image, text) {#name, &name, image, text},
const FontCase kFonts[] = {ZELL_FLASH_FONTS(ZELL_FONT_CASE)};

std::string Slurp(const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The image in memory as SPI flash would hold it; a read outside it fails
// the test.
int ReadImage(void* ctx, std::uint32_t offset, void* buf, std::uint32_t len)
{
    const auto& image = *static_cast<const std::string*>(ctx);
    if (offset > image.size() || len > image.size() - offset) {
        ADD_FAILURE() << "read outside the image: " << offset << "+" << len;
        return 1;
    }
    std::memcpy(buf, image.data() + offset, len);
    return 0;
}

struct Glyph {
    bool bFound = false;
    int w = 0, h = 0, ofsX = 0, ofsY = 0, advance = 0;
    std::vector<int> opacities;  // w x h, rows top down

    bool operator==(const Glyph&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Glyph& g)
{
    if (!g.bFound)
        return out << "absent";
    return out << g.w << "x" << g.h << " at " << g.ofsX << "," << g.ofsY << " advance " << g.advance;
}

Glyph FromLvgl(const lv_font_t* pFont, char32_t c)
{
    lv_font_glyph_dsc_t dsc{};
    Glyph g;
    if (!lv_font_get_glyph_dsc(pFont, &dsc, c, 0))
        return g;
    g = {true, dsc.box_w, dsc.box_h, dsc.ofs_x, dsc.ofs_y, dsc.adv_w, {}};
    if (g.w == 0 || g.h == 0)
        return g;
    lv_draw_buf_t* pBuf = lv_draw_buf_create(dsc.box_w, dsc.box_h, LV_COLOR_FORMAT_A8, LV_STRIDE_AUTO);
    const auto* pOut = static_cast<const lv_draw_buf_t*>(lv_font_get_glyph_bitmap(&dsc, pBuf));
    for (int y = 0; pOut && y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            g.opacities.push_back(pOut->data[static_cast<std::size_t>(y) * pOut->header.stride + x]);
    lv_draw_buf_destroy(pBuf);
    return g;
}

Glyph FromReader(const zell_font_t& font, char32_t c)
{
    zell_glyph_t zg;
    Glyph g;
    const int found = zell_font_glyph(&font, c, &zg);
    EXPECT_GE(found, 0);
    if (found != 1)
        return g;
    g = {true, zg.box_w, zg.box_h, zg.ofs_x, zg.ofs_y, zg.adv_w, {}};
    std::vector<std::uint8_t> a8(static_cast<std::size_t>(g.w) * g.h);
    EXPECT_EQ(zell_font_bitmap(&font, &zg, a8.data(), static_cast<std::uint32_t>(a8.size())), 0);
    g.opacities.assign(a8.begin(), a8.end());
    return g;
}

class FlashLvgl : public testing::TestWithParam<FontCase> {
protected:
    static void SetUpTestSuite() { lv_init(); }

    void SetUp() override
    {
        m_image = Slurp(GetParam().pszImage);
        ASSERT_EQ(zell_font_open(&m_font, ReadImage, &m_image, 0, static_cast<std::uint32_t>(m_image.size())), 0);
        m_codePoints = Cp936ToCodePoints(Slurp(GetParam().pszText));
        ASSERT_GT(m_codePoints.size(), 95u);
    }

    std::string m_image;
    zell_font_t m_font{};
    std::u32string m_codePoints;
};

TEST_P(FlashLvgl, ReaderReturnsWhatLvglReadsFromTheCFont)
{
    const lv_font_t* pFont = GetParam().pFont;
    EXPECT_EQ(m_font.line_height, pFont->line_height);
    EXPECT_EQ(m_font.base_line, pFont->base_line);
    std::u32string asked = m_codePoints;
    asked += U"\u0001\u00A0\U0010FFFF";
    int nWrong = 0;
    std::uint32_t nFound = 0;
    for (const char32_t c : asked) {
        const Glyph want = FromLvgl(pFont, c);
        const Glyph got = FromReader(m_font, c);
        EXPECT_EQ(got, want) << "U+" << std::hex << static_cast<unsigned>(c);
        if (got != want && ++nWrong == 5)
            break;
        nFound += want.bFound;
    }
    EXPECT_EQ(m_font.count, nFound) << "the image holds the C font's glyphs and no others";
}

TEST_P(FlashLvgl, LabelThroughTheAdapterIsTheCFontsLabel)
{
    // The font's first dozen hanzi and some ASCII.
    std::string text;
    for (std::size_t i = 0; i < 12; ++i)
        text += CodePointToUtf8(m_codePoints[i]);
    text += " Hello, {flash}!";
    lv_font_t font;
    ASSERT_EQ(zell_font_lvgl(&font, &m_font), 0);
    const std::vector<std::uint8_t> want = DrawLabel(GetParam().pFont, text.c_str(), 360);
    ASSERT_NE(std::count(want.begin(), want.end(), 0), static_cast<long>(want.size())) << "the C font draws";
    EXPECT_EQ(DrawLabel(&font, text.c_str(), 360), want);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FlashLvgl, testing::ValuesIn(kFonts),
                         [](const testing::TestParamInfo<FontCase>& param) {
                             return std::string(param.param.pszName);
                         });

}  // namespace

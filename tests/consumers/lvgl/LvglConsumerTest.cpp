// Zell's LVGL fonts, C and binary, at 12, 16 and 24 px, 1, 2, 4 and 8 bits
// a dot, plain and compressed, read by LVGL itself: every glyph LVGL
// decodes equals Zell's own drawing level for level, and a label LVGL
// renders puts each glyph where its metrics say.
#include "LvglCases.h"
#include "LvglLabel.h"
#include "document/ExportOptions.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <gtest/gtest.h>
#include <lvgl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Expands one list of fonts twice, first to declare the linked-in C fonts and then to build the
// table of cases, so the two cannot drift apart. Each test walks that table. The glyph check sets
// LVGL's decoded bitmap into a blank cell and compares it with the document's rendering of the
// same character, while the label check composes a whole expected frame from those renderings and
// the font's advances. Binary fonts are exported, read back and loaded during the test. LVGL must
// be initialised before any of this, which the suite set-up does.
#define ZELL_DECLARE_FONT(name, size, bpp, compressed) extern "C" const lv_font_t name;
ZELL_LVGL_FONTS(ZELL_DECLARE_FONT)

namespace {

struct FontCase {
    const lv_font_t* pFont;
    const char* pName;
    int nSize;
    int nBpp;
    bool bCompressed;
};

#define ZELL_FONT_CASE(name, size, bpp, compressed) {&name, #name, size, bpp, compressed != 0},
const FontCase kCases[] = {ZELL_LVGL_FONTS(ZELL_FONT_CASE)};

std::u32string PhraseCodePoints()
{
    // The lead byte gives the sequence length and its mask. For E6 B0 B8, n is 3 and the mask 0x3F
    // >> 2 = 0x0F, so c starts at 6, becomes 0x1B0 and ends as U+6C38. The phrase must be valid
    // UTF-8: nothing here checks the continuation bytes.
    std::u32string out;
    const std::string utf8 = ZELL_LVGL_PHRASE;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// The export and the reference drawing must share these settings, or their cells would not line up
// dot for dot.
GlyphSettings SettingsOf(int nSize)
{
    GlyphSettings settings;
    settings.strFaceName = Utf8ToCp936(ZELL_LVGL_FACE);
    settings.nSize = nSize;
    settings.cell = {nSize, nSize};
    return settings;
}

// The opacity LVGL draws a level of bpp bits with.
int OpaOf(unsigned level, int nBpp)
{
    // Scales so that the top level is 255 at each depth, rounding down: level 2 of 2 bits gives
    // 510 / 3 = 170, level 7 of 4 bits 1785 / 15 = 119.
    return static_cast<int>(level * 255 / ((1u << nBpp) - 1));
}

class LvglFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { lv_init(); }

    // Zell's own drawing of the character: the cell's levels.
    static RenderedGlyph ZellGlyph(char32_t c, int nSize, int nBpp)
    {
        const CZellDoc doc;
        return doc.RenderGlyph(Utf8ToCp936(CodePointToUtf8(c)), SettingsOf(nSize), nBpp);
    }

    // Every glyph of the phrase as LVGL decodes it against Zell's cell.
    static void ExpectGlyphsMatch(const lv_font_t* pFont, const FontCase& c)
    {
        // Rows from the top of the line to the baseline; base_line counts those below it.
        const int ascent = pFont->line_height - pFont->base_line;
        for (const char32_t cp : PhraseCodePoints()) {
            SCOPED_TRACE(std::string(c.pName) + " U+" + std::to_string(cp));
            lv_font_glyph_dsc_t g{};
            // A failed assertion leaves this helper only, so the calling test still goes on to its
            // next font.
            ASSERT_TRUE(lv_font_get_glyph_dsc(pFont, &g, cp, 0));
            const RenderedGlyph zell = ZellGlyph(cp, c.nSize, c.nBpp);
            ASSERT_EQ(zell.bpp, c.nBpp);
            // Starts blank over the whole cell, so ink that the font's box cut off shows up as a
            // mismatch, and a glyph with no box must be blank in Zell's drawing too.
            std::vector<int> lvgl(zell.dots.size(), 0);
            if (g.box_w > 0 && g.box_h > 0) {
                lv_draw_buf_t* pBuf = lv_draw_buf_create(g.box_w, g.box_h, LV_COLOR_FORMAT_A8, LV_STRIDE_AUTO);
                ASSERT_NE(pBuf, nullptr);
                const auto* pOut = static_cast<const lv_draw_buf_t*>(lv_font_get_glyph_bitmap(&g, pBuf));
                // The levels are read from pBuf below, so LVGL must have decoded into it.
                ASSERT_EQ(pOut, pBuf);
                for (int y = 0; y < g.box_h; ++y)
                    for (int x = 0; x < g.box_w; ++x) {
                        // ofs_y runs upwards from the baseline to the box's bottom edge. With
                        // ascent 14, box_h 12 and ofs_y -1, the box's first row is cell row 14 -
                        // 12 + 1 = 3.
                        const int cx = g.ofs_x + x, cy = ascent - g.box_h - g.ofs_y + y;
                        ASSERT_TRUE(cx >= 0 && cx < zell.cell.nWidth && cy >= 0 && cy < zell.cell.nHeight);
                        // Source rows are stride bytes apart, which can be more than box_w.
                        lvgl[static_cast<std::size_t>(cy) * zell.cell.nWidth + cx] =
                            pBuf->data[static_cast<std::size_t>(y) * pBuf->header.stride + x];
                    }
                lv_draw_buf_destroy(pBuf);
            }
            for (std::size_t i = 0; i < zell.dots.size(); ++i)
                ASSERT_EQ(lvgl[i], OpaOf(zell.dots[i], c.nBpp))
                    << "dot " << i % zell.cell.nWidth << "," << i / zell.cell.nWidth;
        }
    }

    // The phrase in a label on a black 8-bit display, white text: each
    // pixel is the opacity of the glyph placed by its metrics (LVGL's
    // blending may round by a step; it skips opacities below 2).
    static void ExpectLabelPlacesGlyphs(const lv_font_t* pFont, const FontCase& c)
    {
        constexpr int kWidth = 1200;
        const int nHeight = pFont->line_height;
        const std::vector<std::uint8_t> frame = DrawLabel(pFont, ZELL_LVGL_PHRASE, kWidth);

        std::vector<int> expected(frame.size(), 0);
        const int ascent = pFont->line_height - pFont->base_line;
        int pen = 0;
        for (const char32_t cp : PhraseCodePoints()) {
            const RenderedGlyph zell = ZellGlyph(cp, c.nSize, c.nBpp);
            const int baseline = ascent;
            for (int y = 0; y < zell.cell.nHeight && y < nHeight; ++y)
                for (int x = 0; x < zell.cell.nWidth && pen + x < kWidth; ++x) {
                    // baseline equals ascent, so cell row y lands on frame row y.
                    int& e = expected[static_cast<std::size_t>(y - baseline + ascent) * kWidth + pen + x];
                    // Cells overlap where an advance is narrower than the cell; the maximum keeps
                    // a blank dot from erasing its neighbour's ink.
                    e = std::max(e, OpaOf(zell.dots[static_cast<std::size_t>(y) * zell.cell.nWidth + x], c.nBpp));
                }
            lv_font_glyph_dsc_t g{};
            // The last argument is the next character, used for kerning; 0 asks for the plain
            // advance.
            lv_font_get_glyph_dsc(pFont, &g, cp, 0);
            pen += g.adv_w;
        }
        int nWrong = 0;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            const int want = expected[i] < 2 ? 0 : expected[i];
            // Counts every wrong pixel but prints the first five only, as nWrong++ runs just for
            // pixels more than 2 off.
            if (std::abs(frame[i] - want) > 2 && nWrong++ < 5)
                ADD_FAILURE() << c.pName << ": pixel " << i % kWidth << "," << i / kWidth << " is " << int{frame[i]}
                              << ", the glyph gives " << want;
        }
        EXPECT_EQ(nWrong, 0) << c.pName;
    }

    // The same font as lvgl-bin, made by the document and loaded by LVGL.
    static lv_font_t* BinFont(const FontCase& c, std::vector<char>& bytes)
    {
        CZellDoc doc;
        const std::string phrase = ZELL_LVGL_PHRASE;
        doc.OpenTextBytes(phrase, TextEncoding::Utf8, "phrase");
        ExportOptions options;
        options.format = FindFormat("lvgl-bin");
        options.nBpp = c.nBpp;
        options.bCompress = c.bCompressed;
        options.bGlyphCell = true;
        // Named after the case, so each font gets its own file.
        const std::string path = (std::filesystem::temp_directory_path() / (std::string(c.pName) + ".bin")).string();
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The caller
        // checks the font for null and destroys it.
        EXPECT_TRUE(doc.Export(SettingsOf(c.nSize), options, path).Ok());
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(path);
        return lv_binfont_create_from_buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
};

TEST_F(LvglFixture, CFontGlyphsAreZellsLevels)
{
    for (const FontCase& c : kCases)
        ExpectGlyphsMatch(c.pFont, c);
}

TEST_F(LvglFixture, BinaryFontGlyphsAreZellsLevels)
{
    for (const FontCase& c : kCases) {
        std::vector<char> bytes;
        lv_font_t* pFont = BinFont(c, bytes);
        ASSERT_NE(pFont, nullptr) << c.pName;
        // The glyph check takes its ascent from these two metrics, so they are compared with the C
        // font's first.
        EXPECT_EQ(pFont->line_height, c.pFont->line_height);
        EXPECT_EQ(pFont->base_line, c.pFont->base_line);
        ExpectGlyphsMatch(pFont, c);
        lv_binfont_destroy(pFont);
    }
}

TEST_F(LvglFixture, LabelDrawsEachGlyphWhereItsMetricsPlaceIt)
{
    for (const FontCase& c : kCases)
        ExpectLabelPlacesGlyphs(c.pFont, c);
}

}  // namespace

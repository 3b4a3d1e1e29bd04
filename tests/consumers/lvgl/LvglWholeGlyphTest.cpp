// An LVGL font made with the default settings (no --cell) holds every glyph
// whole: LVGL decodes each one to exactly what FreeType draws of it, its
// box, offsets, advance and levels, ink above the ascent, below the descent
// and left of the pen included, and the line holds them all. Checked for
// the C fonts zell-cli wrote at build time and for lvgl-bin.
#include "LvglWholeCases.h"
#include "document/ExportOptions.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <gtest/gtest.h>
#include <lvgl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define ZELL_DECLARE_FONT(name, face, size) extern "C" const lv_font_t name;
ZELL_LVGL_WHOLE_FONTS(ZELL_DECLARE_FONT)

namespace {

// Hanzi, radicals that reach beyond the face's ascent, descenders, brackets.
constexpr char kPhrase[] = ZELL_LVGL_WHOLE_PHRASE;
const char* const kNotoFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct Face {
    const char* pName;
    const char* pFile;  // a font file drawn instead of the face named, or null
    int nIndex;
};

const Face kFaces[] = {
    {"AR PL SungtiL GB", nullptr, 0},
    {"WenQuanYi Zen Hei", nullptr, 0},
    {"Noto Sans CJK SC", kNotoFile, 2},
};

void PrintTo(const Face& face, std::ostream* out)
{
    *out << face.pName;
}

// A glyph as a proportional font keeps it.
struct WholeGlyph {
    int boxW = 0, boxH = 0, ofsX = 0, ofsY = 0, advance = 0;
    std::vector<int> levels;  // boxW x boxH, row-major

    bool operator==(const WholeGlyph&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WholeGlyph& g)
{
    return out << g.boxW << "x" << g.boxH << " at " << g.ofsX << "," << g.ofsY << " advance " << g.advance;
}

// FreeType's own anti-aliased drawing of c, shrunk to the dots it lights,
// each level cut to its top nBpp bits; the advance as text measuring hints
// it (one-bit hinting, no embedded bitmaps).
WholeGlyph DrawnByFreeType(FT_Face face, char32_t c, int nSize, int nBpp)
{
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(nSize));
    constexpr FT_Int32 kFlags = FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    WholeGlyph g;
    if (FT_Load_Char(face, c, kFlags | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
        return g;
    g.advance = static_cast<int>((face->glyph->advance.x + 63) >> 6);
    if (FT_Load_Char(face, c, kFlags | FT_LOAD_TARGET_NORMAL | FT_LOAD_RENDER) != 0)
        return g;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const auto at = [&](int x, int y) -> int {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            return (row[x / 8] >> (7 - x % 8) & 1) ? 255 : 0;
        return row[x];
    };
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) >> (8 - nBpp) != 0)
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    if (x0 >= x1)
        return g;
    g.boxW = x1 - x0, g.boxH = y1 - y0;
    g.ofsX = face->glyph->bitmap_left + x0;
    g.ofsY = face->glyph->bitmap_top - y0 - g.boxH;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            g.levels.push_back(at(x, y) >> (8 - nBpp));
    return g;
}

// The glyph as LVGL decodes it, its levels back at nBpp bits.
WholeGlyph DecodedByLvgl(const lv_font_t* pFont, char32_t c, int nBpp)
{
    lv_font_glyph_dsc_t dsc{};
    WholeGlyph g;
    if (!lv_font_get_glyph_dsc(pFont, &dsc, c, 0))
        return g;
    g = {dsc.box_w, dsc.box_h, dsc.ofs_x, dsc.ofs_y, dsc.adv_w, {}};
    if (g.boxW <= 0 || g.boxH <= 0)
        return g;
    lv_draw_buf_t* pBuf = lv_draw_buf_create(dsc.box_w, dsc.box_h, LV_COLOR_FORMAT_A8, LV_STRIDE_AUTO);
    const auto* pOut = static_cast<const lv_draw_buf_t*>(lv_font_get_glyph_bitmap(&dsc, pBuf));
    for (int y = 0; pOut && y < g.boxH; ++y)
        for (int x = 0; x < g.boxW; ++x)
            g.levels.push_back(pOut->data[static_cast<std::size_t>(y) * pOut->header.stride + x] * ((1 << nBpp) - 1) /
                               255);
    lv_draw_buf_destroy(pBuf);
    return g;
}

struct CFontCase {
    const lv_font_t* pFont;
    int nFace;
    int nSize;
};

#define ZELL_FONT_CASE(name, face, size) {&name, face, size},
const CFontCase kCFonts[] = {ZELL_LVGL_WHOLE_FONTS(ZELL_FONT_CASE)};

constexpr int kBpp = 8;

GlyphSettings SettingsOf(const Face& face, int nSize)
{
    GlyphSettings settings;
    settings.strFaceName = Utf8ToCp936(face.pName);
    if (face.pFile) {
        settings.strFontFile = face.pFile;
        settings.nFaceIndex = face.nIndex;
    }
    settings.nSize = nSize;
    settings.cell = {nSize, nSize};
    return settings;
}

// Every glyph of the phrase as LVGL decodes it from the font, against the
// face's own drawing.
void ExpectWholeGlyphs(const lv_font_t* pFont, FT_Face ftFace, int nSize)
{
    const int nAscent = pFont->line_height - pFont->base_line;
    for (const char32_t c : Cp936ToCodePoints(Utf8ToCp936(kPhrase))) {
        SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(c)));
        const WholeGlyph want = DrawnByFreeType(ftFace, c, nSize, kBpp);
        EXPECT_EQ(DecodedByLvgl(pFont, c, kBpp), want);
        if (want.boxH > 0) {
            EXPECT_LE(want.ofsY + want.boxH, nAscent) << "the line holds the glyph's top";
            EXPECT_GE(want.ofsY, -pFont->base_line) << "the line holds the glyph's bottom";
        }
    }
}

class LvglWholeGlyphs : public testing::TestWithParam<Face> {
protected:
    static void SetUpTestSuite() { lv_init(); }

    void SetUp() override
    {
        const Face& face = GetParam();
        if (face.pFile && !std::filesystem::exists(face.pFile))
            GTEST_SKIP() << face.pName << " is not installed (" << face.pFile << "): scripts/install-deps installs it";
        const CZellDoc doc;
        const RenderedGlyph drawn = doc.RenderGlyph(Utf8ToCp936("永"), SettingsOf(face, 16));
        if (!face.pFile && drawn.strFaceFamily != face.pName)
            GTEST_SKIP() << face.pName << " is not installed: drawn with " << drawn.strFaceFamily;
        ASSERT_EQ(FT_Init_FreeType(&m_library), 0);
        ASSERT_EQ(FT_New_Face(m_library, drawn.strFaceFile.c_str(), face.nIndex, &m_face), 0) << drawn.strFaceFile;
    }

    void TearDown() override
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    // The phrase as an lvgl-bin font of the document's, default settings.
    static std::vector<char> BinFont(const GlyphSettings& settings)
    {
        CZellDoc doc;
        doc.OpenTextBytes(kPhrase, TextEncoding::Utf8, "phrase");
        ExportOptions options;
        options.format = FindFormat("lvgl-bin");
        options.nBpp = kBpp;
        const std::string path = (std::filesystem::temp_directory_path() / "zell-whole.bin").string();
        EXPECT_TRUE(doc.Export(settings, options, path).Ok());
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::filesystem::remove(path);
        return bytes;
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

TEST_P(LvglWholeGlyphs, CFontGlyphsAreFreeTypesWholeDrawings)
{
    const auto nFace = std::find_if(std::begin(kFaces), std::end(kFaces),
                                    [&](const Face& f) { return f.pName == GetParam().pName; }) -
                       std::begin(kFaces);
    int nFonts = 0;
    for (const CFontCase& c : kCFonts) {
        if (c.nFace != nFace)
            continue;
        SCOPED_TRACE(std::to_string(c.nSize) + " px");
        ExpectWholeGlyphs(c.pFont, m_face, c.nSize);
        ++nFonts;
    }
    if (nFonts == 0)
        GTEST_SKIP() << "no C font of " << GetParam().pName << " was built (it was not installed at configure time)";
}

TEST_P(LvglWholeGlyphs, BinaryFontGlyphsAreFreeTypesWholeDrawings)
{
    for (const int nSize : {12, 16, 24}) {
        SCOPED_TRACE(std::to_string(nSize) + " px");
        std::vector<char> bytes = BinFont(SettingsOf(GetParam(), nSize));
        lv_font_t* pFont = lv_binfont_create_from_buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ASSERT_NE(pFont, nullptr);
        ExpectWholeGlyphs(pFont, m_face, nSize);
        lv_binfont_destroy(pFont);
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, LvglWholeGlyphs, testing::ValuesIn(kFaces),
                         [](const testing::TestParamInfo<Face>& param) {
                             std::string name = param.param.pName;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace

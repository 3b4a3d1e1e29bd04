// Renders and packs the 6,763 GB2312 hanzi with the engine ("宋体" at 16
// and 32 px) and times a bare FreeType loop over the same characters: load
// with the engine's flags and rasterise into a buffer, nothing else.
#include "engine/GlyphRenderer.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";  // 宋体
constexpr int kRepeats = 5;

std::vector<std::string> Gb2312Hanzi()
{
    std::vector<std::string> codes;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (lead != 0xD7 || trail < 0xFA)
                codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    return codes;
}

// Best of kRepeats runs, in characters per second.
double Rate(std::size_t nChars, const std::function<void()>& run)
{
    double dBest = 0;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        dBest = std::max(dBest, static_cast<double>(nChars) / elapsed.count());
    }
    return dBest;
}

double EngineRate(const std::vector<std::string>& codes, int nPixels, std::size_t& nOutput)
{
    CFont font;
    if (!font.CreateFont(LogicalFont{kSongTi, nPixels, 400}))
        return 0;
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    renderer.SetCell(nPixels, nPixels, 0);
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(nPixels) * nPixels);
    return Rate(codes.size(), [&] {
        for (const std::string& code : codes) {
            renderer.Render(code.c_str(), dots.data());
            nOutput += PackGlyph(dots.data(), nPixels, nPixels, 0).size();
        }
    });
}

double BareRate(const std::vector<std::string>& codes, const MatchedFace& matched, int nPixels, std::size_t& nInk)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, matched.strFile.c_str(), matched.nIndex, &face))
        return 0;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(nPixels));
    std::vector<FT_UInt> glyphs;
    for (const std::string& code : codes)
        glyphs.push_back(FT_Get_Char_Index(face, Cp936ToCodePoints(code).at(0)));
    std::vector<unsigned char> buffer;
    const FT_Int32 nFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    const double dRate = Rate(codes.size(), [&] {
        for (FT_UInt glyph : glyphs) {
            if (FT_Load_Glyph(face, glyph, nFlags))
                continue;
            FT_Outline& outline = face->glyph->outline;
            FT_BBox box;
            FT_Outline_Get_CBox(&outline, &box);
            box.xMin &= -64, box.yMin &= -64, box.xMax = (box.xMax + 63) & -64, box.yMax = (box.yMax + 63) & -64;
            FT_Bitmap bitmap{};
            bitmap.width = static_cast<unsigned>((box.xMax - box.xMin) >> 6);
            bitmap.rows = static_cast<unsigned>((box.yMax - box.yMin) >> 6);
            bitmap.pitch = static_cast<int>((bitmap.width + 7) / 8);
            bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
            bitmap.num_grays = 2;
            buffer.assign(static_cast<std::size_t>(bitmap.pitch) * bitmap.rows, 0);
            bitmap.buffer = buffer.data();
            FT_Outline_Translate(&outline, -box.xMin, -box.yMin);
            FT_Outline_Get_Bitmap(library, &outline, &bitmap);
            nInk += buffer.empty() ? 0 : buffer[buffer.size() / 2];
        }
    });
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return dRate;
}

}  // namespace

int main()
{
    const std::vector<std::string> codes = Gb2312Hanzi();
    const MatchedFace matched = FontMapper::Instance().Match(LogicalFont{kSongTi, 16, 400});
    std::printf("%zu characters, face %s (%s), best of %d runs\n", codes.size(), matched.strFamily.c_str(),
                matched.strFile.c_str(), kRepeats);
    std::size_t nOutput = 0, nInk = 0;
    for (int nPixels : {16, 32}) {
        const double dEngine = EngineRate(codes, nPixels, nOutput);
        const double dBare = BareRate(codes, matched, nPixels, nInk);
        std::printf("%2d px: engine (render + pack) %9.0f chars/s, bare FreeType %9.0f chars/s, ratio %.2f\n",
                    nPixels, dEngine, dBare, dBare > 0 ? dEngine / dBare : 0.0);
    }
    std::printf("(%zu bytes of text packed, check %zu)\n", nOutput, nInk);
    return 0;
}

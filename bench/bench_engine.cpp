// Renders and packs the 6,763 GB2312 hanzi with the engine ("宋体" at 16
// and 32 px) and times a bare FreeType loop over the same characters: load
// with the engine's flags and rasterise into a cell, nothing else.
#include "BareFreeType.h"

#include "engine/GlyphRenderer.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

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
    // 72 lead bytes (B0 to F7) by 94 trail bytes (A1 to FE) make 6768 codes; row D7 ends at F9, so
    // its last five are left out and 6763 remain.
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
        // A pass disturbed by other load only looks slower, so the highest rate is the one to
        // keep.
        dBest = std::max(dBest, static_cast<double>(nChars) / elapsed.count());
    }
    return dBest;
}

// Times Render and PackGlyph alone: the font, the measuring, the cell and the dot buffer are set
// up before Rate starts its clock. Returns 0 when the font cannot be created, which main prints as
// a rate and a ratio of 0.
double EngineRate(const std::vector<std::string>& codes, int nPixels, std::size_t& nOutput)
{
    CFont font;
    if (!font.CreateFont(LogicalFont{kSongTi, nPixels, 400}))
        return 0;
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    GlyphSettings settings;
    settings.cell = {nPixels, nPixels};
    renderer.SetCell(settings);
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(nPixels) * nPixels);
    return Rate(codes.size(), [&] {
        for (const std::string& code : codes) {
            renderer.Render(code, dots);
            // Added up over every pass and printed by main, so the packed text counts as used and
            // the work cannot be optimised away.
            nOutput += PackGlyph(dots, settings.cell, ScanOrder::RowsHighLeft).size();
        }
    });
}

// Looks up the glyph indices before the clock starts, so the timed loop holds loading and
// rasterising only. at(0) throws when a code decodes to nothing.
double BareRate(const std::vector<std::string>& codes, const MatchedFace& matched, int nPixels, std::size_t& nInk)
{
    BareFreeType bare(matched.strFile, matched.nIndex, nPixels);
    std::vector<unsigned> glyphs;
    for (const std::string& code : codes)
        glyphs.push_back(bare.GlyphIndex(Cp936ToCodePoints(code).at(0)));
    return Rate(codes.size(), [&] {
        for (unsigned glyph : glyphs) {
            const std::vector<std::uint8_t>& cell = bare.Render(glyph);
            // One byte is enough to make the drawn cell count as used; at 16 px the cell has 32
            // bytes and this reads byte 16, the left half of row 8.
            nInk += cell[cell.size() / 2];
        }
    });
}

}  // namespace

int main()
{
    const std::vector<std::string> codes = Gb2312Hanzi();
    // Matched once, at 16 px; the same file and face index then serve the bare loop at both sizes.
    const MatchedFace matched = FontMapper::Instance().Match(LogicalFont{kSongTi, 16, 400});
    std::printf("%zu characters, face %s (%s), best of %d runs\n", codes.size(), matched.strFamily.c_str(),
                matched.strFile.c_str(), kRepeats);
    std::size_t nOutput = 0, nInk = 0;
    for (int nPixels : {16, 32}) {
        const double dEngine = EngineRate(codes, nPixels, nOutput);
        const double dBare = BareRate(codes, matched, nPixels, nInk);
        std::printf("%2d px: engine (render + pack) %9.0f chars/s, bare FreeType %9.0f chars/s, ratio %.2f\n", nPixels,
                    dEngine, dBare, dBare > 0 ? dEngine / dBare : 0.0);
    }
    std::printf("(%zu bytes of text packed, check %zu)\n", nOutput, nInk);
    return 0;
}

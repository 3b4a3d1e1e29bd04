// Opens arbitrary bytes as a font through the face file code, measures the
// reference character and draws a few characters at two sizes, plain and
// bold with lines; ink must stay inside the cell, and the packed rows must
// hold the same dots.
#include "engine/GlyphRenderer.h"
#include "engine/PackGlyph.h"
#include "platform/FaceFile.h"
#include "platform/FreeTypeFace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// FreeType opens faces by name: the bytes go to one in-memory file.
std::string FontPath(const std::uint8_t* pData, std::size_t nSize)
{
    static const int s_fd = memfd_create("zell-fuzz-font", 0);
    if (s_fd < 0 || ftruncate(s_fd, 0) != 0 || pwrite(s_fd, pData, nSize, 0) != static_cast<ssize_t>(nSize))
        std::abort();
    return "/proc/self/fd/" + std::to_string(s_fd);
}

// 永, 一, '?', 'A' and a pair that draws the default character.
constexpr char kText[] = "\xD3\xC0\xD2\xBB?A\x81\x20";

void Draw(const std::shared_ptr<FaceFile>& pFile, const FaceStyle& style, int nCell)
{
    CFont font;
    font.Attach(std::make_shared<FreeTypeFace>(pFile, MatchedFace{}, style), LogicalFont{});
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    GlyphSettings settings;
    settings.cell = {nCell, nCell};
    for (const Align align : {Align::TopLeft, Align::BottomRight}) {
        settings.align = align;
        renderer.SetCell(settings);
        std::vector<std::uint8_t> dots(static_cast<std::size_t>(nCell) * nCell, 0xAB);
        if (!renderer.Render(kText, dots))
            std::abort();
        for (const std::uint8_t dot : dots)
            if (dot > 1)
                std::abort();
        // The packed rows hold the same dots.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>((nCell + 7) / 8) * nCell, 0xAB);
        if (!renderer.RenderRows(kText, rows) || rows != PackGlyph(dots, settings.cell, ScanOrder::RowsHighLeft))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::shared_ptr<FaceFile> pFile = FaceFile::Open(FontPath(pData, nSize), 0);
    if (!pFile)
        return 0;
    pFile->ClaimsGb2312();
    pFile->FullName();
    Draw(pFile, FaceStyle{16, false, false, false}, 16);
    Draw(pFile, FaceStyle{6, true, true, true}, 9);
    return 0;
}

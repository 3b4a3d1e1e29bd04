/*
 * Lays out a run of characters and draws it into one of three targets: a byte per dot, packed
 * one-bit rows, or coverage levels. The drawing entry points check the target and pass it to the
 * Draw template, which picks a face for each character, gets its image, merges the image into the
 * target and moves the pen. Lines come last, because their length is the finished advance. Drawing
 * only adds ink, so the caller prepares the buffer beforehand. Drawing and measuring change the
 * object's character cache or row buffer without a lock, so calls on one object must not overlap.
 */
#include "platform/FreeTypeFace.h"

#include "platform/Cp936.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The eight dots of every bit pattern, leftmost dot (bit 7) first.
using DotOctet = std::array<std::uint8_t, 8>;
// Built at compile time and indexed by the byte itself: 0xA0 gives 1,0,1,0,0,0,0,0.
constexpr std::array<DotOctet, 256> kDotsOfByte = [] {
    std::array<DotOctet, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            table[b][k] = static_cast<std::uint8_t>(b >> (7 - k) & 1);
    return table;
}();

// Fills rows [nTop, nTop + nRows) from column x for nWidth dots, clipped.
void FillRun(const GlyphCell& cell, int x, int nTop, int nWidth, int nRows)
{
    // A run from x = -2 of width 5 keeps columns [0, 3). A run wholly outside leaves c0 >= c1, and
    // the loop condition then keeps a negative length from reaching memset.
    const int c0 = std::max(0, x), c1 = std::min(cell.nWidth, x + nWidth);
    const int r0 = std::max(0, nTop), r1 = std::min(cell.nHeight, nTop + nRows);
    for (int r = r0; r < r1 && c0 < c1; ++r)
        std::memset(cell.pDots + static_cast<std::size_t>(r) * cell.nWidth + c0, 1, static_cast<std::size_t>(c1 - c0));
}

// The bits of columns [c0, c1) that fall in byte nByte of a packed row.
unsigned ColumnMask(int nByte, int c0, int c1)
{
    // Columns [3, 10) give 0x1F for byte 0 (lo 3, hi 8) and 0xC0 for byte 1 (lo 0, hi 2). Callers
    // pass only bytes from c0 / 8 to (c1 - 1) / 8 of a non-empty range, which keeps both shifts
    // within 0 to 7.
    const int lo = std::max(c0 - 8 * nByte, 0), hi = std::min(c1 - 8 * nByte, 8);
    return (0xFFu >> lo) & (0xFFu << (8 - hi)) & 0xFFu;
}

// The same run into packed rows.
void FillRun(const GlyphRows& rows, int x, int nTop, int nWidth, int nRows)
{
    const int c0 = std::max(0, x), c1 = std::min(rows.nWidth, x + nWidth);
    const int r0 = std::max(0, nTop), r1 = std::min(rows.nHeight, nTop + nRows);
    // The bytes at either end may be shared with other dots, so the mask is ORed in and those dots
    // stay as they were.
    for (int r = r0; r < r1 && c0 < c1; ++r)
        for (int b = c0 / 8; b <= (c1 - 1) / 8; ++b)
            rows.pBits[static_cast<std::size_t>(r) * rows.nPitch + b] |= static_cast<std::uint8_t>(
                ColumnMask(b, c0, c1));
}

// The same run into coverage levels, at full ink.
void FillRun(const GlyphLevels& levels, int x, int nTop, int nWidth, int nRows)
{
    const int c0 = std::max(0, x), c1 = std::min(levels.nWidth, x + nWidth);
    const int r0 = std::max(0, nTop), r1 = std::min(levels.nHeight, nTop + nRows);
    for (int r = r0; r < r1 && c0 < c1; ++r)
        std::memset(levels.pLevels + static_cast<std::size_t>(r) * levels.nWidth + c0, 0xFF,
                    static_cast<std::size_t>(c1 - c0));
}

// Eight dots of a 1-bit row from column s on (dots outside the row are 0),
// the first in bit 7.
unsigned Octet(const std::uint8_t* pRow, int nPitch, int s)
{
    // Rounds towards minus infinity, where plain division would round to zero: s = -3 gives q =
    // -1, so the shift s - 8 * q is 5 and stays within 0 to 7.
    const int q = s >= 0 ? s / 8 : -((7 - s) / 8);
    auto at = [&](int i) { return i >= 0 && i < nPitch ? unsigned{pRow[i]} : 0u; };
    // Joins two neighbouring bytes and takes eight bits from the middle: for 0x12, 0x34 and a
    // shift of 3, 0x1234 becomes 0x91A0 and the result is 0x91.
    return ((at(q) << 8 | at(q + 1)) << (s - 8 * q) >> 8) & 0xFFu;
}

// dst[i] = max(dst[i], src[i]) for n dots; the blocks go through local
// copies so the compiler knows they do not overlap and uses vector maxima.
void KeepMost(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    constexpr int kBlock = 16;
    int c = 0;
    for (; c + kBlock <= n; c += kBlock) {
        std::uint8_t most[kBlock], add[kBlock];
        std::memcpy(most, dst + c, kBlock);
        std::memcpy(add, src + c, kBlock);
        for (int k = 0; k < kBlock; ++k)
            most[k] = most[k] < add[k] ? add[k] : most[k];
        std::memcpy(dst + c, most, kBlock);
    }
    // Handles the remainder, such as the last 4 of 20 dots. With n zero or negative neither loop
    // runs, and the levels overload of DrawGlyph relies on that for a glyph beside the target.
    for (; c < n; ++c)
        dst[c] = std::max(dst[c], src[c]);
}

bool InkAt(const GlyphImage& image, int r, int c)
{
    if (image.nBpp == 8)
        return image.pBits[static_cast<std::size_t>(r) * image.nPitch + c] != 0;
    // Bit 7 is the leftmost dot, so column 10 is bit 5 of byte 1.
    return (image.pBits[static_cast<std::size_t>(r) * image.nPitch + c / 8] >> (7 - c % 8) & 1) != 0;
}

// Whether the image has ink outside columns [c0, c1) of rows [r0, r1).
bool InkOutside(const GlyphImage& image, int c0, int c1, int r0, int r1)
{
    for (int r = 0; r < image.nRows; ++r) {
        const bool bRowInside = r >= r0 && r < r1;
        for (int c = 0; c < image.nWidth; ++c) {
            if ((!bRowInside || c < c0 || c >= c1) && InkAt(image, r, c))
                return true;
        }
    }
    return false;
}

// Whether the cell cuts some of the glyph's ink; only a glyph that
// overhangs the cell is searched for ink beyond it.
bool CutByCell(const GlyphImage& image, int nPenX, int nBaseline, int nWidth, int nHeight)
{
    if (!image.pBits)
        return false;
    // The image's top-left corner in cell coordinates. nTop counts upwards from the baseline, so
    // baseline 12 and nTop 10 put the first row at cell row 2.
    const int x0 = nPenX + image.nLeft, y0 = nBaseline - image.nTop;
    // The ranges are in image coordinates: with x0 = -3, an 8-wide image in a 16-wide cell shows
    // columns [3, 8). For a glyph wholly outside, a range is empty and all its ink counts as cut.
    const int c0 = std::max(0, -x0), c1 = std::min(image.nWidth, nWidth - x0);
    const int r0 = std::max(0, -y0), r1 = std::min(image.nRows, nHeight - y0);
    const bool bOverhangs = c0 > 0 || c1 < image.nWidth || r0 > 0 || r1 < image.nRows;
    return bOverhangs && InkOutside(image, c0, c1, r0, r1);
}

}  // namespace

// The metrics are read through m_pFile, since the parameter has been moved from by then. This
// needs m_pFile and m_style declared before m_metrics, because members are initialised in
// declaration order. pFile must not be null.
FreeTypeFace::FreeTypeFace(std::shared_ptr<FaceFile> pFile, MatchedFace matched, const FaceStyle& style,
                           std::vector<FallbackFace> fallbacks)
    : m_pFile(std::move(pFile)),
      m_matched(std::move(matched)),
      m_style(style),
      m_metrics(m_pFile->Metrics(style.nPixels)),
      m_fallbacks(std::move(fallbacks))
{
    // A fallback's index becomes a bit number in DrawReport::fallbacks, so the list is held to the
    // limit here too; entries beyond it are dropped from the end.
    if (m_fallbacks.size() > kMaxFallbackFaces)
        m_fallbacks.resize(kMaxFallbackFaces);
}

// Gives the copy its own reopened main and fallback files, or returns null if one of them does not
// reopen. The character cache is not copied; the new object fills its own.
std::shared_ptr<FontFace> FreeTypeFace::Clone() const
{
    std::shared_ptr<FaceFile> pFile = m_pFile->Reopen();
    if (!pFile)
        return nullptr;
    // Copying the vector copies only the shared pointers, so each one is replaced below.
    std::vector<FallbackFace> fallbacks = m_fallbacks;
    for (FallbackFace& fallback : fallbacks) {
        fallback.pFile = fallback.pFile->Reopen();
        if (!fallback.pFile)
            return nullptr;
    }
    return std::make_shared<FreeTypeFace>(std::move(pFile), m_matched, m_style, std::move(fallbacks));
}

// The order matches the bit numbers in DrawReport::fallbacks.
std::vector<MatchedFace> FreeTypeFace::Fallbacks() const
{
    std::vector<MatchedFace> faces;
    for (const FallbackFace& fallback : m_fallbacks)
        faces.push_back(fallback.matched);
    return faces;
}

// The main face draws what it has and what no face has; each character is
// looked up in the character maps once.
FreeTypeFace::Source FreeTypeFace::SourceOf(char32_t c)
{
    Source main{m_pFile.get(), m_style.bEmbolden, -1};
    if (m_fallbacks.empty())
        return main;
    // Cached choices stay valid because the fallback list does not change after construction.
    auto it = m_drawnBy.find(c);
    if (it == m_drawnBy.end()) {
        // First pass: a face that prefers c wins even if the main face has the glyph or an earlier
        // fallback could draw it. The binary search needs the preferred list sorted.
        auto has = std::find_if(m_fallbacks.begin(), m_fallbacks.end(), [c](const FallbackFace& fallback) {
            return std::binary_search(fallback.preferred.begin(), fallback.preferred.end(), c) &&
                   fallback.pFile->HasGlyph(c);
        });
        // Second pass, only for a character the main face lacks: the first general fallback that
        // has it. Faces with a preferred list are passed over, as they draw nothing else.
        if (has == m_fallbacks.end() && !m_pFile->HasGlyph(c))
            has = std::find_if(m_fallbacks.begin(), m_fallbacks.end(), [c](const FallbackFace& fallback) {
                return fallback.preferred.empty() && fallback.pFile->HasGlyph(c);
            });
        const int n = has == m_fallbacks.end() ? -1 : static_cast<int>(has - m_fallbacks.begin());
        it = m_drawnBy.emplace(c, n).first;
    }
    if (it->second < 0)
        return main;
    // The returned Source borrows a raw file pointer, kept alive by this object's shared pointers.
    const FallbackFace& fallback = m_fallbacks[static_cast<std::size_t>(it->second)];
    return {fallback.pFile.get(), fallback.bEmbolden, it->second};
}

TextExtent FreeTypeFace::MeasureText(std::string_view cp936)
{
    // The height comes from the main face alone, whichever fallbacks draw.
    TextExtent extent{0, m_metrics.nAscent + m_metrics.nDescent};
    for (char32_t c : Cp936ToDrawnCodePoints(cp936)) {
        const Source source = SourceOf(c);
        extent.cx += source.pFile->Advance(c, m_style.nPixels, source.bEmbolden);
    }
    return extent;
}

// y is the top of the text, not its baseline; Draw adds the main face's ascent.
DrawReport FreeTypeFace::DrawText(std::string_view cp936, int x, int y, const GlyphCell& cell)
{
    if (cell.pDots && cell.nWidth > 0 && cell.nHeight > 0)
        return Draw(Cp936ToDrawnCodePoints(cp936), x, y, cell);
    return {};
}

std::optional<DrawReport> FreeTypeFace::DrawTextRows(std::string_view cp936, int x, int y, const GlyphRows& rows)
{
    return DrawCodePointRows(Cp936ToDrawnCodePoints(cp936), x, y, rows);
}

std::optional<DrawReport> FreeTypeFace::DrawCodePointRows(std::u32string_view text, int x, int y, const GlyphRows& rows)
{
    if (rows.pBits && rows.nWidth > 0 && rows.nHeight > 0)
        return Draw(text, x, y, rows);
    // An unusable target yields a default report with no advance, not an empty optional.
    return DrawReport{};
}

std::optional<DrawReport> FreeTypeFace::DrawCodePointLevels(std::u32string_view text, int x, int y,
                                                            const GlyphLevels& levels)
{
    if (levels.pLevels && levels.nWidth > 0 && levels.nHeight > 0)
        return Draw(text, x, y, levels);
    return DrawReport{};
}

template <class Target>
GlyphImage FreeTypeFace::ImageFor(const Source& source, char32_t c, int nPixels, const GlyphWindow& window,
                                  const Target&) const
{
    return source.pFile->Render(c, nPixels, source.bEmbolden, window, !m_style.bUnclipped);
}

// For GlyphLevels both overloads fit equally well and the language prefers this non-template one.
// RenderGrey takes no window, so clipping to the target is left to DrawGlyph.
GlyphImage FreeTypeFace::ImageFor(const Source& source, char32_t c, int nPixels, const GlyphWindow&,
                                  const GlyphLevels&) const
{
    return source.pFile->RenderGrey(c, nPixels, source.bEmbolden, !m_style.bUnclipped);
}

template <class Target>
DrawReport FreeTypeFace::Draw(std::u32string_view text, int x, int y, const Target& cell)
{
    DrawReport report;
    const int nBaseline = y + m_metrics.nAscent;
    report.baseline = nBaseline;
    int nPen = x;
    for (char32_t c : text) {
        // The target's edges seen from the pen, with y upwards from the baseline: pen 10 and
        // baseline 12 in a 32 by 16 target give {-10, 22, -4, 12}.
        const GlyphWindow window{-nPen, cell.nWidth - nPen, nBaseline - cell.nHeight, nBaseline};
        const Source source = SourceOf(c);
        const GlyphImage image = ImageFor(source, c, m_style.nPixels, window, cell);
        if (source.nFallback >= 0)
            report.fallbacks |= std::uint32_t{1} << source.nFallback;
        report.bNoGlyph |= image.bNoGlyph;
        report.bFontCellCut |= image.bCut;
        report.bInkCut |= CutByCell(image, nPen, nBaseline, cell.nWidth, cell.nHeight);
        DrawGlyph(image, nPen, nBaseline, cell);
        // An image without bits, adds no ink box, yet its advance still moves the pen.
        if (image.pBits)
            report.ink.Add({nPen - x + image.nLeft, image.nTop, image.nWidth, image.nRows});
        nPen += image.nAdvance;
    }
    // Must be set before the lines, since DrawLine takes its width from it.
    report.advance = nPen - x;
    if (m_style.bUnderline)
        DrawLine(cell, x, nBaseline, m_metrics.nUnderlinePos, m_metrics.nUnderlineThickness, report);
    if (m_style.bStrikeOut)
        DrawLine(cell, x, nBaseline, m_metrics.nStrikeOutPos, m_metrics.nStrikeOutThickness, report);
    return report;
}

// An underline or strike-out line of t rows over the text's advance, its
// middle nPos rows above the baseline.
template <class Target>
void FreeTypeFace::DrawLine(const Target& cell, int x, int nBaseline, int nPos, int t, DrawReport& report)
{
    // With baseline 12, nPos -2 and t 2, the line fills rows 13 and 14. FillRun clips it, while
    // the ink box below records its full size.
    FillRun(cell, x, nBaseline - (nPos + t / 2), report.advance, t);
    report.ink.Add({0, nPos + t / 2, report.advance, t});
}

// Expands only the bytes under the visible columns, a row at a time, and
// ORs them into the cell so earlier glyphs keep their ink.
void FreeTypeFace::DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphCell& cell)
{
    if (!image.pBits)
        return;
    const int x0 = nPenX + image.nLeft, y0 = nBaseline - image.nTop;
    const int c0 = std::max(0, -x0), c1 = std::min(image.nWidth, cell.nWidth - x0);
    const int r0 = std::max(0, -y0), r1 = std::min(image.nRows, cell.nHeight - y0);
    // An empty range must leave here, before the byte range is worked out from c1 - 1.
    if (c0 >= c1 || r0 >= r1)
        return;
    // Sized for a whole row, so the buffer is indexed by image column although only bytes b0 to b1
    // are refreshed.
    m_row.resize(static_cast<std::size_t>(image.nPitch) * 8);
    const int b0 = c0 / 8, b1 = (c1 - 1) / 8;
    for (int r = r0; r < r1; ++r) {
        const std::uint8_t* src = image.pBits + static_cast<std::size_t>(r) * image.nPitch;
        for (int b = b0; b <= b1; ++b)
            std::memcpy(m_row.data() + 8 * b, kDotsOfByte[src[b]].data(), 8);
        std::uint8_t* dst = cell.pDots + static_cast<std::size_t>(y0 + r) * cell.nWidth;
        for (int c = c0; c < c1; ++c)
            dst[x0 + c] |= m_row[static_cast<std::size_t>(c)];
    }
}

// Shifts the visible columns of each 1-bit row to the glyph's column and ORs
// them into the packed rows, a byte at a time.
void FreeTypeFace::DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphRows& rows)
{
    if (!image.pBits)
        return;
    const int x0 = nPenX + image.nLeft, y0 = nBaseline - image.nTop;
    // Columns here are those of the target, unlike the rows below and the other overloads, because
    // the loop walks target bytes.
    const int c0 = std::max(0, x0), c1 = std::min(rows.nWidth, x0 + image.nWidth);
    const int r0 = std::max(0, -y0), r1 = std::min(image.nRows, rows.nHeight - y0);
    if (c0 >= c1 || r0 >= r1)
        return;
    for (int r = r0; r < r1; ++r) {
        const std::uint8_t* src = image.pBits + static_cast<std::size_t>(r) * image.nPitch;
        std::uint8_t* dst = rows.pBits + static_cast<std::size_t>(y0 + r) * rows.nPitch;
        // With x0 = 5, byte 0 reads from image column -5, giving five blank dots first, and byte 1
        // from column 3. The mask drops padding bits past the glyph's width or the target's edge.
        for (int b = c0 / 8; b <= (c1 - 1) / 8; ++b)
            dst[b] |= static_cast<std::uint8_t>(Octet(src, image.nPitch, 8 * b - x0) & ColumnMask(b, c0, c1));
    }
}

// Keeps the most coverage of the glyphs drawn on each dot.
void FreeTypeFace::DrawGlyph(const GlyphImage& image, int nPenX, int nBaseline, const GlyphLevels& levels)
{
    if (!image.pBits)
        return;
    const int x0 = nPenX + image.nLeft, y0 = nBaseline - image.nTop;
    const int c0 = std::max(0, -x0), c1 = std::min(image.nWidth, levels.nWidth - x0);
    const int r0 = std::max(0, -y0), r1 = std::min(image.nRows, levels.nHeight - y0);
    for (int r = r0; r < r1; ++r) {
        const std::uint8_t* src = image.pBits + static_cast<std::size_t>(r) * image.nPitch;
        std::uint8_t* dst = levels.pLevels + static_cast<std::size_t>(y0 + r) * levels.nWidth + x0;
        // Both pointers skip the hidden columns: with x0 = -3, image column 3 lands on target
        // column 0.
        KeepMost(dst + c0, src + c0, c1 - c0);
    }
}

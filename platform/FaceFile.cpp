#include "platform/FaceFile.h"

#include "platform/Cp936.h"
#include "platform/FontBytes.h"
#include "platform/Vdmx.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// No auto-hinter: faces without bytecode must keep their own outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
// Grey glyphs keep the face's own hinting for anti-aliased output, again
// without the auto-hinter.
constexpr FT_Int32 kGreyLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_AUTOHINT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;

// The shared pointer calls FT_Done_FreeType when the last face holding the library goes. Null when
// FreeType cannot start, which OpenWith reports as a failed open.
std::shared_ptr<FT_LibraryRec_> NewLibrary()
{
    FT_Library p = nullptr;
    if (FT_Init_FreeType(&p) != 0)
        return nullptr;
    return std::shared_ptr<FT_LibraryRec_>(p, FT_Done_FreeType);
}

// The faces of one thread share a library; a face for another thread gets
// one of its own (FreeType's library objects are not thread-safe).
std::shared_ptr<FT_LibraryRec_> SharedLibrary()
{
    static const std::shared_ptr<FT_LibraryRec_> s_library = NewLibrary();
    return s_library;
}

// A face inspected, not drawn with, reads what FreeType asks for from the
// file as it asks, without mapping it (a file cut meanwhile reads short).
unsigned long ReadStream(FT_Stream stream, unsigned long nOffset, unsigned char* pBuffer, unsigned long nCount)
{
    if (nCount == 0)
        return nOffset <= stream->size ? 0 : 1;  // a seek: 0 for success
    const ssize_t n = ::pread(static_cast<int>(stream->descriptor.value), pBuffer, nCount, static_cast<off_t>(nOffset));
    return n > 0 ? static_cast<unsigned long>(n) : 0;
}

void CloseStream(FT_Stream stream)
{
    ::close(static_cast<int>(stream->descriptor.value));
}

// Bitmap-only faces have no units per em: nothing scales.
int Scale(long nUnits, int nPixels, int nUnitsPerEm)
{
    if (nUnitsPerEm <= 0)
        return 0;
    // Rounds to the nearest pixel: 1900 units at 16 pixels with 2048 units per em are 14.84, so
    // 15.
    return static_cast<int>(std::lround(static_cast<double>(nUnits) * nPixels / nUnitsPerEm));
}

// FreeType marks a missing OS/2 table with version 0xFFFF; callers get null for it and need only
// one test.
const TT_OS2* Os2Table(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF ? os2 : nullptr;
}

// A glyph box in 26.6 units.
struct Box {
    FT_Pos left, bottom, right, top;
};

// The rasteriser pulls dropout pixels onto the edge of its target, so the
// target is clipped to the cell's rows and rounded outward before drawing.
Box ClipAndRound(Box box, const FaceMetrics& metrics)
{
    box.top = std::min<FT_Pos>(box.top, FT_Pos{metrics.nAscent} * 64);
    box.bottom = std::max<FT_Pos>(box.bottom, -FT_Pos{metrics.nDescent} * 64);
    // 64 units make a pixel. The mask rounds down, below zero too, and adding 63 first rounds up:
    // left -10 becomes -64, right 70 becomes 128.
    return {box.left & -64, box.bottom & -64, (box.right + 63) & -64, (box.top + 63) & -64};
}

// Whether clipping to the cell's rows dropped ink of an outline: a row
// beyond the cell draws only where the outline reaches the row's centre.
bool OutlineLosesRows(const Box& box, const Box& clipped)
{
    // Half a pixel is 32 units. With an ascent of 14 the clipped top is 896: a box top of 925
    // misses the next row's centre (893), one of 930 passes it (898).
    return box.top - 32 > clipped.top || box.bottom + 32 < clipped.bottom;
}

// Boxes up to this many dots (beyond any glyph of the 400-pixel limit) are
// rasterised whole, as the exact dots need. Larger ones (ems of thousands
// of pixels, or a hostile font's outlines) are cut to the window first, with
// slack so that dropout pixels moved onto the cut edge stay outside the
// cell; this also bounds the work a single glyph costs.
constexpr FT_Pos kMaxWholeBoxDots = FT_Pos{1024} * 1024;
constexpr FT_Pos kWindowSlack = 8;

Box WithinWindow(const Box& box, const GlyphWindow& window)
{
    // The edges are already multiples of 64, so the divisions are exact.
    if ((box.right - box.left) / 64 * ((box.top - box.bottom) / 64) <= kMaxWholeBoxDots)
        return box;
    // A box wholly outside the window comes out with its edges crossed, giving a width or height
    // of zero or less; the caller must test for that before it allocates.
    return {std::max<FT_Pos>(box.left, (window.nLeft - kWindowSlack) * 64),
            std::max<FT_Pos>(box.bottom, (window.nBottom - kWindowSlack) * 64),
            std::min<FT_Pos>(box.right, (window.nRight + kWindowSlack) * 64),
            std::min<FT_Pos>(box.top, (window.nTop + kWindowSlack) * 64)};
}

// Expects edges rounded to whole pixels. nTop counts upward from the baseline while rows run
// downward from it. The pitch is for one-bit rows, so 11 dots take 2 bytes; grey images set their
// own afterwards.
GlyphImage PlacedImage(const Box& box)
{
    GlyphImage image;
    image.nLeft = static_cast<int>(box.left / 64);
    image.nTop = static_cast<int>(box.top / 64);
    image.nWidth = static_cast<int>((box.right - box.left) / 64);
    image.nRows = static_cast<int>((box.top - box.bottom) / 64);
    image.nPitch = (image.nWidth + 7) / 8;
    return image;
}

// With a negative pitch the buffer begins with the bottom row. For 3 rows of pitch -2 the top row
// is at buffer + 4, and adding the pitch for each further row reaches 2, then 0.
const unsigned char* TopRow(const FT_Bitmap& bitmap)
{
    if (bitmap.pitch >= 0)
        return bitmap.buffer;
    return bitmap.buffer - static_cast<std::ptrdiff_t>(bitmap.rows - 1) * bitmap.pitch;
}

// Copies the first rows of a bitmap into one-bit rows; grey strikes count
// a dot as ink from half intensity up.
void CopyMonoRows(FT_Library library, const FT_Bitmap& source, int nRows, int nPitch, std::uint8_t* pOut)
{
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    const bool bMono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    // A bitmap that cannot be converted copies no rows and leaves the output as the caller zeroed
    // it.
    if (!bMono && FT_Bitmap_Convert(library, &source, &grey, 1) != 0)
        nRows = 0;
    const FT_Bitmap& from = bMono ? source : grey;
    const unsigned nWidth = from.width;
    for (int r = 0; r < nRows; ++r) {
        const unsigned char* row = TopRow(from) + static_cast<std::ptrdiff_t>(r) * from.pitch;
        std::uint8_t* out = pOut + static_cast<std::size_t>(r) * nPitch;
        if (bMono) {
            std::memcpy(out, row, (nWidth + 7) / 8);
            // Clears the padding after the last dot: for a width of 11 the second byte is masked
            // with 0xE0. Stray bits there would show up as ink in the column that emboldening
            // adds.
            if (nWidth % 8)
                out[nWidth / 8] &= static_cast<std::uint8_t>(0xFF << (8 - nWidth % 8));
            continue;
        }
        // With 256 levels 128 counts as ink and 127 does not. Dots are OR-ed in, so the output
        // must start as zeros.
        for (unsigned x = 0; x < nWidth; ++x)
            if (row[x] * 2u >= from.num_grays)
                out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    FT_Bitmap_Done(library, &grey);
}

// Whether a bitmap has ink in its rows from nFirst on.
bool HasInkFromRow(const FT_Bitmap& source, int nFirst)
{
    const bool bMono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    // A start at or past the last row finds nothing, so a glyph that kept all its rows is not
    // reported as cut.
    for (unsigned r = static_cast<unsigned>(std::max(nFirst, 0)); r < source.rows; ++r) {
        const unsigned char* row = TopRow(source) + static_cast<std::ptrdiff_t>(r) * source.pitch;
        for (unsigned x = 0; x < source.width; ++x) {
            const bool bInk = bMono ? (row[x / 8] >> (7 - x % 8) & 1) != 0 : row[x] * 2u >= source.num_grays;
            if (bInk)
                return true;
        }
    }
    return false;
}

// Bitmap emboldening: each row OR-ed with itself one dot to the right.
void EmboldenRow(std::uint8_t* pRow, int nPitch)
{
    // Goes from right to left so that the byte to the left still has its old value when its lowest
    // bit is carried over: 01 00 becomes 01 80. The row needs room for one more dot, which
    // CopyBitmap adds to the width.
    for (int i = nPitch - 1; i >= 0; --i)
        pRow[i] = static_cast<std::uint8_t>(pRow[i] | pRow[i] >> 1 | (i > 0 ? pRow[i - 1] << 7 : 0));
}

// The fallback serves both a missing property and one that holds text instead of a number.
int BdfInteger(FT_Face face, const char* pName, int nFallback)
{
    BDF_PropertyRec prop;
    if (FT_Get_BDF_Property(face, pName, &prop) != 0)
        return nFallback;
    if (prop.type == BDF_PROPERTY_TYPE_INTEGER)
        return static_cast<int>(prop.u.integer);
    if (prop.type == BDF_PROPERTY_TYPE_CARDINAL)
        return static_cast<int>(prop.u.cardinal);
    return nFallback;
}

// The strike with the largest size not above nPixels, else the smallest.
int BestStrike(FT_Face face, int nPixels)
{
    // From strikes of 12, 16 and 24, a request for 20 takes 16 and a request for 10 takes 12.
    // Among strikes of equal size the first wins. The caller makes sure there is at least one.
    int nBest = -1, nBestSize = 0, nSmallest = 0, nSmallestSize = 0;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const int nSize = static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6);
        if (nSize <= nPixels && (nBest < 0 || nSize > nBestSize))
            nBest = i, nBestSize = nSize;
        if (i == 0 || nSize < nSmallestSize)
            nSmallest = i, nSmallestSize = nSize;
    }
    return nBest >= 0 ? nBest : nSmallest;
}

// An odd last byte is ignored. Surrogate pairs are joined; a lone surrogate adds nothing, since
// CodePointToUtf8 returns no bytes for it.
std::string Utf16BeToUtf8(const FT_Byte* p, FT_UInt nBytes)
{
    std::u16string units;
    for (FT_UInt i = 0; i + 1 < nBytes; i += 2)
        units.push_back(static_cast<char16_t>(p[i] << 8 | p[i + 1]));
    std::string out;
    const int32_t n = static_cast<int32_t>(units.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U16_NEXT(units.data(), i, n, c);
        out += CodePointToUtf8(static_cast<char32_t>(c));
    }
    return out;
}

// The last grey image drawn, kept for the same glyph asked for again (it
// stands outside Impl so that it is complete where optional needs it).
struct LastGrey {
    char32_t c = 0;
    int nPixels = 0;
    bool bEmbolden = false;
    bool bClip = false;
    GlyphImage image;
    std::vector<std::uint8_t> bits;  // what image.pBits points into
};

// The last one-bit image drawn whole (not cut to a window), while its dots
// are still in Impl::bits.
struct LastMono {
    char32_t c = 0;
    int nPixels = 0;
    bool bEmbolden = false;
    bool bClip = false;
    GlyphImage image;
};

}  // namespace

struct FaceFile::Impl {
    // What is kept for a pixel size once it has been used. The size object belongs to the face and
    // is freed with it.
    struct SizeSlot {
        FT_Size size = nullptr;
        FaceMetrics metrics;
        bool bStrike = false;  // a scalable face drawing from an embedded strike
    };

    std::shared_ptr<FT_LibraryRec_> library;
    std::shared_ptr<const FontBytes> bytes;  // the file, shared with the faces opened again
    std::unique_ptr<FT_StreamRec> stream;    // or, for a face inspected, the file read as needed
    std::string strFile;
    int nIndex = 0;
    FT_Face face = nullptr;
    std::vector<FT_Byte> vdmx;
    std::map<int, SizeSlot> sizes;
    int nActive = 0;
    std::vector<std::uint8_t> bits;
    std::vector<std::uint8_t> wholeBits;  // the outline drawn whole, for InkBeyondRows
    // The last grey image and what drew it: a glyph drawn whole is drawn
    // once to learn its box and again into it, alike.
    std::optional<LastGrey> lastGrey;
    // The same for one-bit images; a window that cuts an image keeps it out.
    std::optional<LastMono> lastMono;
    bool bWindowCut = false;  // the last outline was drawn only near its window

    // This body runs before the members are destroyed, so the face is closed while its library and
    // mapped pages still exist.
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);  // frees the size objects too
    }

    void LoadVdmx()
    {
        // With a length of zero and no buffer, the first call only reports the table's size; the
        // second one reads it.
        FT_ULong nLength = 0;
        if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_VDMX, 0, nullptr, &nLength) != 0)
            return;
        vdmx.resize(nLength);
        if (FT_Load_Sfnt_Table(face, TTAG_VDMX, 0, vdmx.data(), &nLength) != 0)
            vdmx.clear();
    }

    SizeSlot& Activate(int nPixels)
    {
        auto it = sizes.find(nPixels);
        if (it != sizes.end()) {
            if (nActive != nPixels)
                FT_Activate_Size(it->second.size);
            nActive = nPixels;
            return it->second;
        }
        SizeSlot slot;
        // The new size object has to be active before a pixel size is chosen, because FreeType
        // applies the choice to the active one.
        if (FT_New_Size(face, &slot.size) == 0)
            FT_Activate_Size(slot.size);
        // A width of 0 means the same as the height. A bitmap-only face cannot be scaled and takes
        // its nearest strike instead.
        if (FT_IS_SCALABLE(face))
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(nPixels));
        else if (face->num_fixed_sizes > 0)
            FT_Select_Size(face, BestStrike(face, nPixels));
        // Comes after the size is chosen: a bitmap-only face reads its fallback ascent and descent
        // from the active size.
        slot.metrics = ComputeMetrics(nPixels);
        slot.bStrike = FT_IS_SCALABLE(face) && HasStrike(nPixels);
        nActive = nPixels;
        return sizes.emplace(nPixels, slot).first->second;
    }

    // Unlike BestStrike this wants an exact match after rounding to whole pixels: a strike of 15.5
    // pixels (992 units) counts as 16.
    bool HasStrike(int nPixels) const
    {
        for (int i = 0; i < face->num_fixed_sizes; ++i)
            if (((face->available_sizes[i].y_ppem + 32) & -64) == nPixels * 64)
                return true;
        return false;
    }

    FaceMetrics ComputeMetrics(int nPixels) const
    {
        FaceMetrics m;
        // Runs first, since LineMetrics derives its defaults from the ascent set here.
        VerticalMetrics(nPixels, m);
        LineMetrics(nPixels, m);
        return m;
    }

    // Takes ascent and descent from the OS/2 Windows values, else from hhea, else from FreeType's
    // own. Where the font's VDMX table has an entry for this size, its pixel bounds replace the
    // scaled result. Descent is kept as a positive distance below the baseline.
    void VerticalMetrics(int nPixels, FaceMetrics& m) const
    {
        if (!FT_IS_SCALABLE(face)) {
            m.nAscent = BdfInteger(face, "FONT_ASCENT", static_cast<int>(face->size->metrics.ascender >> 6));
            m.nDescent = BdfInteger(face, "FONT_DESCENT", static_cast<int>(-face->size->metrics.descender >> 6));
            return;
        }
        const TT_OS2* os2 = Os2Table(face);
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        long nAscent = face->ascender, nDescent = -face->descender;
        // Both values zero means the font left them unset, so hhea is tried.
        if (os2 && os2->usWinAscent + os2->usWinDescent != 0) {
            nAscent = os2->usWinAscent;
            // Read as a signed number, so a descent stored negative still comes out positive:
            // 0xFF38 is -200 and gives 200.
            nDescent = std::abs(static_cast<std::int16_t>(os2->usWinDescent));
        } else if (hhea) {
            nAscent = hhea->Ascender;
            nDescent = -hhea->Descender;
        }
        m.nAscent = Scale(nAscent, nPixels, face->units_per_EM);
        m.nDescent = Scale(nDescent, nPixels, face->units_per_EM);
        if (const auto bounds = FindVdmxBounds(vdmx.data(), vdmx.size(), nPixels)) {
            m.nAscent = bounds->nYMax;
            // nYMin lies below the baseline and is negative there: -3 becomes a descent of 3.
            m.nDescent = -bounds->nYMin;
        }
    }

    void LineMetrics(int nPixels, FaceMetrics& m) const
    {
        // An ascent of 14 gives a thickness of 1, one of 40 gives 3. These defaults stay for
        // bitmap-only faces and for fonts whose tables leave the line values at zero.
        const int nDefaultThickness = m.nAscent / 20 + 1;
        m.nUnderlinePos = 0;
        m.nUnderlineThickness = nDefaultThickness;
        m.nStrikeOutPos = m.nAscent / 2;
        m.nStrikeOutThickness = nDefaultThickness;
        if (!FT_IS_SCALABLE(face))
            return;
        const int nUpem = face->units_per_EM;
        const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        if (post && (post->underlinePosition || post->underlineThickness)) {
            m.nUnderlinePos = Scale(post->underlinePosition, nPixels, nUpem);
            // A thin line must not vanish at small sizes: 50 units of 1000 at 8 pixels round to 0
            // and are raised to 1.
            m.nUnderlineThickness = std::max(1, Scale(post->underlineThickness, nPixels, nUpem));
        }
        const TT_OS2* os2 = Os2Table(face);
        if (os2 && (os2->yStrikeoutPosition || os2->yStrikeoutSize)) {
            m.nStrikeOutPos = Scale(os2->yStrikeoutPosition, nPixels, nUpem);
            m.nStrikeOutThickness = std::max(1, Scale(os2->yStrikeoutSize, nPixels, nUpem));
        }
    }

    // A glyph that fails to load hinted is loaded again unhinted.
    bool Load(FT_UInt nGlyph, FT_Int32 nExtraFlags, FT_Int32 nFlags = kLoadFlags)
    {
        if (FT_Load_Glyph(face, nGlyph, nFlags | nExtraFlags) == 0)
            return true;
        return FT_Load_Glyph(face, nGlyph, nFlags | nExtraFlags | FT_LOAD_NO_HINTING) == 0;
    }

    int RoundAdvance(FT_Pos nAdvance, int nPixels) const
    {
        // Rounds a partial pixel up: 513 units, just over 8 pixels, become 9.
        int nWidth = static_cast<int>((nAdvance + 63) >> 6);
        const TT_OS2* os2 = FT_IS_FIXED_WIDTH(face) ? Os2Table(face) : nullptr;
        // In a fixed-width font, a character twice the average width becomes exactly two rounded
        // halves. With an average of 500 in 1000 units at 15 pixels, the full width is 15 but a
        // half rounds to 8, so 16 is returned and two half-width characters fill one full-width
        // one.
        if (os2 && nWidth == Scale(2L * os2->xAvgCharWidth, nPixels, face->units_per_EM))
            nWidth = 2 * Scale(os2->xAvgCharWidth, nPixels, face->units_per_EM);
        return nWidth;
    }

    GlyphImage RasteriseOutline(const FaceMetrics& metrics, int nPixels, bool bEmbolden, const GlyphWindow& window)
    {
        FT_GlyphSlot slot = face->glyph;
        Box box;
        if (bEmbolden) {
            FT_Outline_Embolden(&slot->outline, nPixels * 64 / 24);
            FT_BBox cbox;
            FT_Outline_Get_CBox(&slot->outline, &cbox);
            box = {cbox.xMin, cbox.yMin, cbox.xMax, cbox.yMax};
        } else {
            const FT_Glyph_Metrics& gm = slot->metrics;
            box = {gm.horiBearingX, gm.horiBearingY - gm.height, gm.horiBearingX + gm.width, gm.horiBearingY};
        }
        const Box clipped = ClipAndRound(box, metrics);
        const Box target = WithinWindow(clipped, window);
        bWindowCut = target.left != clipped.left || target.bottom != clipped.bottom || target.right != clipped.right ||
                     target.top != clipped.top;
        GlyphImage image = PlacedImage(target);
        image.bCut = OutlineLosesRows(box, clipped) && InkBeyondRows(slot->outline, box, clipped);
        if (image.nWidth <= 0 || image.nRows <= 0)
            return {};
        bits.assign(static_cast<std::size_t>(image.nPitch) * image.nRows, 0);
        FT_Outline_Translate(&slot->outline, -target.left, -target.bottom);
        if (!DrawOutline(slot->outline, image, bits.data(), false))
            return {};
        image.pBits = bits.data();
        return image;
    }

    // Rasterises the outline, already moved to the image's origin, into
    // pBits: one bit a dot, or 8-bit coverage for grey.
    bool DrawOutline(FT_Outline& outline, const GlyphImage& image, std::uint8_t* pBits, bool bGrey)
    {
        FT_Bitmap bitmap{};
        bitmap.rows = static_cast<unsigned>(image.nRows);
        bitmap.width = static_cast<unsigned>(image.nWidth);
        // A positive pitch makes the first row in memory the top one. pBits must hold nPitch bytes
        // for each of nRows rows.
        bitmap.pitch = image.nPitch;
        bitmap.buffer = pBits;
        bitmap.num_grays = bGrey ? 256 : 2;
        bitmap.pixel_mode = bGrey ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
        return FT_Outline_Get_Bitmap(library.get(), &outline, &bitmap) == 0;
    }

    // Whether the outline drawn whole has ink above clipped.top or below
    // clipped.bottom; the outline is left where it was. A box too large to
    // draw whole counts as cut.
    bool InkBeyondRows(FT_Outline& outline, const Box& box, const Box& clipped)
    {
        // Rounded outward like the clipped box but without the limit to the cell's rows, so the
        // lost ink is still in it.
        const Box whole{box.left & -64, box.bottom & -64, (box.right + 63) & -64, (box.top + 63) & -64};
        const GlyphImage shape = PlacedImage(whole);
        if (shape.nWidth <= 0 || shape.nRows <= 0)
            return false;
        if (FT_Pos{shape.nWidth} * shape.nRows > kMaxWholeBoxDots)
            return true;
        std::vector<std::uint8_t>& dots = wholeBits;
        dots.assign(static_cast<std::size_t>(shape.nPitch) * shape.nRows, 0);
        FT_Outline_Translate(&outline, -whole.left, -whole.bottom);
        const bool bDrawn = DrawOutline(outline, shape, dots.data(), false);
        // Undone whether or not the drawing worked, because the caller moves the outline from its
        // original place.
        FT_Outline_Translate(&outline, whole.left, whole.bottom);
        if (!bDrawn)
            return true;
        // Counts the rows outside the cell: a whole top of 1024 and a clipped top of 896 leave 2
        // above. Row 0 is the topmost, so these are rows 0 and 1.
        const int nAbove = static_cast<int>(std::max<FT_Pos>(0, whole.top - clipped.top) / 64);
        const int nBelow = static_cast<int>(std::max<FT_Pos>(0, clipped.bottom - whole.bottom) / 64);
        auto rowHasInk = [&](int r) {
            const auto* row = dots.data() + static_cast<std::size_t>(r) * shape.nPitch;
            return std::any_of(row, row + shape.nPitch, [](std::uint8_t b) { return b != 0; });
        };
        for (int r = 0; r < shape.nRows; ++r) {
            if ((r < nAbove || r >= shape.nRows - nBelow) && rowHasInk(r))
                return true;
        }
        return false;
    }

    // The outline's box, clipped to the cell's rows and rounded outward as
    // the one-bit drawing's, with 8-bit coverage in it.
    GlyphImage RasteriseGrey(const FaceMetrics& metrics, int nPixels, bool bEmbolden)
    {
        FT_Outline& outline = face->glyph->outline;
        if (bEmbolden)
            FT_Outline_Embolden(&outline, nPixels * 64 / 24);
        // The glyph's metrics hold its box (rounded outward when hinted),
        // which clips and rounds to the same dots; only a box the clip cuts
        // needs the exact one to tell whether rows lose ink.
        const FT_Glyph_Metrics& gm = face->glyph->metrics;
        Box box{gm.horiBearingX, gm.horiBearingY - gm.height, gm.horiBearingX + gm.width, gm.horiBearingY};
        if (bEmbolden || OutlineLosesRows(box, ClipAndRound(box, metrics))) {
            FT_BBox cbox;
            FT_Outline_Get_CBox(&outline, &cbox);
            box = {cbox.xMin, cbox.yMin, cbox.xMax, cbox.yMax};
        }
        const Box clipped = ClipAndRound(box, metrics);
        GlyphImage image = PlacedImage(clipped);
        image.bCut = OutlineLosesRows(box, clipped);
        image.nPitch = image.nWidth;
        image.nBpp = 8;
        if (image.nWidth <= 0 || image.nRows <= 0 || FT_Pos{image.nWidth} * image.nRows > kMaxWholeBoxDots)
            return {};
        bits.assign(static_cast<std::size_t>(image.nPitch) * image.nRows, 0);
        FT_Outline_Translate(&outline, -clipped.left, -clipped.bottom);
        if (!DrawOutline(outline, image, bits.data(), true))
            return {};
        image.pBits = bits.data();
        return TrimmedToInk(image);
    }

    // The rounded box holds edge rows and columns the outline only grazes,
    // with no coverage: the image shrinks to its lit dots.
    static GlyphImage TrimmedToInk(GlyphImage image)
    {
        int c0 = image.nWidth, c1 = 0, r0 = image.nRows, r1 = 0;
        for (int r = 0; r < image.nRows; ++r) {
            const std::uint8_t* row = image.pBits + static_cast<std::size_t>(r) * image.nPitch;
            int first = 0, end = image.nWidth;
            while (first < end && row[first] == 0)
                ++first;
            if (first == end)
                continue;
            while (row[end - 1] == 0)
                --end;
            c0 = std::min(c0, first), c1 = std::max(c1, end);
            r0 = std::min(r0, r), r1 = r + 1;
        }
        if (c0 >= c1)
            return {};
        image.pBits += static_cast<std::size_t>(r0) * image.nPitch + c0;
        image.nLeft += c0;
        image.nTop -= r0;
        image.nWidth = c1 - c0;
        image.nRows = r1 - r0;
        return image;
    }

    // A strike glyph's one-bit dots as full coverage.
    GlyphImage WidenToGrey(GlyphImage image)
    {
        if (!image.pBits)
            return image;
        // A separate buffer is needed because image.pBits points into bits, which is replaced only
        // after everything has been read.
        std::vector<std::uint8_t> grey(static_cast<std::size_t>(image.nWidth) * image.nRows);
        for (int r = 0; r < image.nRows; ++r)
            for (int c = 0; c < image.nWidth; ++c)
                if (image.pBits[static_cast<std::size_t>(r) * image.nPitch + c / 8] >> (7 - c % 8) & 1)
                    grey[static_cast<std::size_t>(r) * image.nWidth + c] = 0xFF;
        bits = std::move(grey);
        image.pBits = bits.data();
        image.nPitch = image.nWidth;
        image.nBpp = 8;
        return image;
    }

    // Strike glyphs keep their first rows: one taller than the ascent is
    // pushed down and loses rows at the bottom.
    GlyphImage CopyBitmap(const FaceMetrics& metrics, bool bEmbolden)
    {
        const FT_GlyphSlot slot = face->glyph;
        // A bitmap glyph may state a box and carry no dots.
        if (!slot->bitmap.buffer)
            return {};
        // Held as signed FT_Pos: rows is unsigned in FreeType, and the bottom edge is negative for
        // a glyph reaching below the baseline.
        const FT_Pos nRows = slot->bitmap.rows;
        // Emboldening smears each row one dot to the right, which needs one more column.
        const FT_Pos nWidth = slot->bitmap.width + (bEmbolden ? 1 : 0);
        const Box box{slot->bitmap_left * 64, (slot->bitmap_top - nRows) * 64, (slot->bitmap_left + nWidth) * 64,
                      slot->bitmap_top * 64};
        // With a top of 16, 20 rows, an ascent of 14 and a descent of 4, the image spans 14 to -4:
        // the first 18 rows are kept, starting two lower, and the last 2 are lost.
        GlyphImage image = PlacedImage(ClipAndRound(box, metrics));
        if (image.nWidth <= 0 || image.nRows <= 0)
            return {};
        // The copied rows are the first ones, so only ink from row nRows on is lost.
        image.bCut = HasInkFromRow(slot->bitmap, image.nRows);
        bits.assign(static_cast<std::size_t>(image.nPitch) * image.nRows, 0);
        CopyMonoRows(library.get(), slot->bitmap, image.nRows, image.nPitch, bits.data());
        if (bEmbolden)
            for (int r = 0; r < image.nRows; ++r)
                EmboldenRow(bits.data() + static_cast<std::size_t>(r) * image.nPitch, image.nPitch);
        image.pBits = bits.data();
        return image;
    }
};

FaceFile::FaceFile(std::unique_ptr<Impl> pImpl) : m_pImpl(std::move(pImpl)) {}

FaceFile::~FaceFile() = default;

namespace {

// The face Problem found sound, kept for the Open that follows the check:
// a face opened over the same bytes, with a library of its own, is the
// face Open would make, so it is not opened twice.
std::mutex s_checkedMutex;
std::shared_ptr<FaceFile> s_pChecked;

}  // namespace

std::shared_ptr<FaceFile> FaceFile::Open(const std::string& strFile, int nIndex)
{
    std::string strWhy;
    std::shared_ptr<const FontBytes> pBytes = FontBytes::Read(strFile, strWhy);
    std::shared_ptr<FaceFile> pChecked;
    {
        const std::lock_guard lock(s_checkedMutex);
        pChecked = std::exchange(s_pChecked, nullptr);
    }
    if (!pBytes)
        return nullptr;
    const Impl* pImpl = pChecked ? pChecked->m_pImpl.get() : nullptr;
    if (pImpl && pImpl->bytes == pBytes && pImpl->nIndex == nIndex && pImpl->strFile == strFile)
        return pChecked;
    return OpenWith(SharedLibrary(), std::move(pBytes), strFile, nIndex);
}

std::shared_ptr<FaceFile> FaceFile::Inspect(const std::string& strFile, int nIndex)
{
    const int fd = ::open(strFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    auto pImpl = std::make_unique<Impl>();
    pImpl->library = SharedLibrary();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !pImpl->library) {
        ::close(fd);
        return nullptr;
    }
    pImpl->stream = std::make_unique<FT_StreamRec>();
    pImpl->stream->descriptor.value = fd;
    pImpl->stream->size = static_cast<unsigned long>(st.st_size);
    pImpl->stream->read = ReadStream;
    pImpl->stream->close = CloseStream;
    pImpl->strFile = strFile;
    pImpl->nIndex = nIndex;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = pImpl->stream.get();
    // FreeType closes the stream itself, when the face is done or fails.
    if (FT_Open_Face(pImpl->library.get(), &args, nIndex, &pImpl->face) != 0) {
        pImpl->face = nullptr;
        return nullptr;
    }
    pImpl->LoadVdmx();
    return std::shared_ptr<FaceFile>(new FaceFile(std::move(pImpl)));
}

std::shared_ptr<FaceFile> FaceFile::Reopen() const
{
    // FreeType's BDF driver copies the whole font into each face it opens,
    // and its PCF driver a compressed file's whole text, so each face for
    // another thread would cost the font once more; a strike's bitmaps are
    // copied faster than a thread could open its face, so bitmap-only faces
    // draw on one thread.
    if (!FT_IS_SCALABLE(m_pImpl->face) || !m_pImpl->bytes)
        return nullptr;
    return OpenWith(NewLibrary(), m_pImpl->bytes, m_pImpl->strFile, m_pImpl->nIndex);
}

std::shared_ptr<FaceFile> FaceFile::OpenWith(std::shared_ptr<FT_LibraryRec_> library,
                                             std::shared_ptr<const FontBytes> pBytes, const std::string& strFile,
                                             int nIndex)
{
    if (!library)
        return nullptr;
    auto pImpl = std::make_unique<Impl>();
    pImpl->library = std::move(library);
    pImpl->bytes = std::move(pBytes);
    pImpl->strFile = strFile;
    pImpl->nIndex = nIndex;
    const FontBytes& bytes = *pImpl->bytes;
    if (FT_New_Memory_Face(pImpl->library.get(), bytes.Data(), static_cast<FT_Long>(bytes.Size()), nIndex,
                           &pImpl->face) != 0) {
        pImpl->face = nullptr;
        return nullptr;
    }
    pImpl->LoadVdmx();
    return std::shared_ptr<FaceFile>(new FaceFile(std::move(pImpl)));
}

std::string FaceFile::Problem(const std::string& strFile, int nIndex)
{
    std::string strWhy;
    // A file checked is opened next: its bytes are kept for that.
    const std::shared_ptr<const FontBytes> pBytes = FontBytes::Read(strFile, strWhy, true);
    if (!pBytes)
        return strWhy;
    // A face that opens has nothing to say; only one that does not is looked
    // into for the reason.
    if (nIndex >= 0) {
        if (std::shared_ptr<FaceFile> pFace = OpenWith(NewLibrary(), pBytes, strFile, nIndex)) {
            const std::lock_guard lock(s_checkedMutex);
            s_pChecked = std::move(pFace);
            return {};
        }
    }
    const std::shared_ptr<FT_LibraryRec_> library = NewLibrary();
    FT_Face face = nullptr;
    const FT_Error error = !library ? FT_Err_Out_Of_Memory
                                    : FT_New_Memory_Face(library.get(), pBytes->Data(),
                                                         static_cast<FT_Long>(pBytes->Size()), -1, &face);
    if (error == FT_Err_Out_Of_Memory)
        return "out of memory opening it";
    if (error != 0)
        return "not a font file (FreeType reads TrueType, OpenType, collections, BDF and PCF)";
    const FT_Long nFaces = face->num_faces;
    FT_Done_Face(face);
    if (nIndex < 0 || nIndex >= nFaces)
        return "holds " + std::to_string(nFaces) + (nFaces == 1 ? " face" : " faces") + ", numbered 0 to " +
               std::to_string(nFaces - 1) + "; there is no face " + std::to_string(nIndex);
    if (!OpenWith(NewLibrary(), pBytes, strFile, nIndex))
        return "face " + std::to_string(nIndex) + " cannot be opened";
    return {};
}

// FreeType returns index 0, the missing-glyph shape, for a character outside the font's map.
bool FaceFile::HasGlyph(char32_t c) const
{
    return FT_Get_Char_Index(m_pImpl->face, c) != 0;
}

std::string FaceFile::FamilyName() const
{
    const char* pName = m_pImpl->face->family_name;
    // FreeType leaves the name null when the font gives none.
    return pName ? std::string(pName) : std::string();
}

bool FaceFile::IsBold() const
{
    return (m_pImpl->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

// Computed on the first request for a size; the reference stays valid as long as this object.
const FaceMetrics& FaceFile::Metrics(int nPixels)
{
    return m_pImpl->Activate(nPixels).metrics;
}

// The width in whole pixels, taken from the outline even where a strike would be drawn, so
// measuring does not depend on strikes. It loads a glyph and so replaces the one in the slot. A
// glyph that cannot be loaded has width 0.
int FaceFile::Advance(char32_t c, int nPixels, bool bEmbolden)
{
    Impl& d = *m_pImpl;
    d.Activate(nPixels);
    const FT_Int32 nExtra = FT_IS_SCALABLE(d.face) ? FT_LOAD_NO_BITMAP : 0;
    if (!d.Load(FT_Get_Char_Index(d.face, c), nExtra))
        return 0;
    return d.RoundAdvance(d.face->glyph->advance.x, nPixels) + (bEmbolden ? 1 : 0);
}

// Unclipped, the rows reach as far as any glyph could.
static FaceMetrics ClipMetrics(const FaceMetrics& metrics, int nPixels, bool bClip)
{
    FaceMetrics clip = metrics;
    if (!bClip)
        clip.nAscent = clip.nDescent = 64 * std::max(nPixels, 1);
    return clip;
}

GlyphImage FaceFile::Render(char32_t c, int nPixels, bool bEmbolden, const GlyphWindow& window, bool bClip)
{
    Impl& d = *m_pImpl;
    if (d.lastMono && d.lastMono->c == c && d.lastMono->nPixels == nPixels && d.lastMono->bEmbolden == bEmbolden &&
        d.lastMono->bClip == bClip)
        return d.lastMono->image;
    d.lastMono.reset();
    d.bWindowCut = false;
    GlyphImage image = DrawMono(c, nPixels, bEmbolden, window, bClip);
    if (!d.bWindowCut)
        d.lastMono = LastMono{c, nPixels, bEmbolden, bClip, image};
    return image;
}

GlyphImage FaceFile::DrawMono(char32_t c, int nPixels, bool bEmbolden, const GlyphWindow& window, bool bClip)
{
    Impl& d = *m_pImpl;
    const Impl::SizeSlot& slot = d.Activate(nPixels);
    const FaceMetrics metrics = ClipMetrics(slot.metrics, nPixels, bClip);
    // A strike's own advance may differ from the outline's, which measuring uses.
    const int nStrikeAdvance = slot.bStrike ? Advance(c, nPixels, bEmbolden) : 0;
    GlyphImage image;
    image.nAdvance = nStrikeAdvance;
    const FT_UInt nGlyph = FT_Get_Char_Index(d.face, c);
    image.bNoGlyph = nGlyph == 0;
    if (!d.Load(nGlyph, 0))
        return image;
    const FT_GlyphSlot glyph = d.face->glyph;
    const int nAdvance = slot.bStrike ? nStrikeAdvance
                                      : d.RoundAdvance(glyph->advance.x, nPixels) + (bEmbolden ? 1 : 0);
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        image = d.RasteriseOutline(metrics, nPixels, bEmbolden, window);
    else if (glyph->format == FT_GLYPH_FORMAT_BITMAP)
        image = d.CopyBitmap(metrics, bEmbolden);
    image.nAdvance = nAdvance;
    image.bNoGlyph = nGlyph == 0;
    return image;
}

GlyphImage FaceFile::RenderGrey(char32_t c, int nPixels, bool bEmbolden, bool bClip)
{
    Impl& d = *m_pImpl;
    if (d.lastGrey && d.lastGrey->c == c && d.lastGrey->nPixels == nPixels && d.lastGrey->bEmbolden == bEmbolden &&
        d.lastGrey->bClip == bClip)
        return d.lastGrey->image;
    d.lastMono.reset();  // its dots are about to be drawn over
    GlyphImage image = DrawGrey(c, nPixels, bEmbolden, bClip);
    // The image's dots move with the buffer they lie in, out of the way of
    // the next one-bit drawing.
    if (!d.lastGrey)
        d.lastGrey.emplace();
    std::swap(d.bits, d.lastGrey->bits);
    d.lastGrey->c = c;
    d.lastGrey->nPixels = nPixels;
    d.lastGrey->bEmbolden = bEmbolden;
    d.lastGrey->bClip = bClip;
    d.lastGrey->image = image;
    return image;
}

GlyphImage FaceFile::DrawGrey(char32_t c, int nPixels, bool bEmbolden, bool bClip)
{
    Impl& d = *m_pImpl;
    const Impl::SizeSlot& slot = d.Activate(nPixels);
    const FaceMetrics metrics = ClipMetrics(slot.metrics, nPixels, bClip);
    const int nAdvance = Advance(c, nPixels, bEmbolden);
    const FT_UInt nGlyph = FT_Get_Char_Index(d.face, c);
    GlyphImage image;
    if (d.Load(nGlyph, 0, slot.bStrike || !FT_IS_SCALABLE(d.face) ? kLoadFlags : kGreyLoadFlags)) {
        const FT_GlyphSlot glyph = d.face->glyph;
        if (glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            image = d.RasteriseGrey(metrics, nPixels, bEmbolden);
        else if (glyph->format == FT_GLYPH_FORMAT_BITMAP)
            image = d.WidenToGrey(d.CopyBitmap(metrics, bEmbolden));
    }
    image.nAdvance = nAdvance;
    image.bNoGlyph = nGlyph == 0;
    return image;
}

// Bit 18 of the OS/2 code page ranges stands for simplified Chinese. The ranges exist from table
// version 1 on; without them the font makes no statement, which is not the same as false.
std::optional<bool> FaceFile::ClaimsGb2312() const
{
    const TT_OS2* os2 = Os2Table(m_pImpl->face);
    if (!os2 || os2->version < 1)
        return std::nullopt;
    return (os2->ulCodePageRange1 >> 18 & 1) != 0;
}

// A Chinese (PRC) name wins as soon as it is met; otherwise the first US English one is returned,
// or an empty string when the font has neither.
std::string FaceFile::FullName() const
{
    const FT_Face face = m_pImpl->face;
    std::string strEnglish;
    const FT_UInt nNames = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < nNames; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT ||
            name.name_id != TT_NAME_ID_FULL_NAME)
            continue;
        // Names in these two encodings are stored as big-endian UTF-16, which the conversion
        // expects; others are passed over.
        if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_UCS_4)
            continue;
        if (name.language_id == TT_MS_LANGID_CHINESE_PRC)
            return Utf16BeToUtf8(name.string, name.string_len);
        if (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES && strEnglish.empty())
            strEnglish = Utf16BeToUtf8(name.string, name.string_len);
    }
    return strEnglish;
}

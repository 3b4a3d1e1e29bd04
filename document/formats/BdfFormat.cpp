/*
 * Turns glyphs into a BDF font and reads such a font back into dots. Writing is held until the
 * end: PrepareGlyph turns one glyph into its box and hex rows, AddGlyph keeps it, and Finish
 * writes the head, which needs the glyph count and the common bounding box, before the glyphs.
 * Reading goes line by line through BdfReader, whose state says whether a glyph is open and which
 * bitmap row comes next. Failures in reading end up in DecodedFile::strError, those in writing in
 * the text Finish returns.
 */
#include "document/formats/BdfFormat.h"

#include "document/ExportOptions.h"
#include "document/GlyphFileReader.h"
#include "document/GlyphFileWriter.h"
#include "document/TextLines.h"
#include "document/formats/CText.h"
#include "document/formats/FormatReading.h"
#include "document/formats/InkDots.h"
#include "platform/Cp936.h"
#include "version/ZellVersion.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<BdfFormat>(options, settings, writer);
}

// A name fit for the FONT line and a property string: printable ASCII
// without the '-' that parts the FONT name and the '"' that ends a string.
std::string FamilyName(const std::string& strFace)
{
    std::string name;
    // Bytes of a Chinese name fail the range test whether char is signed (negative) or unsigned
    // (above 0x7E), so a name made only of them becomes "Zell".
    for (const char c : strFace)
        if (c >= 0x20 && c < 0x7F && c != '-' && c != '"')
            name += c;
    return name.empty() ? "Zell" : name;
}

std::string GlyphName(char32_t cp)
{
    // Four digits up to U+FFFF and five above: 0x4E00 gives uni4E00, 0x1F600 gives u1F600.
    return cp <= 0xFFFF ? "uni" + HexDigits(cp, 4) : "u" + HexDigits(cp, 5);
}

// --- reading

// The numbers after the keyword of a line that starts with it.
bool Fields(std::string_view line, std::string_view keyword, int* values, int n)
{
    // The keyword must be followed by a blank or the line's end, so a longer word that begins with
    // it does not match.
    if (!line.starts_with(keyword) || (line.size() > keyword.size() && line[keyword.size()] != ' '))
        return false;
    const char* p = line.data() + keyword.size();
    const char* end = line.data() + line.size();
    for (int i = 0; i < n; ++i) {
        while (p < end && *p == ' ')
            ++p;
        // False is also the answer when fewer than n numbers can be read; values may then be
        // partly filled.
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        if (ec != std::errc())
            return false;
        p = next;
    }
    return true;
}

// Collects the glyph between STARTCHAR and ENDCHAR in m_glyph and moves it into the file at
// ENDCHAR. One reader serves one text.
class BdfReader {
public:
    explicit BdfReader(DecodedFile& file) : m_file(file) {}

    void Read(std::string_view text)
    {
        for (std::string_view line : SplitLines(text, "\n")) {
            // Files with CRLF ends leave a '\r' here, which would defeat the whole-line
            // comparisons with ENDCHAR, BITMAP and ENDFONT.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!Take(line))
                return;
        }
        // Reached only when no line stopped the reading, so an earlier error is not overwritten.
        if (m_bInChar || !m_bEnded)
            m_file.strError = "the BDF font is cut short";
    }

private:
    bool Fail(const std::string& why)
    {
        m_file.strError = why;
        return false;
    }

    // Handles one line; false stops the reading. The keywords are tried before bitmap rows, which
    // is unambiguous because each of them has a letter that is no hex digit. Inside a glyph, an
    // unknown line such as SWIDTH is skipped before BITMAP but taken as a row after it. An
    // ENCODING outside Unicode, such as -1, becomes code point 0.
    bool Take(std::string_view line)
    {
        int v[4] = {};
        if (line.starts_with("CHARSET_REGISTRY ") && line.find("ISO10646") == std::string_view::npos)
            return Fail("Zell reads BDF fonts encoded by Unicode code point (ISO10646) only");
        if (Fields(line, "FONT_ASCENT", v, 1))
            m_nAscent = std::clamp(v[0], 0, kMaxCellSide);
        else if (Fields(line, "FONT_DESCENT", v, 1))
            m_nDescent = std::clamp(v[0], 0, kMaxCellSide);
        else if (line.starts_with("STARTCHAR"))
            return StartChar();
        else if (line == "ENDFONT")
            m_bEnded = true;
        else if (!m_bInChar)
            return true;
        else if (Fields(line, "ENCODING", v, 1))
            m_glyph.codePoint = v[0] >= 0 && v[0] <= 0x10FFFF ? static_cast<char32_t>(v[0]) : 0;
        else if (Fields(line, "DWIDTH", v, 1))
            m_glyph.advance = v[0];
        else if (Fields(line, "BBX", v, 4))
            return Box(v);
        else if (line == "BITMAP")
            m_nRow = 0;
        else if (line == "ENDCHAR")
            return EndChar();
        else if (m_nRow >= 0)
            return Row(line);
        return true;
    }

    bool StartChar()
    {
        if (m_bInChar)
            return Fail("a BDF glyph starts inside another");
        if (TooManyGlyphs(m_file.glyphs.size() + 1, m_file))
            return false;
        m_bInChar = true;
        m_glyph = {};
        // With -1 still set at ENDCHAR, EndChar refuses a glyph that has no BITMAP line, even one
        // of height 0.
        m_nRow = -1;
        return true;
    }

    bool Box(const int* v)
    {
        // Width and height may be 0, as for a blank, while the offsets may be negative. The bounds
        // are checked before the sides are multiplied and the dots allocated.
        const auto outside = [](int value, int low) { return value < low || value > kMaxCellSide; };
        if (outside(v[0], 0) || outside(v[1], 0) || outside(v[2], -kMaxCellSide) || outside(v[3], -kMaxCellSide))
            return Fail("a BDF glyph's box is outside 0-" + std::to_string(kMaxCellSide) + " dots");
        if (TooManyDots(m_nDots, static_cast<std::size_t>(v[0]) * v[1], m_file))
            return false;
        m_glyph.cell = {v[0], v[1]};
        m_glyph.inkLeft = v[2];
        // BBX gives the box's lower edge and the glyph keeps its upper one: a height of 12 at
        // offset -2 puts the top 10 dots above the baseline.
        m_glyph.inkTop = v[3] + v[1];
        m_glyph.dots.assign(static_cast<std::size_t>(v[0]) * v[1], 0);
        return true;
    }

    bool Row(std::string_view line)
    {
        const int w = m_glyph.cell.nWidth;
        // Rows are padded to whole bytes: 12 dots need (12 + 7) / 8 * 2 = 4 digits. A longer line
        // is accepted and its surplus ignored.
        if (m_nRow >= m_glyph.cell.nHeight || line.size() < static_cast<std::size_t>((w + 7) / 8 * 2))
            return Fail("a BDF glyph's bitmap does not match its box");
        for (int x = 0; x < w; ++x) {
            unsigned nibble = 0;
            const char c = line[static_cast<std::size_t>(x / 4)];
            if (std::from_chars(&c, &c + 1, nibble, 16).ec != std::errc())
                return Fail("a BDF glyph's bitmap holds a character that is not hex");
            // The leftmost dot is the digit's highest bit: x = 5 takes digit 1 and shifts it by 3
            // - 1 = 2.
            m_glyph.dots[static_cast<std::size_t>(m_nRow) * w + x] = (nibble >> (3 - x % 4)) & 1;
        }
        ++m_nRow;
        return true;
    }

    bool EndChar()
    {
        if (m_nRow < m_glyph.cell.nHeight)
            return Fail("a BDF glyph's bitmap has fewer rows than its box");
        m_bInChar = false;
        m_nRow = -1;
        // The file's cell grows to the widest advance, not the widest box. Its height uses the
        // ascent and descent read so far, so these have to precede the last ENDCHAR to count.
        m_file.cell.nWidth = std::max(m_file.cell.nWidth, m_glyph.advance);
        m_file.cell.nHeight = m_nAscent + m_nDescent;
        m_file.glyphs.push_back(std::move(m_glyph));
        return true;
    }

    DecodedFile& m_file;
    // The glyph being read; StartChar resets it after EndChar has moved it away.
    DecodedGlyph m_glyph;
    bool m_bInChar = false;
    bool m_bEnded = false;
    int m_nRow = -1;  // the next bitmap row; -1 before BITMAP
    int m_nAscent = 0;
    int m_nDescent = 0;
    // Carried from glyph to glyph for the limit on dots in Box.
    std::size_t m_nDots = 0;
};

DecodedFile ReadBdf(const std::string& bytes, const DecodeHints&)
{
    DecodedFile file;
    if (!bytes.starts_with("STARTFONT ")) {
        file.strError = "not a BDF font: no STARTFONT line";
        return file;
    }
    BdfReader(file).Read(bytes);
    return file;
}

bool Recognises(std::string_view bytes)
{
    return bytes.starts_with("STARTFONT ");
}

}  // namespace

const FormatDescription kBdfFormat = {
    .name = "bdf",
    .label = "BDF 点阵字体",
    .summary = "a BDF 2.1 bitmap font, glyphs by code point, for X11,\nfont converters and --font-file",
    .fileFilter = "BDF 字体 (*.bdf)",
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadBdf,
    .recognises = Recognises,
};

BdfFormat::BdfFormat(const ExportOptions& options, const GlyphSettings& settings, GlyphFileWriter& writer)
    : m_writer(writer),
      m_strFamily(FamilyName(settings.strFaceName)),
      m_nSize(settings.nSize),
      m_line(DrawsWhole(options))
{
}

// A bitmap is not refused here: the flag makes Finish return the error.
bool BdfFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    m_line.Begin(source);
    return true;
}

// Fills prepared alone and leaves the format unchanged; the rows are cleared first in case it held
// another glyph.
void BdfFormat::PrepareGlyph(int, const Glyph& glyph, BdfGlyph& prepared) const
{
    const LitInk lit = LitInkOf(glyph);
    prepared.codePoint = glyph.codePoint;
    prepared.box = lit.box;
    prepared.advance = glyph.advance;
    prepared.rows.clear();
    const int w = lit.box.width;
    for (int y = 0; y < lit.box.height; ++y) {
        for (int x0 = 0; x0 < w; x0 += 8) {
            unsigned byte = 0;
            // Any level but 0 counts as lit. The first dot is bit 7 and a short last byte is
            // padded with zeros: at width 10, dots 8 and 9 become 0x80 and 0x40 of the second
            // byte.
            for (int x = x0; x < std::min(w, x0 + 8); ++x)
                byte |= (lit.levels[static_cast<std::size_t>(y) * w + x] ? 0x80u : 0u) >> (x - x0);
            prepared.rows += HexDigits(byte, 2);
        }
        prepared.rows += '\n';
    }
}

bool BdfFormat::AddGlyph(const Glyph& glyph, BdfGlyph& prepared)
{
    m_line.Keep(glyph, prepared, m_glyphs);
    return true;
}

// The font's name, size, bounding box and properties.
std::string BdfFormat::Head() const
{
    // The extremes start inverted, so the first lit box replaces them all. Blank glyphs add their
    // advance but no box; if all are blank, left stays above right and the box becomes zeros.
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN, nAdvances = 0;
    for (const BdfGlyph& g : m_glyphs) {
        nAdvances += g.advance;
        if (g.box.Empty())
            continue;
        left = std::min(left, g.box.left), right = std::max(right, g.box.left + g.box.width);
        top = std::max(top, g.box.top), bottom = std::min(bottom, g.box.top - g.box.height);
    }
    if (left > right)
        left = right = top = bottom = 0;
    const std::string size = std::to_string(m_nSize);
    // The average is in tenths of a dot: advances 8 and 16 give 240 / 2 = 120. It divides by the
    // glyph count, so Finish turns away an empty font before calling this.
    const std::string average = std::to_string(nAdvances * 10 / static_cast<int>(m_glyphs.size()));
    const std::string xlfd = "-Zell-" + m_strFamily + "-Medium-R-Normal--" + size + "-" + size + "0-72-72-P-" +
                             average + "-ISO10646-1";
    // At 72 dots per inch a dot is a point, and point sizes are in tenths, hence the "0" after the
    // size: 16 becomes 160. The 16 after STARTPROPERTIES counts the property lines below it and
    // must change with them.
    return "STARTFONT 2.1\nCOMMENT Made by zell-cli " ZELL_VERSION "\nFONT " + xlfd + "\nSIZE " + size +
           " 72 72\nFONTBOUNDINGBOX " + std::to_string(right - left) + " " + std::to_string(top - bottom) + " " +
           std::to_string(left) + " " + std::to_string(bottom) +
           "\nSTARTPROPERTIES 16\n"
           "FOUNDRY \"Zell\"\nFAMILY_NAME \"" +
           m_strFamily +
           "\"\nWEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\nADD_STYLE_NAME \"\"\n"
           "PIXEL_SIZE " +
           size + "\nPOINT_SIZE " + size + "0\nRESOLUTION_X 72\nRESOLUTION_Y 72\nSPACING \"P\"\nAVERAGE_WIDTH " +
           average + "\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nFONT_ASCENT " +
           std::to_string(m_line.Above()) + "\nFONT_DESCENT " + std::to_string(m_line.Below()) +
           "\nENDPROPERTIES\nCHARS " + std::to_string(m_glyphs.size()) + "\n";
}

std::string BdfFormat::Finish()
{
    if (m_bBitmap)
        return "a bitmap has no character to place in a BDF font";
    if (m_glyphs.empty())
        return "no glyph to write in a BDF font";
    m_writer.Write(Head());
    std::string out;
    for (const BdfGlyph& g : m_glyphs) {
        // SWIDTH is the advance in thousandths of the size: 8 dots at size 16 give 500. The rows
        // already end in a line break, so ENDCHAR follows directly.
        out += "STARTCHAR " + GlyphName(g.codePoint) + "\nENCODING " + std::to_string(g.codePoint) + "\nSWIDTH " +
               std::to_string(g.advance * 1000 / m_nSize) + " 0\nDWIDTH " + std::to_string(g.advance) + " 0\nBBX " +
               std::to_string(g.box.width) + " " + std::to_string(g.box.height) + " " + std::to_string(g.box.left) +
               " " + std::to_string(g.box.top - g.box.height) + "\nBITMAP\n" + g.rows + "ENDCHAR\n";
        // Glyphs go out in pieces of about 64 KiB, which bounds the text built here.
        if (out.size() > 65536) {
            m_writer.Write(out);
            out.clear();
        }
    }
    m_writer.Write(out + "ENDFONT\n");
    return {};
}

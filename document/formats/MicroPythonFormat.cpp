/*
 * Writes a font as a Python module and reads such a module back. PrepareGlyph cuts a glyph to its
 * lit box and AddGlyph collects it, but nothing is packed before Finish, because the line's height
 * and the widest advance are known only then. Finish builds three tables: _font with a two-byte
 * width before each bitmap, _codes, and _offsets into _font, then adds the Python lookup that
 * searches them. The reader finds the tables by the exact text Finish writes and shares BitOf and
 * GlyphBytes with it, so a change to the layout must be made on both sides.
 */
#include "document/formats/MicroPythonFormat.h"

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

namespace {

constexpr std::string_view kMarker = "# A MicroPython font module made by zell-cli";
constexpr std::size_t kBytesALine = 32;

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions& options, const GlyphSettings& settings,
                                         GlyphFileWriter& writer)
{
    return std::make_unique<MicroPythonFormat>(options, settings, writer);
}

// How a module's glyph bytes run: rows (hmap) or whole columns, and which
// end of a byte the first dot takes.
struct Mapping {
    bool bHmap = true;
    // The sense depends on the direction: when false, the left dot of a row takes the high bit,
    // but the top dot of a column takes the low bit.
    bool bReverse = false;
};

// False, with mapping untouched, for an order that a module cannot express; Finish turns that into
// a refusal.
bool MappingOf(ScanOrder order, Mapping& mapping)
{
    switch (order) {
    case ScanOrder::RowsHighLeft:
        mapping = {true, false};
        return true;
    case ScanOrder::RowsHighRight:
        mapping = {true, true};
        return true;
    case ScanOrder::WholeColumnsHighBottom:
        mapping = {false, false};
        return true;
    case ScanOrder::WholeColumnsHighTop:
        mapping = {false, true};
        return true;
    default:
        return false;
    }
}

// The bytes a glyph of w x h dots takes.
std::size_t GlyphBytes(int w, int h, bool bHmap)
{
    // Each row or column is padded to whole bytes: 10 x 16 dots take 2 * 16 = 32 bytes as rows and
    // 2 * 10 = 20 as columns.
    return bHmap ? static_cast<std::size_t>((w + 7) / 8) * h : static_cast<std::size_t>((h + 7) / 8) * w;
}

// The bit of dot (x, y) in a glyph of height h: its byte and its mask.
std::pair<std::size_t, std::uint8_t> BitOf(int x, int y, int w, int h, Mapping m)
{
    // Dot (9, 2) of a glyph 12 dots wide lies in byte 2 * 2 + 1 = 5, under mask 0x40, or 0x02 when
    // reversed.
    if (m.bHmap)
        return {static_cast<std::size_t>(y * ((w + 7) / 8) + x / 8),
                static_cast<std::uint8_t>(m.bReverse ? 1u << (x % 8) : 0x80u >> (x % 8))};
    // Dot (3, 10) of a glyph 16 dots high lies in byte 3 * 2 + 1 = 7, under mask 0x04, or 0x20
    // when reversed.
    return {static_cast<std::size_t>(x * ((h + 7) / 8) + y / 8),
            static_cast<std::uint8_t>(m.bReverse ? 0x80u >> (y % 8) : 1u << (y % 8))};
}

// A glyph as the module holds it: the columns from x0 (the pen at -x0)
// on, the line's rows.
struct Placed {
    int x0 = 0;
    int width = 0;
};

// The columns must hold both the advance and the ink. A box 9 wide at left -2 with an advance of 6
// gives x0 = -2 and a width of max(6, 7) + 2 = 9. A blank glyph keeps its advance as its width.
Placed PlacedOf(const PyGlyph& g, int advance)
{
    if (g.box.Empty())
        return {0, advance};
    // Never above 0, so a gap between the pen and the ink stays as blank columns instead of being
    // trimmed away.
    const int x0 = std::min(0, g.box.left);
    return {x0, std::max(advance, g.box.left + g.box.width) - x0};
}

void PutGlyph(const PyGlyph& g, Placed placed, int above, int height, Mapping m, std::string& data)
{
    // The width goes first, low byte before high, as get_ch and ReadMicroPython both expect at a
    // glyph's offset.
    data += static_cast<char>(placed.width & 0xFF);
    data += static_cast<char>(placed.width >> 8);
    // Taken after the width bytes, so that BitOf's index counts from the bitmap's start. The zero
    // fill below lets each dot be set with an OR.
    const std::size_t at = data.size();
    data.append(GlyphBytes(placed.width, height, m.bHmap), '\0');
    // Moves the box into the placed cell: with 14 rows above the baseline and an ink top of 11,
    // the ink starts at row 3.
    const int left = g.box.left - placed.x0, top = above - g.box.top;
    for (int y = 0; y < g.box.height; ++y)
        for (int x = 0; x < g.box.width; ++x)
            if (g.dots[static_cast<std::size_t>(y) * g.box.width + x]) {
                const auto [byte, mask] = BitOf(left + x, top + y, placed.width, height, m);
                data[at + byte] = static_cast<char>(data[at + byte] | mask);
            }
}

// The fewest bytes that hold every value up to nMax, two at least.
int BytesFor(std::uint64_t nMax)
{
    // 0x1F600 still has a bit left after a shift by 16 and none after 24, so it takes 3 bytes.
    // ReadModule accepts the same range of 2 to 4.
    int n = 2;
    while (n < 4 && nMax >> (8 * n) != 0)
        ++n;
    return n;
}

// Low byte first, the order that _at in the module and LittleAt here undo: 0x4E2D in two bytes
// becomes 2D 4E.
void PutLittle(std::string& out, std::uint64_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// name = ( b'\x..' ... ), the bytes as adjacent literals the compiler
// joins into one constant.
std::string BytesLiteral(std::string_view name, const std::string& bytes)
{
    // The name at the start of a line and the closing parenthesis alone on its own are what
    // BytesOf searches for.
    std::string out = std::string(name) + " = (\n";
    for (std::size_t i = 0; i < bytes.size(); i += kBytesALine) {
        out += "    b'";
        for (std::size_t j = i; j < std::min(bytes.size(), i + kBytesALine); ++j)
            out += "\\x" + HexDigits(static_cast<unsigned char>(bytes[j]), 2, HexCase::Lower);
        out += "'\n";
    }
    // Empty parentheses would be a tuple in Python; the empty literal keeps the constant a bytes
    // object.
    if (bytes.empty())
        out += "    b''\n";
    return out + ")\n";
}

// ReadModule looks for this spelling, down to the line break and the four spaces before return.
std::string Function(std::string_view name, std::string_view value)
{
    return "\n\ndef " + std::string(name) + "():\n    return " + std::string(value) + "\n";
}

// Ends inside get_ch, with o and w set: Finish adds the return line, whose slice depends on the
// mapping. The search needs _codes in rising order, and the constants it names must be defined
// earlier in the module. The memoryviews let a glyph be sliced without copying its bytes.
constexpr std::string_view kLookup = R"(

_mvfont = memoryview(_font)
_mvcodes = memoryview(_codes)
_mvoffsets = memoryview(_offsets)


def _at(mv, i, n):
    v = 0
    while n:
        n -= 1
        v = v << 8 | mv[i + n]
    return v


# The glyph of ch, found by a binary search of the code points; a
# character the font lacks gets the default glyph.
def get_ch(ch):
    c = ord(ch)
    lo = 0
    hi = _COUNT - 1
    i = _DEFAULT
    while lo <= hi:
        mid = (lo + hi) >> 1
        v = _at(_mvcodes, _CODE_BYTES * mid, _CODE_BYTES)
        if v < c:
            lo = mid + 1
        elif v > c:
            hi = mid - 1
        else:
            i = mid
            break
    o = _at(_mvoffsets, _OFFSET_BYTES * i, _OFFSET_BYTES)
    w = _mvfont[o] | _mvfont[o + 1] << 8
)";

// --- reading a module back

// The number "return N" of the function, or of "NAME = N".
bool NumberOf(std::string_view text, std::string_view marker, long long& value)
{
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos)
        return false;
    // from_chars skips no leading blanks, so they are stepped over here. It stops at the first
    // character that is no digit, so "_COUNT = 95" and a line break give 95.
    std::size_t i = at + marker.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n'))
        ++i;
    return std::from_chars(text.data() + i, text.data() + text.size(), value).ec == std::errc();
}

bool TrueOf(std::string_view text, std::string_view marker)
{
    const std::size_t at = text.find(marker);
    // A function that is absent reads as False and is no error.
    return at != std::string_view::npos && text.substr(at + marker.size()).starts_with("True");
}

// The bytes of "name = (" literals ")", each byte written \xHH.
bool BytesOf(std::string_view text, std::string_view name, std::string& bytes)
{
    // The line break in front ties the name to the start of a line, so that "_mvfont =
    // memoryview(_font)" cannot match.
    const std::size_t open = text.find("\n" + std::string(name) + " = (\n");
    // With open at npos this search fails too, so one test below covers both.
    const std::size_t close = text.find("\n)\n", open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return false;
    for (std::string_view line : SplitLines(text.substr(open, close - open), "\n")) {
        const std::size_t start = line.find("b'");
        if (start == std::string_view::npos)
            continue;
        // Four characters an escape, up to the closing quote. Any other text ends the line without
        // an error; a _codes or _offsets table left short by that fails the size test in
        // ReadModule.
        for (std::size_t i = start + 2; i + 3 < line.size() && line.substr(i, 2) == "\\x"; i += 4) {
            unsigned v = 0;
            if (std::from_chars(line.data() + i + 2, line.data() + i + 4, v, 16).ec != std::errc())
                return false;
            bytes += static_cast<char>(v);
        }
    }
    return true;
}

std::uint64_t LittleAt(const std::string& bytes, std::size_t at, int n)
{
    std::uint64_t v = 0;
    // From the highest byte down, so that the first byte ends up lowest: 2D 4E gives 0x4E2D.
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

struct Module {
    long long height = 0, baseline = 0, count = 0, codeBytes = 0, offsetBytes = 0;
    Mapping mapping;
    std::string font, codes, offsets;
};

// Returns the error text, empty when the module is sound enough to decode. The sizes of _codes and
// _offsets are proved here, so ReadMicroPython indexes them unchecked; the offsets into _font are
// not, and are tested glyph by glyph.
std::string ReadModule(std::string_view text, Module& m)
{
    if (!NumberOf(text, "def height():\n    return", m.height) ||
        !NumberOf(text, "def baseline():\n    return", m.baseline) || !NumberOf(text, "_COUNT =", m.count) ||
        !NumberOf(text, "_CODE_BYTES =", m.codeBytes) || !NumberOf(text, "_OFFSET_BYTES =", m.offsetBytes) ||
        !BytesOf(text, "_font", m.font) || !BytesOf(text, "_codes", m.codes) || !BytesOf(text, "_offsets", m.offsets))
        return "not a whole font module: a function, a constant or a table is missing";
    m.mapping = {TrueOf(text, "def hmap():\n    return "), TrueOf(text, "def reverse():\n    return ")};
    const auto outside = [](long long v, long long low, long long high) { return v < low || v > high; };
    // The order matters: the count and the byte widths are bounded before they are multiplied, so
    // the products below can be neither negative nor overflowing.
    if (outside(m.height, 1, kMaxCellSide) || outside(m.baseline, 0, m.height) || outside(m.codeBytes, 2, 4) ||
        outside(m.offsetBytes, 2, 4) || outside(m.count, 0, static_cast<long long>(kMaxDecodedGlyphs)) ||
        static_cast<std::size_t>(m.count * m.codeBytes) != m.codes.size() ||
        static_cast<std::size_t>(m.count * m.offsetBytes) != m.offsets.size())
        return "the font module's tables do not match its counts";
    return {};
}

DecodedFile ReadMicroPython(const std::string& bytes, const DecodeHints&)
{
    DecodedFile file;
    Module m;
    file.strError = ReadModule(bytes, m);
    if (!file.Ok())
        return file;
    const int h = static_cast<int>(m.height);
    std::size_t nDots = 0;
    int widest = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m.count); ++i) {
        DecodedGlyph glyph;
        glyph.codePoint = static_cast<char32_t>(LittleAt(m.codes, i * m.codeBytes, static_cast<int>(m.codeBytes)));
        const std::uint64_t at = LittleAt(m.offsets, i * m.offsetBytes, static_cast<int>(m.offsetBytes));
        // The two width bytes must lie inside the table before they are read.
        if (at + 2 > m.font.size()) {
            file.strError = "the glyph of " + CodePointLabel(glyph.codePoint) + " lies beyond the font's bytes";
            return file;
        }
        const int w = static_cast<int>(LittleAt(m.font, at, 2));
        if (TooManyDots(nDots, static_cast<std::size_t>(w) * h, file))
            return file;
        // The subtraction cannot wrap, as the test above has shown that at + 2 is within the
        // table.
        if (GlyphBytes(w, h, m.mapping.bHmap) > m.font.size() - at - 2) {
            file.strError = "the glyph of " + CodePointLabel(glyph.codePoint) + " lies beyond the font's bytes";
            return file;
        }
        glyph.cell = {w, h};
        // The module keeps one width for both the cell and the advance, so a glyph widened for its
        // ink comes back with the wider advance.
        glyph.advance = w;
        // The cell starts at the top of the line, which is the baseline's number of rows above it.
        glyph.inkTop = static_cast<int>(m.baseline);
        glyph.dots.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto [byte, mask] = BitOf(x, y, w, h, m.mapping);
                glyph.dots[static_cast<std::size_t>(y) * w + x] = (static_cast<unsigned char>(m.font[at + 2 + byte]) &
                                                                   mask) != 0;
            }
        widest = std::max(widest, w);
        file.glyphs.push_back(std::move(glyph));
    }
    file.cell = {widest, h};
    return file;
}

bool Recognises(std::string_view bytes)
{
    return bytes.starts_with(kMarker);
}

}  // namespace

const FormatDescription kMicroPythonFormat = {
    .name = "micropython",
    .label = "MicroPython 字体模块 (.py)",
    .summary = "a MicroPython font module as font_to_py makes,\nfor writer.py's Writer; rows or columns by --scan",
    .fileFilter = "Python 模块 (*.py)",
    .options = OptionBits({FormatOption::Monospace}),
    .index = GlyphIndex::Unicode,
    .bProportional = true,
    .makeWriter = MakeWriter,
    .read = ReadMicroPython,
    .recognises = Recognises,
    .bFollowsScanOrder = true,
};

MicroPythonFormat::MicroPythonFormat(const ExportOptions& options, const GlyphSettings& settings,
                                     GlyphFileWriter& writer)
    : m_writer(writer),
      m_scanOrder(settings.scanOrder),
      m_bMonospace(options.bMonospace),
      m_strFace(Cp936ToUtf8(settings.strFaceName) + " " + std::to_string(settings.nSize) + " px"),
      m_line(DrawsWhole(options))
{
}

bool MicroPythonFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    m_line.Begin(source);
    return true;
}

void MicroPythonFormat::PrepareGlyph(int, const Glyph& glyph, PyGlyph& prepared) const
{
    LitInk lit = LitInkOf(glyph);
    prepared = {glyph.codePoint, lit.box, glyph.advance, std::move(lit.levels)};
}

bool MicroPythonFormat::AddGlyph(const Glyph& glyph, PyGlyph& prepared)
{
    m_line.Keep(glyph, prepared, m_glyphs);
    return true;
}

std::string MicroPythonFormat::Finish()
{
    // The refusals come before the first Write, so a refused font leaves no output from here.
    if (m_bBitmap)
        return "a bitmap has no character to place in a font module";
    Mapping mapping;
    if (!MappingOf(m_scanOrder, mapping))
        return "a font module holds rows (--scan 0 or 1) or whole columns (--scan 4 or 5), not bands of columns";
    // Past this test front() and back() below are valid.
    if (m_glyphs.empty())
        return "no glyph to write in a font module";
    int widest = 0;
    // The widest advance, not the widest ink: even in a monospaced font PlacedOf widens a glyph
    // whose ink passes it.
    for (const PyGlyph& g : m_glyphs)
        widest = std::max(widest, g.advance);
    std::string data, codes, starts;
    std::vector<std::size_t> offsets;
    int maxWidth = 0;
    for (const PyGlyph& g : m_glyphs) {
        const Placed placed = PlacedOf(g, m_bMonospace ? widest : g.advance);
        // Taken before PutGlyph appends, so that it points at the glyph's width bytes.
        offsets.push_back(data.size());
        PutGlyph(g, placed, m_line.Above(), m_line.Height(), mapping, data);
        maxWidth = std::max(maxWidth, placed.width);
    }
    // The last glyph stands for the highest code point, which holds while m_glyphs is in rising
    // order; get_ch's binary search rests on the same order. The last offset is the largest
    // because data only grows.
    const int nCodeBytes = BytesFor(m_glyphs.back().codePoint);
    const int nOffsetBytes = BytesFor(offsets.back());
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        PutLittle(codes, m_glyphs[i].codePoint, nCodeBytes);
        PutLittle(starts, offsets[i], nOffsetBytes);
    }
    const auto question = std::find_if(m_glyphs.begin(), m_glyphs.end(),
                                       [](const PyGlyph& g) { return g.codePoint == U'?'; });
    // An index into the tables, not a code point. Without a question mark the first glyph is the
    // default.
    const std::size_t nDefault = question == m_glyphs.end() ? 0 : static_cast<std::size_t>(question - m_glyphs.begin());
    m_sizes = {true, m_glyphs.size(), data.size(), codes.size() + starts.size(), 0};

    const std::string height = std::to_string(m_line.Height());
    // The marker has to be the very first text, since Recognises tests the start of the file.
    std::string out = std::string(kMarker) + " " ZELL_VERSION ": " + m_strFace + ", " +
                      std::to_string(m_glyphs.size()) +
                      " glyphs.\n# Its interface is that of font_to_py's modules: writer.py's Writer draws it.\n";
    out += Function("height", height) + Function("baseline", std::to_string(m_line.Above())) +
           Function("max_width", std::to_string(maxWidth)) + Function("hmap", mapping.bHmap ? "True" : "False") +
           Function("reverse", mapping.bReverse ? "True" : "False") +
           Function("monospaced", m_bMonospace ? "True" : "False") +
           Function("min_ch", std::to_string(m_glyphs.front().codePoint)) +
           Function("max_ch", std::to_string(m_glyphs.back().codePoint)) + "\n\n";
    // These names are shared three ways: kLookup uses them in Python and ReadModule searches for
    // them.
    out += "_COUNT = " + std::to_string(m_glyphs.size()) + "\n_DEFAULT = " + std::to_string(nDefault) +
           "\n_CODE_BYTES = " + std::to_string(nCodeBytes) + "\n_OFFSET_BYTES = " + std::to_string(nOffsetBytes) +
           "\n\n";
    m_writer.Write(out);
    m_writer.Write(BytesLiteral("_font", data));
    out = BytesLiteral("_codes", codes) + BytesLiteral("_offsets", starts) + std::string(kLookup);
    // The slice must be as long as GlyphBytes says. For a height of 16 the rows take (w + 7) // 8
    // * 16 bytes and the columns 2 * w; the 2 added to o skips the width.
    out += mapping.bHmap ? "    return _mvfont[o + 2 : o + 2 + (w + 7) // 8 * " + height + "], " + height + ", w\n"
                         : "    return _mvfont[o + 2 : o + 2 + " + std::to_string((m_line.Height() + 7) / 8) +
                               " * w], " + height + ", w\n";
    m_writer.Write(out);
    return {};
}

/*
 * Writes glyphs as C arrays in a text file and reads such a file back. On writing, Begin puts out
 * the header and notes whether the source is a bitmap; PrepareCell, which relies on that note,
 * then turns a glyph's bytes into text. On reading, ReadZellFile walks the lines once, collecting
 * raw bytes and sizes, and only then unpacks the dots and compares the stated counts.
 */
#include "document/formats/ZellFormat.h"

#include "document/GlyphFileWriter.h"
#include "document/TextLines.h"
#include "document/formats/FormatReading.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <optional>

namespace {

std::unique_ptr<IGlyphFormat> MakeWriter(const ExportOptions&, const GlyphSettings& settings, GlyphFileWriter& writer)
{
    return std::make_unique<ZellFormat>(settings, writer);
}

// The character named after "//" on an array's line.
std::string_view CommentedChars(std::string_view line)
{
    const std::size_t at = line.find("//");
    return at == std::string_view::npos ? std::string_view() : line.substr(at + 2);
}

DecodedFile ReadZellFile(const std::string& text, const DecodeHints&)
{
    // The labels are turned into code page 936 once, because the lines are matched as raw bytes in
    // that encoding.
    static const std::string s_strCell = Utf8ToCp936("取模大小");
    static const std::string s_strBitmap = Utf8ToCp936("位图大小");
    static const std::string s_strCount = Utf8ToCp936("//字符数");
    static const std::string s_strAsciiCount = Utf8ToCp936("ASCII字符数");
    DecodedFile file;
    Cell halfCell{0, 0};
    std::optional<std::size_t> nStated, nStatedAscii;
    DecodedGlyph pending;
    bool bInBody = false;
    for (std::string_view line : SplitLines(text, "\r\n")) {
        if (bInBody) {
            if (line == "};") {
                file.glyphs.push_back(std::move(pending));
                // Only the closing line stores a glyph. The reset keeps a later braced list with
                // no array line of its own, as a bitmap has, from starting with leftovers of the
                // glyph before.
                pending = {};
                bInBody = false;
                if (TooManyGlyphs(file.glyphs.size(), file))
                    return file;
            } else {
                AppendHexBytes(line, pending.dots);
            }
        } else if (line.starts_with("hz") && line.find("[]=") != std::string_view::npos) {
            pending = GlyphOf(CommentedChars(line));
        } else if (line.starts_with("asc") && line.find("[]=") != std::string_view::npos) {
            pending = GlyphOf(CommentedChars(line));
            pending.bHalfWidth = true;
        } else if (line == "{") {
            bInBody = true;
        } else if (line.starts_with("//ASCII")) {
            // This case precedes the one for a plain "//", which these lines would match too;
            // there the half-width size would land in file.cell.
            ReadSize(line, s_strCell, halfCell);
            ReadCount(line, s_strAsciiCount, nStatedAscii);
        } else if (line.starts_with("//")) {
            ReadTitle(line.substr(2), file);
            ReadCount(line, s_strCount, nStated);
            if (!ReadSize(line, s_strCell, file.cell))
                ReadSize(line, s_strBitmap, file.cell);
        }
    }
    // Unpacking waits for the last line, since it needs both cell sizes.
    UnpackGlyphs(file, halfCell);
    // With 10 glyphs of which 3 came from asc arrays, 7 are held against the character count and 3
    // against the ASCII one.
    const auto nAscii = static_cast<std::size_t>(
        std::count_if(file.glyphs.begin(), file.glyphs.end(), [](const DecodedGlyph& g) { return g.bHalfWidth; }));
    CheckStatedCount(nStated, file.glyphs.size() - nAscii, "characters", file);
    CheckStatedCount(nStatedAscii, nAscii, "ASCII characters", file);
    return file;
}

// The header's first line is empty; the second is a comment.
bool Recognises(std::string_view bytes)
{
    return bytes.starts_with("\r\n//");
}

}  // namespace

const FormatDescription kZellFormat = {
    .name = "zell",
    .label = "字模数据文件",
    .summary = "the glyph data file",
    .fileFilter = "字模数据文件 (*.txt *.h)",
    .options = OptionBits({FormatOption::Ascii}),
    .index = GlyphIndex::Gbk,
    .makeWriter = MakeWriter,
    .read = ReadZellFile,
    .recognises = Recognises,
};

bool ZellFormat::Begin(const GlyphFileSource& source)
{
    m_bBitmap = source.bBitmap;
    return Writer().Write(FormatFileHeader(Settings(), source));
}

void ZellFormat::PrepareCell(int nIndex, const Glyph& glyph, std::span<const std::uint8_t> bytes,
                             std::string& prepared) const
{
    if (m_bBitmap) {
        prepared = FormatGlyphBody(bytes);
    } else if (glyph.chars.size() == 1) {
        prepared = FormatAsciiBlock(nIndex, glyph.chars[0], bytes);
    } else {
        prepared.clear();  // a reused slot holds an earlier glyph's text
        AppendGlyphBlock(prepared, nIndex, glyph.chars, bytes);
    }
}

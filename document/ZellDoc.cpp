/*
 * Turns an opened text, character set or picture into packed glyph data, for previews, for a
 * working file and for exports. Opening settles the source kind and its characters or dots,
 * ApplyGlyphSettings settles the bounded settings and the font, and MakeRun joins these into the
 * run that writes. Generate goes through PrepareGenerate, WriteWorkingFile and FinishGenerate in
 * that order, and Save As copies the file they leave. Serial numbers for sources and outputs,
 * together with a copy of the settings, tell whether that output is still current.
 */
#include "document/ZellDoc.h"

#include "document/ExportRun.h"
#include "document/FontFilePath.h"
#include "document/FontOfSettings.h"
#include "document/GlyphFile.h"
#include "document/GlyphRun.h"
#include "document/PictureLevels.h"
#include "document/SourceStrings.h"
#include "document/formats/InkDots.h"
#include "engine/CoverageLevels.h"
#include "engine/DotLayout.h"
#include "engine/GlyphRenderer.h"
#include "engine/PackGlyph.h"
#include "files/AtomicFile.h"
#include "files/FileOps.h"
#include "files/OutputFile.h"
#include "platform/CharSets.h"
#include "platform/Cp936.h"
#include "platform/FaceFile.h"
#include "platform/Font.h"
#include "platform/FontMapper.h"
#include "platform/Picture.h"
#include "platform/TextDecoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length test comes first because s.size() - n would wrap round for a shorter string. A path
// that is nothing but the suffix, such as ".txt", matches.
bool EndsWith(const std::string& s, const char* suffix)
{
    const std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Reading a FIFO or a device would wait for ever; a missing file is left
// to the reader to report.
bool IsNotAFile(const std::string& strPath)
{
    // stat follows links, so a link to a regular file counts as a file. When stat fails the answer
    // is false, which lets the reader produce the error.
    struct stat st {};
    return stat(strPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// A picture file larger than this is refused unread: its pixels would be
// refused anyway.
constexpr std::size_t kMaxPictureBytes = std::size_t{256} << 20;

// The first bytes say PNG, JPEG, GIF or BMP.
bool IsPictureFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::array<char, 8> head{};
    file.read(head.data(), head.size());
    // A file shorter than the buffer gives fewer than eight bytes, and one that does not open
    // gives none, so only the count really read is passed on, not the zero padding.
    const std::size_t nRead = static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0));
    return SniffPicture({reinterpret_cast<const std::uint8_t*>(head.data()), nRead}) != PictureKind::None;
}

// The text's coverage at nBpp bits (1: ink or not) into the glyph's dots, a
// byte a dot, with the drawing's report; none for a face that cannot draw it.
template <class Text>
void RenderCoverage(CGlyphRenderer& renderer, Text text, int nBpp, RenderedGlyph& rendered, DrawReport& report)
{
    // rendered.dots must already hold width x height entries, since the loops assign by index and
    // do not grow it. A failed drawing returns before bpp or a dot is touched, so the caller's
    // zero-filled glyph stands.
    renderer.SetBpp(nBpp);
    std::vector<std::uint8_t> rows;
    Glyph glyph;
    if (!renderer.RenderGlyph(text, rows, glyph, &report))
        return;
    rendered.bpp = nBpp;
    for (int y = 0; y < glyph.dots.height; ++y)
        for (int x = 0; x < glyph.dots.width; ++x)
            rendered.dots[static_cast<std::size_t>(y) * glyph.dots.width + x] = static_cast<std::uint8_t>(
                LevelAt(glyph.dots, x, y));
}

// The box a proportional font keeps of the text: its whole drawing shrunk
// to the dots it lights; none when the face cannot draw it so.
std::optional<InkBox> LitWholeBox(const CFont& font, const GlyphSettings& settings, int nBpp, std::string_view cp936,
                                  std::u32string_view codePoints)
{
    // Uses a renderer of its own, so switching to whole drawing does not disturb the one Render
    // draws the dots with.
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    renderer.SetCell(settings);
    renderer.SetBpp(nBpp);
    renderer.SetWhole(true);
    std::vector<std::uint8_t> rows;
    Glyph glyph;
    // Code points win when there are any; otherwise the code page 936 bytes are drawn, the same
    // choice Render makes.
    const bool bDrawn = codePoints.empty() ? renderer.RenderGlyph(cp936, rows, glyph)
                                           : renderer.RenderGlyph(codePoints, rows, glyph);
    if (!bDrawn)
        return std::nullopt;
    return LitInkOf(glyph).box;
}

// Negative sides count as zero, and each side is widened before multiplying, so the product is not
// computed in int: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
std::size_t DotCount(Cell cell)
{
    return static_cast<std::size_t>(std::max(cell.nWidth, 0)) * static_cast<std::size_t>(std::max(cell.nHeight, 0));
}

}  // namespace

// The font starts out null and is built by the first ApplyGlyphSettings that is not for a bitmap;
// until then Render makes a temporary one.
CZellDoc::CZellDoc() : m_pFont(std::make_unique<CFont>()), m_strCurChar(kReferenceChar), m_nJobs(OnlineCores()) {}

// Defined here because the header only declares CFont, and unique_ptr needs the complete type to
// delete it.
CZellDoc::~CZellDoc() = default;

Outcome CZellDoc::OnFileOpen(const std::string& strPath)
{
    // A ".txt" name is text; a ".bmp" name, or a regular file whose first
    // bytes are a picture's, is a picture. Names are compared
    // case-sensitively, and a FIFO or device is never read to find out.
    const bool bText = EndsWith(strPath, ".txt");
    const bool bNamedBitmap = !bText && EndsWith(strPath, ".bmp");
    // Only the two known names report NotAFile; a device or folder with another name falls through
    // to Ignored below.
    if ((bText || bNamedBitmap) && IsNotAFile(strPath))
        return {Outcome::NotAFile, strPath, "不是普通文件"};
    const bool bBitmap = bNamedBitmap || (!bText && !IsNotAFile(strPath) && IsPictureFile(strPath));
    if (!bBitmap && !bText)
        return {Outcome::Ignored, strPath, {}};
    const Outcome opened = bBitmap ? OpenBitmap(strPath) : OpenText(strPath);
    // Set after the open, because OpenTextBytes clears the list. InputFiles then names this path
    // as one that an output must not replace.
    if (opened.Ok())
        m_sourceFiles = {strPath};
    return opened;
}

Outcome CZellDoc::OpenBitmap(const std::string& strPath)
{
    // A 1-bit bitmap the glyph rule takes keeps its palette-index rule
    // unless a conversion was asked for; any other picture is decoded and
    // converted. Either is read whole before it replaces the held one.
    CBmpImage probe;
    // The probe is a separate object, so a file the 1-bit rule does not take leaves m_bmpImage
    // alone until the picture decoder has accepted it. Comparing with a default PictureConversion
    // is the test for no conversion asked for.
    if (probe.Load(strPath) && probe.GetBitCount() == 1 && m_pictureConversion == PictureConversion{}) {
        if (!m_bmpImage.Load(strPath))
            return {Outcome::Unsupported, strPath, m_bmpImage.GetRefusal()};
        m_bmpImage.MakeGlyphMatrix();
        // The picture has to go, since GetBitmapMatrix and GetBitmapSize prefer a loaded picture
        // and would keep answering with the old one.
        m_picture.Unload();
    } else {
        const Outcome loaded = LoadPicture(strPath, probe.GetRefusal());
        if (!loaded.Ok())
            return loaded;
        ConvertPicture();
        // An unloaded bitmap is also how SetPictureConversion tells that the held source is a
        // decoded picture.
        m_bmpImage.Unload();
    }
    m_sourceKind = SourceKind::Bitmap;
    // A new serial makes IsOutputCurrent false for output generated from the previous source. It
    // is raised before the views are told, so they already see the change.
    ++m_nSourceSerial;
    UpdateAllViews(nullptr);
    return Outcome::Success(strPath);
}

Outcome CZellDoc::LoadPicture(const std::string& strPath, const std::string& strBitmapRefusal)
{
    // The file's bytes go as soon as they are decoded, before the
    // conversion makes its planes.
    std::string bytes;
    const Outcome read = ReadWholeFile(strPath, bytes, kMaxPictureBytes);
    if (!read.Ok())
        return read;
    // The span only points into bytes, so bytes must stay alive and unchanged until the decoding
    // and the sniffing below are done.
    const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::string strRefusal = m_picture.Load(content);
    if (strRefusal.empty())
        return Outcome::Success(strPath);
    // A bitmap both refuse keeps the reason the 1-bit rule gave it.
    const bool bBitmapReason = SniffPicture(content) == PictureKind::Bmp && !strBitmapRefusal.empty();
    return {Outcome::Unsupported, strPath, bBitmapReason ? strBitmapRefusal : strRefusal};
}

// The second argument to Convert says whether dots are wanted. With pixels not kept, a grey or
// colour conversion passes false and holds on to its pixels, while a dots conversion passes true
// and drops the pixels afterwards. With pixels kept, both stay.
void CZellDoc::ConvertPicture()
{
    // Once converted, zell-cli needs the dots or the pixels, never both.
    const bool bPixels = AsksForPixels(m_pictureConversion);
    m_picture.Convert(m_pictureConversion, m_bKeepPicturePixels || !bPixels);
    if (!m_bKeepPicturePixels && !bPixels)
        m_picture.DropPixels();
}

void CZellDoc::SetPictureConversion(const PictureConversion& conversion)
{
    // An unchanged conversion returns early, so the file is not read again, the source serial
    // stays and the views are not told.
    if (conversion == m_pictureConversion)
        return;
    m_pictureConversion = conversion;
    // A held 1-bit bitmap changes rule with the conversion, and a picture
    // goes back to its file without one, where a 1-bit bitmap takes its
    // palette rule again: either is read again.
    if (m_sourceKind == SourceKind::Bitmap && m_bmpImage.IsLoaded()) {
        // The path is copied into a string of its own, because OpenBitmap reloads or unloads the
        // very object it comes from.
        OpenBitmap(std::string(m_bmpImage.GetPath()));
        return;
    }
    if (!m_picture.IsLoaded())
        return;
    // Pixels let go are read again.
    const bool bReopen = conversion == PictureConversion{} || !m_picture.HasPixels();
    // Reading again needs exactly one known source file. If that fails, pixels still in memory are
    // converted below instead.
    if (bReopen && m_sourceFiles.size() == 1 && OpenBitmap(m_sourceFiles.front()).Ok())
        return;
    if (!m_picture.HasPixels())
        return;
    // OpenBitmap did not run on this path, so the serial and the views have to be seen to here.
    ConvertPicture();
    ++m_nSourceSerial;
    UpdateAllViews(nullptr);
}

Outcome CZellDoc::OpenText(const std::string& strPath)
{
    // A file that cannot be read leaves the source as it was.
    std::string bytes;
    const Outcome read = ReadWholeFile(strPath, bytes, kMaxTextBytes);
    if (!read.Ok())
        return read;
    return OpenTextBytes(bytes, m_textEncoding, strPath);
}

Outcome CZellDoc::OpenTextBytes(std::string_view bytes, TextEncoding encoding, const std::string& strName)
{
    m_sourceKind = SourceKind::Text;
    DecodedText text = DecodeText(bytes, encoding);
    if (!text.Ok())
        return {Outcome::Unsupported, strName, text.strError};
    // SetText comes before the view update and also clears the unknown conversions, so views do
    // not find remarks belonging to an earlier source.
    SetText(text.strCp936, text.leftOutCodePoints);
    ++m_nSourceSerial;
    // The bytes need not come from a file, so no source file is recorded here; OnFileOpen puts the
    // path back when there is one.
    m_sourceFiles.clear();
    m_vecNoGbk = std::move(text.vecLeftOut);
    UpdateAllViews(nullptr);
    return Outcome::Success(strName);
}

// A built-in set needs no decoding and reads no file, so nothing can fail, and the source files
// and left-out characters of the previous source are emptied.
void CZellDoc::OpenCharSet(CharSet set)
{
    m_sourceKind = SourceKind::Text;
    SetText(CharSetText(set), {});
    ++m_nSourceSerial;
    m_sourceFiles.clear();
    m_vecNoGbk.clear();
    UpdateAllViews(nullptr);
}

Outcome CZellDoc::OpenCharSources(const CharSources& sources)
{
    // All reading and decoding is done into locals first, so an unreadable file or undecodable
    // text returns with the held source untouched.
    const SourceStrings strings = StringsOfSources(sources.stringsOf);
    if (!strings.Ok())
        return {Outcome::Unreadable, {}, strings.strError};
    // The characters found in the files are appended to the given text as UTF-8, so a single
    // decoding sorts both into those with a GBK code and those left out.
    std::string utf8 = sources.strText;
    for (const char32_t c : strings.chars)
        utf8 += CodePointToUtf8(c);
    DecodedText text = DecodeText(utf8, TextEncoding::Utf8);
    if (!text.Ok())
        return {Outcome::Unsupported, {}, text.strError};
    m_sourceKind = SourceKind::Text;
    // The whole set is already code page 936, so it joins after the decoding and does not pass
    // through DecodeText.
    SetText((sources.set ? CharSetText(*sources.set) : std::string()) + text.strCp936, text.leftOutCodePoints);
    m_vecNoGbk = std::move(text.vecLeftOut);
    m_sourceFiles = sources.stringsOf;
    // Must follow SetText, which clears this list.
    m_unknownConversions = strings.unknownConversions;
    UpdateAllViews(nullptr);
    return Outcome::Success({});
}

// Rebuilds every list derived from the characters. m_text has to be assigned before GetCharList is
// called, because that list is a view into it.
void CZellDoc::SetText(std::string_view cp936, const std::u32string& noGbk)
{
    m_unknownConversions.clear();
    m_text = ExportSource::OfText(cp936, noGbk);
    // An entry that is no character has no code point.
    m_codePoints = noGbk;
    const std::span<const unsigned char> charList = GetCharList();
    for (const char32_t c :
         Cp936PairCodePoints(std::string_view(reinterpret_cast<const char*>(charList.data()), charList.size()))) {
        // For instance, left-out U+20000 with pairs giving U+4E8C, 0 and U+4E00 ends as U+4E00,
        // U+4E8C, U+20000 after the sorting below.
        if (c != 0)
            m_codePoints.push_back(c);
    }
    std::sort(m_codePoints.begin(), m_codePoints.end());
    // unique drops only neighbouring equals, which is why the sort has to come first.
    m_codePoints.erase(std::unique(m_codePoints.begin(), m_codePoints.end()), m_codePoints.end());
}

Outcome CZellDoc::OnFileSaveAs(const std::string& strPath)
{
    // The working file stays, so every Save As writes the same last output.
    std::error_code ec;
    // The overload with an error code does not throw; an empty path, as before the first run, is
    // simply not a regular file.
    if (!std::filesystem::is_regular_file(m_strWorkingFile, ec))
        return {Outcome::NothingToSave, strPath, "还没有可以保存的字模数据，请先输出"};
    const int fd = ::open(m_strWorkingFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {Outcome::Unwritable, strPath, std::strerror(errno)};
    // Passing the input files lets the output refuse to replace a file the document was read from
    // or a font file it draws with.
    OutputFile file(OutputFile::kRefuseSpecial, InputFiles(m_settings));
    Outcome outcome = file.Open(strPath);
    const std::string strOpened = outcome.strPath;
    // A piece at a time: the working file may be hundreds of megabytes.
    std::string chunk(std::size_t{1} << 20, '\0');
    while (outcome.Ok()) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A signal can interrupt the read before any byte arrives; that is no failure, so the same
        // piece is asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and leaves the outcome good, so the copy is committed; a
        // negative count turns it into a failure.
        if (n <= 0) {
            if (n < 0)
                outcome = {Outcome::Unwritable, strPath, std::strerror(errno)};
            break;
        }
        outcome = WriteAllTo(file.Fd(), std::string_view(chunk.data(), static_cast<std::size_t>(n)), strOpened);
    }
    ::close(fd);
    // Commit is reached only after the whole copy succeeded, so a broken-off copy does not take
    // the target's place.
    return outcome.Ok() ? file.Commit() : outcome;
}

// Fallbacks and range faces may be family names as well as font file paths, and only the paths are
// listed. The main font file is added as it stands, even when it is empty.
std::vector<std::string> CZellDoc::InputFiles(const GlyphSettings& settings) const
{
    std::vector<std::string> files = m_sourceFiles;
    files.push_back(settings.strFontFile);
    for (const std::string& strFallback : settings.fallbacks) {
        if (IsFontFilePath(strFallback))
            files.push_back(strFallback);
    }
    for (const auto& [codePoints, strFace] : settings.rangeFaces) {
        if (IsFontFilePath(strFace))
            files.push_back(strFace);
    }
    return files;
}

// A failed read gives an empty string, not the part that was read, so a caller does not take a
// fragment for the whole output.
std::string CZellDoc::GetOutput() const
{
    std::string bytes;
    if (HasOutput() && !ReadWholeFile(m_strWorkingFile, bytes).Ok())
        bytes.clear();
    return bytes;
}

// Settings are compared by value with the copy FinishGenerate took, so changing a setting and then
// changing it back makes the output current again.
bool CZellDoc::IsOutputCurrent() const
{
    return m_nOutputSerial > 0 && m_nOutputSourceSerial == m_nSourceSerial && m_outputSettings == m_settings;
}

void CZellDoc::ApplyGlyphSettings(const GlyphSettings& settings)
{
    // These three apply to bitmaps too, so they are taken before the early return. For a bitmap
    // the font and cell last applied stay, ready for the next text source.
    m_settings.align = settings.align;
    m_settings.scanOrder = settings.scanOrder;
    m_settings.bInvert = settings.bInvert;
    if (m_sourceKind == SourceKind::Bitmap)
        return;
    // The font is built from the bounded settings, so m_settings and m_pFont describe the same
    // size and face.
    const GlyphSettings bounded = Bounded(settings);
    m_settings = bounded;
    MakeFont(*m_pFont, LogicalFontOf(bounded));
}

// The body needs the leading :: because inside the class the plain name finds this member and not
// the free function.
void CZellDoc::MakeFont(CFont& font, const LogicalFont& logFont) const
{
    ::MakeFont(font, logFont, m_faceSource);
}

Outcome CZellDoc::Generate(const GlyphSettings& settings)
{
    // When preparation fails FinishGenerate is skipped, so neither the output nor the views hear
    // of the attempt.
    const Outcome prepared = PrepareGenerate(settings);
    if (!prepared.Ok())
        return prepared;
    return FinishGenerate(WriteWorkingFile());
}

void CZellDoc::SetCurChar(const std::string& strChar, IDocView* pSender)
{
    m_strCurChar = strChar;
    UpdateAllViews(pSender);
}

// The document keeps the bare pointer without owning it, so a view must be removed before it is
// destroyed. A view added twice is told twice.
void CZellDoc::AddView(IDocView* pView)
{
    m_views.push_back(pView);
}

// Takes out every entry for the view; removing one that is not attached does nothing.
void CZellDoc::RemoveView(IDocView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CZellDoc::UpdateAllViews(IDocView* pSender)
{
    // By index: a view may attach or detach another while it is told.
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        // With a null sender each attached view is told; otherwise the view that made the change
        // is left out.
        if (m_views[i] != pSender)
            m_views[i]->OnUpdate(pSender);
    }
}

// The span views memory held by the picture or bitmap, so do not keep it across an open or a
// change of conversion. A null matrix gives an empty span, not a null pointer with a length.
std::span<const std::uint8_t> CZellDoc::GetBitmapMatrix() const
{
    if (m_picture.IsLoaded())
        return m_picture.GetDots();
    if (!m_bmpImage.GetMatrix())
        return {};
    return {m_bmpImage.GetMatrix(), DotCount(GetBitmapSize())};
}

// Asks the picture first, as GetBitmapMatrix does, so the size and the dots come from the same
// object.
Cell CZellDoc::GetBitmapSize() const
{
    if (m_picture.IsLoaded())
        return {m_picture.GetDotsWidth(), m_picture.GetDotsHeight()};
    return {m_bmpImage.GetWidth(), m_bmpImage.GetHeight()};
}

std::vector<std::string> CZellDoc::ListFaces(bool bIncludeVertical)
{
    return FontMapper::Instance().ListGb2312Faces(bIncludeVertical);
}

bool CZellDoc::FaceExists(const std::string& strFaceName)
{
    return FontMapper::Instance().FaceExists(strFaceName);
}

bool CZellDoc::DrawsNamedFace(const std::string& strFaceName)
{
    return FontMapper::Instance().DrawsNamedFace(strFaceName);
}

std::string CZellDoc::FontFileProblem(const std::string& strFile, int nIndex)
{
    return FaceFile::Problem(strFile, nIndex);
}

std::string CZellDoc::FontFileFamily(const std::string& strFile, int nIndex)
{
    return FontMapper::Instance().MatchFile(strFile, nIndex).strFamily;
}

RenderedGlyph CZellDoc::RenderGlyph(const std::string& strText, const GlyphSettings& settings, int nBpp) const
{
    // The text ends at its first zero byte, as a C string does.
    return Render(std::string_view(strText.c_str()), {}, settings, nBpp);
}

RenderedGlyph CZellDoc::RenderCodePoints(std::u32string_view text, const GlyphSettings& settings, int nBpp) const
{
    std::string utf8;
    for (const char32_t c : text)
        utf8 += CodePointToUtf8(c);
    // The round trip shows whether code page 936 holds the whole text. U+6C38 becomes D3 C0 and
    // comes back equal, so its bytes are drawn; U+1F600 has no code there, cannot come back equal,
    // and is drawn by code point.
    const std::string cp936 = Utf8ToCp936(utf8);
    if (!text.empty() && Cp936ToCodePoints(cp936) == text)
        return RenderGlyph(cp936, settings, nBpp);
    return Render({}, text, settings, nBpp);
}

RenderedGlyph CZellDoc::Render(std::string_view cp936, std::u32string_view codePoints, const GlyphSettings& settings,
                               int nBpp) const
{
    const GlyphSettings bounded = Bounded(settings);
    const LogicalFont logFont = LogicalFontOf(bounded);
    // The document's own font serves when it is the one asked for.
    CFont font;
    // A preview with other settings gets a temporary font, so the document's font is not changed.
    // Both fonts outlive the renderer, which is handed a pointer.
    const CFont* pFont = m_pFont.get();
    if (m_pFont->IsNull() || !(m_pFont->GetLogFont() == logFont)) {
        MakeFont(font, logFont);
        pFont = &font;
    }
    CGlyphRenderer renderer;
    const TextExtent extent = renderer.Measure(pFont);
    renderer.SetCell(bounded);

    RenderedGlyph glyph;
    glyph.cell = bounded.cell;
    // Dots start at zero, so text the face cannot draw leaves a blank cell of the right size.
    glyph.dots.assign(DotCount(bounded.cell), 0);
    DrawReport report;
    // A depth the renderer does not offer falls back to 1 bit. At 1 bit, code page 936 bytes are
    // drawn straight into the dots; the other cases go through RenderCoverage.
    const int nDrawnBpp = IsDrawnBpp(nBpp) ? nBpp : 1;
    if (!codePoints.empty())
        RenderCoverage(renderer, codePoints, nDrawnBpp, glyph, report);
    else if (nDrawnBpp > 1)
        RenderCoverage(renderer, cp936, nDrawnBpp, glyph, report);
    else
        renderer.Render(cp936, glyph.dots, &report);
    glyph.cxRef = extent.cx;
    glyph.cyRef = extent.cy;
    glyph.bUsableFont = IsUsable(*pFont);
    // The box comes from a second drawing that is not held to the cell; the first drawing's ink
    // stands in when that one fails.
    const InkBox ink = LitWholeBox(*pFont, bounded, nDrawnBpp, cp936, codePoints).value_or(report.ink);
    glyph.inkLeft = ink.left;
    glyph.inkTop = ink.top;
    glyph.inkWidth = ink.Empty() ? 0 : ink.width;
    glyph.inkHeight = ink.Empty() ? 0 : ink.height;
    glyph.advance = report.advance;
    glyph.bNoGlyph = report.bNoGlyph;
    // A null font has no face to ask, so the family, file and fallback fields stay empty.
    if (!pFont->IsNull()) {
        const MatchedFace face = pFont->GetFace()->Matched();
        glyph.strFaceFamily = face.strFamily;
        glyph.strFaceFile = face.strFile;
        const std::vector<MatchedFace> fallbacks = pFont->GetFace()->Fallbacks();
        for (const MatchedFace& fallback : fallbacks)
            glyph.fallbackFiles.push_back(fallback.strFile);
        // Bit i of the report stands for fallback i: a value of 5 names fallbacks 0 and 2. The
        // limit keeps the shift within the faces the report can mark.
        for (std::size_t i = 0; i < fallbacks.size() && i < kMaxFallbackFaces; ++i)
            if (report.fallbacks >> i & 1)
                glyph.drawnBy.push_back(fallbacks[i].strFamily);
    }
    return glyph;
}

Outcome CZellDoc::Export(const GlyphSettings& settings, const ExportOptions& options, const std::string& strPath)
{
    // Settings are applied before the checks, so they stay applied even when the export is then
    // refused. The checks all come before the target is opened, so a refusal leaves it alone.
    ApplyGlyphSettings(settings);
    if (m_sourceKind == SourceKind::None)
        return NothingToEncode(strPath);
    if (!HasUsableFont())
        return NoUsableFont(strPath);
    if (std::string strBadName = CNamesProblem(options); !strBadName.empty())
        return {Outcome::Unsupported, strPath, strBadName};
    Outcome outcome;
    if (m_nStreamFd >= 0) {
        // A stream takes the bytes as they are made and has no commit, so a run that fails part
        // way has already sent what it wrote.
        outcome = WriteGlyphData(m_nStreamFd, strPath, options);
    } else {
        OutputFile file(OutputFile::kRefuseSpecial, InputFiles(m_settings));
        outcome = file.Open(strPath);
        if (outcome.Ok())
            outcome = WriteGlyphData(file.Fd(), strPath, options);
        if (outcome.Ok())
            outcome = file.Commit();
    }
    return outcome;
}

// Only text is drawn with a font; a bitmap passes without one, and so does having no source, which
// callers test for first.
bool CZellDoc::HasUsableFont() const
{
    return m_sourceKind != SourceKind::Text || IsUsable(*m_pFont);
}

Outcome CZellDoc::NoUsableFont(const std::string& strPath) const
{
    // The face name is kept in code page 936, while messages are UTF-8, so it is converted here.
    return {Outcome::NoUsableFont, strPath, "没有可以使用的字体“" + Cp936ToUtf8(m_settings.strFaceName) + "”"};
}

PackedGlyphs CZellDoc::PackFirstGlyphs(const GlyphSettings& settings, int nCount) const
{
    PackedGlyphs packed;
    std::vector<std::uint8_t> bytes;
    if (HasGlyphBitmap() && !GetBitmapMatrix().empty()) {
        packed.cell = GetBitmapSize();
        // A picture is a single glyph, so nCount plays no part.
        bytes = PackGlyph(GetBitmapMatrix(), packed.cell, settings.scanOrder, settings.bInvert);
    }
    if (m_sourceKind == SourceKind::Text) {
        // RenderGlyph bounds the settings in the same way, so this cell matches the dots handed to
        // PackGlyph.
        packed.cell = Bounded(settings).cell;
        // A count of zero or less packs nothing, and one beyond the source stops at its last
        // character.
        for (int c = 0; c < std::min(nCount, GetCharCount()); ++c) {
            const std::string chars(EntryChars(GetCharList(), c));
            const std::vector<std::uint8_t> glyph = PackGlyph(RenderGlyph(chars, settings).dots, packed.cell,
                                                              settings.scanOrder, settings.bInvert);
            bytes.insert(bytes.end(), glyph.begin(), glyph.end());
        }
    }
    // The string carries raw bytes, zeros included, so its length must be used and not a
    // terminator.
    packed.strBytes.assign(bytes.begin(), bytes.end());
    return packed;
}

Outcome CZellDoc::NothingToEncode(const std::string& strPath) const
{
    return {Outcome::NothingToSave, strPath, "还没有打开待取模的文件"};
}

Outcome CZellDoc::PrepareGenerate(const GlyphSettings& settings)
{
    ApplyGlyphSettings(settings);
    if (m_sourceKind == SourceKind::None)
        return NothingToEncode(m_strWorkingFile);
    if (!HasUsableFont())
        return NoUsableFont(m_strWorkingFile);
    return Outcome::Success(m_strWorkingFile);
}

Outcome CZellDoc::WriteWorkingFile()
{
    // Cleared first, so a run that fails before writing does not show the report of the run before
    // it.
    m_lastReport = {};
    AtomicFile file;
    Outcome outcome = CreateWorkingFile(file);
    if (outcome.Ok())
        outcome = WriteGlyphData(file.Fd(), m_strWorkingFile, {});
    if (outcome.Ok())
        outcome = file.Commit();
    if (!outcome.Ok())
        return outcome;
    // Only a mark is left here, since this may run on another thread; FinishGenerate turns it into
    // the new output on the views' thread.
    m_bPendingComplete = true;
    return outcome;
}

Outcome CZellDoc::FinishGenerate(Outcome written)
{
    // The mark is consumed at once, so a later failed run cannot be counted as complete.
    if (m_bPendingComplete) {
        m_bPendingComplete = false;
        m_bWorkingFileComplete = true;
        ++m_nOutputSerial;
        // The source serial and settings are stored together, as IsOutputCurrent needs both to
        // match.
        m_nOutputSourceSerial = m_nSourceSerial;
        m_outputSettings = m_settings;
    } else if (m_bWorkingFileComplete) {
        // A failed run leaves the earlier complete file in place, and the message says so, but
        // only when there was one.
        written.strReason += "\n上一次输出的字模数据仍然保留";
    }
    UpdateAllViews(nullptr);
    return written;
}

Outcome CZellDoc::CreateWorkingFile(AtomicFile& file)
{
    // The folder is made only when no path is set. If making it fails the path stays empty, so the
    // next run tries again; once set, the path is reused.
    if (m_strWorkingFile.empty()) {
        std::string strFolder;
        const Outcome made = m_workingFolder.Path(strFolder);
        if (!made.Ok())
            return made;
        m_strWorkingFile = strFolder + "/temp.txt";
    }
    return file.Create(m_strWorkingFile);
}

Outcome CZellDoc::WriteGlyphData(int nFd, const std::string& strPath, const ExportOptions& options)
{
    // Declared before the run so that it is destroyed after it, because the run may still refer to
    // this bitmap source.
    ExportSource picture;
    const std::unique_ptr<ExportRun> pRun = MakeRun(m_settings, options, picture);
    pRun->SetJobs(m_nJobs);
    pRun->SetProgress(m_pProgress);
    m_lastReport = pRun->Write(ExportSink::Fd(nFd, strPath));
    // A reference, so the advice added below also reaches GetLastReport and not just the returned
    // copy.
    Outcome& outcome = m_lastReport.outcome;
    if (!outcome.Ok() && m_lastReport.tooLarge != 0) {
        // A result of 24 adds that the largest size that holds it is 24 px; zero or less means
        // there is no size to name, so the general advice is given.
        const int nSize = pRun->LargestSizeHolding(m_lastReport.tooLarge);
        outcome.strReason += nSize > 0 ? ": the largest size that holds it is " + std::to_string(nSize) + " px"
                                       : ": choose a smaller size";
    }
    return outcome;
}

PictureView CZellDoc::GetPictureView(const GlyphSettings& settings) const
{
    if (!HasGlyphBitmap())
        return {};
    // The same test as in BitmapSource, so the view shows pixels exactly when an export run is
    // given them, and dots otherwise.
    if (m_picture.HasPixels() && AsksForPixels(m_pictureConversion))
        return ViewOfPixels(*m_picture.Pixels(m_pictureConversion), m_pictureConversion, settings.bInvert);
    return ViewOfDots(GetBitmapMatrix(), GetBitmapSize(), settings.bInvert);
}

ExportSource CZellDoc::BitmapSource() const
{
    ExportSource source;
    source.kind = SourceKind::Bitmap;
    source.bitmapSize = GetBitmapSize();
    source.bGlyphBitmap = HasGlyphBitmap();
    source.bitmap = GetBitmapMatrix();
    // The pixels are made only for a conversion that writes them.
    if (m_picture.HasPixels() && AsksForPixels(m_pictureConversion)) {
        source.pPixels = m_picture.Pixels(m_pictureConversion);
        source.conversion = m_pictureConversion;
    }
    return source;
}

// The caller owns picture and must keep it alive as long as the run. For text it is left untouched
// and m_text is used; with no source the run gets it as passed in.
std::unique_ptr<ExportRun> CZellDoc::MakeRun(const GlyphSettings& settings, const ExportOptions& options,
                                             ExportSource& picture) const
{
    if (m_sourceKind == SourceKind::Bitmap)
        picture = BitmapSource();
    const ExportSource& source = m_sourceKind == SourceKind::Text ? m_text : picture;
    return std::make_unique<ExportRun>(source, settings, options, *m_pFont, m_faceSource);
}

GlyphSettings CZellDoc::FittedSettings(const GlyphSettings& settings, const ExportOptions& options)
{
    // This changes the document's settings and font, so what comes back without fitting is the
    // bounded form, not the settings as passed.
    ApplyGlyphSettings(settings);
    if (m_sourceKind != SourceKind::Text || !m_settings.bFit || !HasUsableFont())
        return m_settings;
    ExportSource picture;
    return MakeRun(m_settings, options, picture)->Fitted();
}

// Bounds the settings itself and does not apply them, so planning leaves the document's settings,
// font and output as they are.
DataSizes CZellDoc::PlanSizes(const GlyphSettings& settings, const ExportOptions& options) const
{
    ExportSource picture;
    return MakeRun(Bounded(settings), options, picture)->Plan();
}

#include "document/ZellDoc.h"

#include "document/CharList.h"
#include "document/DrawingOutOfMemory.h"
#include "document/GlyphFile.h"
#include "document/GlyphFileWriter.h"
#include "document/GlyphFormat.h"
#include "document/GlyphOfChars.h"
#include "document/GlyphRun.h"
#include "document/SetFit.h"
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
#include "platform/TextDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(kMaxFallbacks <= kMaxFallbackFaces, "a drawing reports each fallback face in a bit");

namespace {

// A font's face name holds at most 31 bytes (32 with the terminating zero),
// cut before a double-byte character that would not fit whole.
std::string FaceNameOfFont(const std::string& strName)
{
    constexpr std::size_t kMaxFaceName = 31;
    std::size_t n = 0;
    while (n < strName.size()) {
        const bool bLead = IsLeadByte(static_cast<unsigned char>(strName[n])) && n + 1 < strName.size();
        const std::size_t nChar = bLead ? 2 : 1;
        if (n + nChar > kMaxFaceName)
            break;
        n += nChar;
    }
    return strName.substr(0, n);
}

// The font and cell of the settings as a font and a glyph matrix can take
// them.
GlyphSettings Bounded(const GlyphSettings& settings)
{
    GlyphSettings bounded = settings;
    bounded.strFaceName = FaceNameOfFont(settings.strFaceName);
    bounded.nSize = std::clamp(settings.nSize, 1, kMaxCellSide);
    bounded.cell.nWidth = std::clamp(settings.cell.nWidth, 1, kMaxCellSide);
    bounded.cell.nHeight = std::clamp(settings.cell.nHeight, 1, kMaxCellSide);
    if (bounded.fallbacks.size() > kMaxFallbacks)
        bounded.fallbacks.resize(kMaxFallbacks);
    return bounded;
}

// A fitted set, or glyphs drawn whole, keep the ink beyond the font's
// character cell too.
LogicalFont LogicalFontOf(const GlyphSettings& settings, bool bWhole = false)
{
    return LogicalFont{settings.strFaceName, settings.nSize,      settings.nWeightIndex * 100,
                       settings.bUnderline,  settings.bStrikeOut, settings.strFontFile,
                       settings.nFaceIndex,  settings.fallbacks,  settings.bFit || bWhole};
}

bool EndsWith(const std::string& s, const char* suffix)
{
    const std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Reading a FIFO or a device would wait for ever; a missing file is left
// to the reader to report.
bool IsNotAFile(const std::string& strPath)
{
    struct stat st {};
    return stat(strPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// A face opened, and its reference character has height.
bool IsUsable(const CFont& font)
{
    return !font.IsNull() && font.GetFace()->MeasureText(kReferenceChar).cy > 0;
}

// A glyph's character in UTF-8, for notes and messages.
std::string CharOf(const Glyph& glyph)
{
    return glyph.chars.empty() ? CodePointToUtf8(glyph.codePoint) : Cp936ToUtf8(glyph.chars);
}

// The text's coverage at nBpp bits (1: ink or not) into the glyph's dots, a
// byte a dot, with the drawing's report; none for a face that cannot draw it.
template <class Text>
void RenderCoverage(CGlyphRenderer& renderer, Text text, int nBpp, RenderedGlyph& rendered, DrawReport& report)
{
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
    CGlyphRenderer renderer;
    renderer.Measure(&font);
    renderer.SetCell(settings);
    renderer.SetBpp(nBpp);
    renderer.SetWhole(true);
    std::vector<std::uint8_t> rows;
    Glyph glyph;
    const bool bDrawn = codePoints.empty() ? renderer.RenderGlyph(cp936, rows, glyph)
                                           : renderer.RenderGlyph(codePoints, rows, glyph);
    if (!bDrawn)
        return std::nullopt;
    return LitInkOf(glyph).box;
}

std::size_t DotCount(Cell cell)
{
    return static_cast<std::size_t>(std::max(cell.nWidth, 0)) * static_cast<std::size_t>(std::max(cell.nHeight, 0));
}

}  // namespace

CZellDoc::CZellDoc()
    : m_pFont(std::make_unique<CFont>()),
      m_pRenderer(std::make_unique<CGlyphRenderer>()),
      m_strCurChar(kReferenceChar),
      m_nJobs(OnlineCores())
{
}

CZellDoc::~CZellDoc() = default;

Outcome CZellDoc::OnFileOpen(const std::string& strPath)
{
    // Told apart by the last four bytes, case-sensitively: ".BMP" or ".c"
    // names are left alone.
    const bool bBitmap = EndsWith(strPath, ".bmp");
    if ((bBitmap || EndsWith(strPath, ".txt")) && IsNotAFile(strPath))
        return {Outcome::NotAFile, strPath, "不是普通文件"};
    if (!bBitmap && !EndsWith(strPath, ".txt"))
        return {Outcome::Ignored, strPath, {}};
    const Outcome opened = bBitmap ? OpenBitmap(strPath) : OpenText(strPath);
    if (opened.Ok())
        m_sourceFiles = {strPath};
    return opened;
}

Outcome CZellDoc::OpenBitmap(const std::string& strPath)
{
    // Only a 1-bit picture becomes glyph data; any other is refused before
    // it replaces the held one.
    m_nRefusedBitCount = 0;
    CBmpImage probe;
    if (!probe.Load(strPath))
        return {Outcome::Unsupported, strPath, probe.GetRefusal()};
    if (probe.GetBitCount() != 1) {
        m_nRefusedBitCount = probe.GetBitCount();
        return {Outcome::Unsupported, strPath,
                "位图每像素" + std::to_string(m_nRefusedBitCount) + "位，只有单色（每像素1位）位图可以取模"};
    }
    if (!m_bmpImage.Load(strPath))
        return {Outcome::Unsupported, strPath, m_bmpImage.GetRefusal()};
    m_bmpImage.MakeGlyphMatrix();
    m_sourceKind = SourceKind::Bitmap;
    ++m_nSourceSerial;
    UpdateAllViews(nullptr);
    return Outcome::Success(strPath);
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
    SetText(text.strCp936, text.leftOutCodePoints);
    ++m_nSourceSerial;
    m_sourceFiles.clear();
    m_noGbkCodePoints = std::move(text.leftOutCodePoints);
    m_vecNoGbk = std::move(text.vecLeftOut);
    UpdateAllViews(nullptr);
    return Outcome::Success(strName);
}

void CZellDoc::OpenCharSet(CharSet set)
{
    m_sourceKind = SourceKind::Text;
    SetText(CharSetText(set), {});
    ++m_nSourceSerial;
    m_sourceFiles.clear();
    m_vecNoGbk.clear();
    m_noGbkCodePoints.clear();
    UpdateAllViews(nullptr);
}

Outcome CZellDoc::OpenCharSources(const CharSources& sources)
{
    const SourceStrings strings = StringsOfSources(sources.stringsOf);
    if (!strings.Ok())
        return {Outcome::Unreadable, {}, strings.strError};
    std::string utf8 = sources.strText;
    for (const char32_t c : strings.chars)
        utf8 += CodePointToUtf8(c);
    DecodedText text = DecodeText(utf8, TextEncoding::Utf8);
    if (!text.Ok())
        return {Outcome::Unsupported, {}, text.strError};
    m_sourceKind = SourceKind::Text;
    SetText((sources.set ? CharSetText(*sources.set) : std::string()) + text.strCp936, text.leftOutCodePoints);
    m_noGbkCodePoints = std::move(text.leftOutCodePoints);
    m_vecNoGbk = std::move(text.vecLeftOut);
    m_sourceFiles = sources.stringsOf;
    UpdateAllViews(nullptr);
    return Outcome::Success({});
}

void CZellDoc::SetText(std::string_view cp936, const std::u32string& noGbk)
{
    const auto* pBytes = reinterpret_cast<const unsigned char*>(cp936.data());
    int nCount = 0;
    m_pCharList = ExtractCharList(pBytes, cp936.size(), nCount);
    m_nCharCount = nCount;
    m_strAsciiList = ExtractAsciiList(pBytes, cp936.size());
    // An entry that is no character has no code point.
    m_codePoints = noGbk;
    for (int i = 0; i < m_nCharCount; ++i) {
        const char32_t c = GlyphOfChars(EntryChars(GetCharList(), i)).codePoint;
        if (c != 0)
            m_codePoints.push_back(c);
    }
    std::sort(m_codePoints.begin(), m_codePoints.end());
    m_codePoints.erase(std::unique(m_codePoints.begin(), m_codePoints.end()), m_codePoints.end());
}

Outcome CZellDoc::OnFileSaveAs(const std::string& strPath)
{
    // The working file stays, so every Save As writes the same last output.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_strWorkingFile, ec))
        return {Outcome::NothingToSave, strPath, "还没有可以保存的字模数据，请先输出"};
    std::string bytes;
    const Outcome read = ReadWholeFile(m_strWorkingFile, bytes);
    if (!read.Ok())
        return {Outcome::Unwritable, strPath, read.strReason};
    return OutputFile(OutputFile::kRefuseSpecial, InputFiles(m_settings)).Write(strPath, bytes);
}

std::vector<std::string> CZellDoc::InputFiles(const GlyphSettings& settings) const
{
    std::vector<std::string> files = m_sourceFiles;
    files.push_back(settings.strFontFile);
    for (const std::string& strFallback : settings.fallbacks) {
        if (strFallback.find('/') != std::string::npos)
            files.push_back(strFallback);
    }
    return files;
}

bool CZellDoc::IsOutputCurrent() const
{
    return m_nOutputSerial > 0 && m_nOutputSourceSerial == m_nSourceSerial && m_outputSettings == m_settings;
}

void CZellDoc::ApplyGlyphSettings(const GlyphSettings& settings)
{
    m_settings.align = settings.align;
    m_settings.scanOrder = settings.scanOrder;
    m_settings.bInvert = settings.bInvert;
    if (m_sourceKind == SourceKind::Bitmap)
        return;
    const GlyphSettings bounded = Bounded(settings);
    m_settings = bounded;
    MakeFont(*m_pFont, LogicalFontOf(bounded));
}

void CZellDoc::MakeFont(CFont& font, const LogicalFont& logFont) const
{
    font.DeleteObject();
    if (m_faceSource)
        font.Attach(m_faceSource(logFont), logFont);
    else
        font.CreateFont(logFont);
}

Outcome CZellDoc::Generate(const GlyphSettings& settings)
{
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

void CZellDoc::AddView(IDocView* pView)
{
    m_views.push_back(pView);
}

void CZellDoc::RemoveView(IDocView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CZellDoc::UpdateAllViews(IDocView* pSender)
{
    // By index: a view may attach or detach another while it is told.
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        if (m_views[i] != pSender)
            m_views[i]->OnUpdate(pSender);
    }
}

std::span<const unsigned char> CZellDoc::GetCharList() const
{
    if (!m_pCharList)
        return {};
    return {m_pCharList.get(), static_cast<std::size_t>(m_nCharCount) * 2};
}

std::span<const std::uint8_t> CZellDoc::GetBitmapMatrix() const
{
    if (!m_bmpImage.GetMatrix())
        return {};
    return {m_bmpImage.GetMatrix(), DotCount(GetBitmapSize())};
}

Cell CZellDoc::GetBitmapSize() const
{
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
    glyph.dots.assign(DotCount(bounded.cell), 0);
    DrawReport report;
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
    const InkBox ink = LitWholeBox(*pFont, bounded, nDrawnBpp, cp936, codePoints).value_or(report.ink);
    glyph.inkLeft = ink.left;
    glyph.inkTop = ink.top;
    glyph.inkWidth = ink.Empty() ? 0 : ink.width;
    glyph.inkHeight = ink.Empty() ? 0 : ink.height;
    glyph.advance = report.advance;
    glyph.bNoGlyph = report.bNoGlyph;
    if (!pFont->IsNull()) {
        const MatchedFace face = pFont->GetFace()->Matched();
        glyph.strFaceFamily = face.strFamily;
        glyph.strFaceFile = face.strFile;
        const std::vector<MatchedFace> fallbacks = pFont->GetFace()->Fallbacks();
        for (std::size_t i = 0; i < fallbacks.size() && i < kMaxFallbackFaces; ++i)
            if (report.fallbacks >> i & 1)
                glyph.drawnBy.push_back(fallbacks[i].strFamily);
    }
    return glyph;
}

Outcome CZellDoc::Export(const GlyphSettings& settings, const ExportOptions& options, const std::string& strPath)
{
    ApplyGlyphSettings(settings);
    if (m_sourceKind == SourceKind::None)
        return NothingToEncode(strPath);
    if (!HasUsableFont())
        return NoUsableFont(strPath);
    if (std::string strBadName = CNamesProblem(options); !strBadName.empty())
        return {Outcome::Unsupported, strPath, strBadName};
    m_tooLarge = 0;
    Outcome outcome;
    if (m_nStreamFd >= 0) {
        outcome = WriteGlyphData(m_nStreamFd, strPath, options);
    } else {
        OutputFile file(OutputFile::kRefuseSpecial, InputFiles(m_settings));
        outcome = file.Open(strPath);
        if (outcome.Ok())
            outcome = WriteGlyphData(file.Fd(), strPath, options);
        if (outcome.Ok())
            outcome = file.Commit();
    }
    if (!outcome.Ok() && m_tooLarge != 0) {
        const int nSize = LargestSizeHolding(m_tooLarge, options);
        outcome.strReason += nSize > 0 ? ": the largest size that holds it is " + std::to_string(nSize) + " px"
                                       : ": choose a smaller size";
    }
    return outcome;
}

int CZellDoc::LargestSizeHolding(char32_t c, const ExportOptions& options) const
{
    CZellDoc probe;
    probe.m_faceSource = m_faceSource;
    probe.SetJobs(1);
    const std::string text = CodePointToUtf8(c);
    if (!probe.OpenTextBytes(text, TextEncoding::Utf8, "").Ok())
        return 0;
    const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nNull < 0)
        return 0;
    const bool bCellFollows = m_settings.cell == Cell{m_settings.nSize, m_settings.nSize};
    int nFits = 0;
    for (int nSize = m_settings.nSize - 1; nSize > 0 && nFits == 0; --nSize) {
        GlyphSettings trial = m_settings;
        trial.nSize = nSize;
        if (bCellFollows)
            trial.cell = {nSize, nSize};
        probe.ApplyGlyphSettings(trial);
        if (probe.HasUsableFont() && probe.WriteGlyphData(nNull, "/dev/null", options).Ok())
            nFits = nSize;
    }
    close(nNull);
    return nFits;
}

bool CZellDoc::HasUsableFont() const
{
    return m_sourceKind != SourceKind::Text || IsUsable(*m_pFont);
}

Outcome CZellDoc::NoUsableFont(const std::string& strPath) const
{
    return {Outcome::NoUsableFont, strPath, "没有可以使用的字体“" + Cp936ToUtf8(m_settings.strFaceName) + "”"};
}

PackedGlyphs CZellDoc::PackFirstGlyphs(const GlyphSettings& settings, int nCount) const
{
    PackedGlyphs packed;
    std::vector<std::uint8_t> bytes;
    if (HasGlyphBitmap() && !GetBitmapMatrix().empty()) {
        packed.cell = GetBitmapSize();
        bytes = PackGlyph(GetBitmapMatrix(), packed.cell, settings.scanOrder, settings.bInvert);
    }
    if (m_sourceKind == SourceKind::Text) {
        packed.cell = Bounded(settings).cell;
        for (int c = 0; c < std::min(nCount, m_nCharCount); ++c) {
            const std::string chars(reinterpret_cast<const char*>(&m_pCharList[2 * c]), 2);
            const std::vector<std::uint8_t> glyph = PackGlyph(RenderGlyph(chars, settings).dots, packed.cell,
                                                              settings.scanOrder, settings.bInvert);
            bytes.insert(bytes.end(), glyph.begin(), glyph.end());
        }
    }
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
    m_bCancelled = false;
    m_strPendingOutput.clear();
    AtomicFile file;
    Outcome outcome = CreateWorkingFile(file);
    if (outcome.Ok())
        outcome = WriteGlyphData(file.Fd(), m_strWorkingFile, {});
    if (outcome.Ok())
        outcome = file.Commit();
    if (!outcome.Ok())
        return outcome;
    m_bPendingComplete = true;
    const Outcome read = ReadWholeFile(m_strWorkingFile, m_strPendingOutput);
    if (!read.Ok())
        return {Outcome::Unwritable, read.strPath, read.strReason};
    return outcome;
}

Outcome CZellDoc::FinishGenerate(Outcome written)
{
    if (m_bPendingComplete) {
        m_bPendingComplete = false;
        m_bWorkingFileComplete = true;
        m_strOutput = std::move(m_strPendingOutput);
        m_strPendingOutput.clear();
        ++m_nOutputSerial;
        m_nOutputSourceSerial = m_nSourceSerial;
        m_outputSettings = m_settings;
    } else if (m_bWorkingFileComplete) {
        written.strReason += "\n上一次输出的字模数据仍然保留";
    }
    UpdateAllViews(nullptr);
    return written;
}

Outcome CZellDoc::CreateWorkingFile(AtomicFile& file)
{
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
    m_fit = {};
    if (m_sourceKind == SourceKind::Text && DrawsWhole(options)) {
        // Whole glyphs need no fit; their font holds for this run only.
        m_bWhole = true;
        MakeFont(*m_pFont, LogicalFontOf(m_settings, true));
        const Outcome written = WriteFormat(nFd, strPath, options);
        m_bWhole = false;
        MakeFont(*m_pFont, LogicalFontOf(m_settings));
        return written;
    }
    if (m_sourceKind != SourceKind::Text || !m_settings.bFit)
        return WriteFormat(nFd, strPath, options);
    // The fitted size and origin hold for this run only.
    const GlyphSettings asked = m_settings;
    FitSet(options);
    const Outcome written = WriteFormat(nFd, strPath, options);
    m_settings = asked;
    MakeFont(*m_pFont, LogicalFontOf(asked));
    return written;
}

GlyphSettings CZellDoc::FittedSettings(const GlyphSettings& settings, const ExportOptions& options)
{
    ApplyGlyphSettings(settings);
    if (m_sourceKind != SourceKind::Text || !m_settings.bFit || !HasUsableFont())
        return m_settings;
    const GlyphSettings asked = m_settings;
    FitSet(options);
    const GlyphSettings fitted = m_settings;
    m_settings = asked;
    MakeFont(*m_pFont, LogicalFontOf(asked));
    return fitted;
}

void CZellDoc::FitSet(const ExportOptions& options)
{
    std::vector<Glyph> unicode;
    const RunChars chars = TextChars(options, unicode);
    SetInk set = MeasureSetInk(*m_pFont, m_settings, chars, DrawnBpp(options));
    m_fit = {m_settings.nSize, m_settings.nSize, set.ink.width, set.ink.height};
    // A smaller size counts only while the same face draws it (a strike
    // face has no other sizes, and the mapper would pick another face).
    const std::string strFace = m_pFont->GetFace()->Matched().strFile;
    while (!set.FitsIn(m_settings.cell) && m_settings.nSize > 1) {
        --m_settings.nSize;
        MakeFont(*m_pFont, LogicalFontOf(m_settings));
        if (!IsUsable(*m_pFont) || m_pFont->GetFace()->Matched().strFile != strFace)
            break;
        set = MeasureSetInk(*m_pFont, m_settings, chars, DrawnBpp(options));
    }
    m_fit.nSize = m_settings.nSize;
    if (!set.FitsIn(m_settings.cell) && m_settings.nSize != m_fit.nAskedSize) {
        m_fit.bFits = false;
        m_fit.nSize = m_settings.nSize = m_fit.nAskedSize;
        MakeFont(*m_pFont, LogicalFontOf(m_settings));
        set = MeasureSetInk(*m_pFont, m_settings, chars, DrawnBpp(options));
    }
    if (!set.ink.Empty())
        PlaceFitted(set, m_settings);
}

RunChars CZellDoc::TextChars(const ExportOptions& options, std::vector<Glyph>& unicode) const
{
    if (options.format->index != GlyphIndex::Unicode)
        return CharListChars(GetCharList());
    unicode = UnicodeEntries();
    return RunChars{static_cast<int>(unicode.size()), [&unicode](int i) { return unicode[i]; }};
}

Outcome CZellDoc::WriteFormat(int nFd, const std::string& strPath, const ExportOptions& options)
{
    m_vecLeftOut.clear();
    m_sizes = {};
    GlyphFileWriter writer;
    if (!writer.Open(nFd, strPath))
        return writer.Close();
    m_pRenderer->Measure(m_pFont.get());
    m_pRenderer->SetCell(m_settings);
    m_pRenderer->SetWhole(m_bWhole);
    const std::unique_ptr<IGlyphFormat> pFormat = options.format->makeWriter(options, m_settings, writer);
    // A proportional format counts only as it builds: what it writes is
    // held back until its sizes pass the budget.
    if (options.nBudget != 0 && WritesProportional(options))
        writer.Hold();
    bool bMatrixMade = true;
    std::string strNotDrawn;
    if (m_sourceKind == SourceKind::Text)
        strNotDrawn = WriteTextSource(*pFormat, options);
    else if (HasGlyphBitmap())
        bMatrixMade = WriteBitmapSource(*pFormat);
    std::string strRefused = pFormat->Finish();
    m_vecLeftOut = pFormat->LeftOut();
    if (const DataSizes built = pFormat->Built(); built.bCounted)
        m_sizes = built;
    m_sizes.nFileBytes = writer.BytesWritten();
    if (!m_sizes.bCounted)
        m_sizes.nGlyphs = m_sourceKind == SourceKind::Text ? m_gaps.nEntries - m_gaps.nLeftOut
                                                           : std::size_t{HasGlyphBitmap()};
    if (strRefused.empty() && strNotDrawn.empty())
        strRefused = OverBudget(options);
    if (strRefused.empty())
        writer.Release();
    m_tooLarge = pFormat->TooLarge();
    const Outcome closed = writer.Close();
    if (!bMatrixMade)
        return {Outcome::Unwritable, strPath, std::strerror(ENOMEM)};
    if (!strNotDrawn.empty())
        return {Outcome::Unwritable, strPath, strNotDrawn};
    if (!strRefused.empty())
        return {Outcome::Unwritable, strPath, strRefused};
    return closed;
}

GlyphFileSource CZellDoc::TextSource(const ExportOptions& options, int nCount, const GlyphSettings& settings) const
{
    const TextExtent extent = m_pRenderer->GetReferenceExtent();
    GlyphFileSource source;
    source.cxRef = extent.cx;
    source.cyRef = extent.cy;
    source.nAscent = DrawsWhole(options) ? m_pRenderer->MeasureAscent() : 0;
    source.nCharCount = nCount;
    if (options.format->index == GlyphIndex::Gbk)
        source.charList = GetCharList();
    source.bAscii = WritesAscii(options);
    source.asciiChars = AsciiChars(options);
    source.nAsciiCount = static_cast<int>(source.asciiChars.size());
    source.asciiCell = {(settings.cell.nWidth + 1) / 2, settings.cell.nHeight};
    return source;
}

std::string CZellDoc::OverBudget(const ExportOptions& options) const
{
    if (options.nBudget == 0)
        return {};
    return ::OverBudget(m_sizes, options.nBudget, "--budget " + std::to_string(options.nBudget) + " bytes");
}

DataSizes CZellDoc::PlanSizes(const GlyphSettings& settings, const ExportOptions& options) const
{
    const GlyphSettings bounded = Bounded(settings);
    GlyphFileWriter writer;
    const std::unique_ptr<IGlyphFormat> pFormat = options.format->makeWriter(options, bounded, writer);
    if (m_sourceKind == SourceKind::Bitmap) {
        GlyphFileSource source;
        source.bBitmap = true;
        source.bitmap = HasGlyphBitmap() ? GetBitmapSize() : Cell{0, 0};
        return pFormat->Plan(source);
    }
    const int nCount = options.format->index == GlyphIndex::Unicode ? static_cast<int>(UnicodeEntries().size())
                                                                    : m_nCharCount;
    return pFormat->Plan(TextSource(options, nCount, bounded));
}

std::string CZellDoc::WriteTextSource(IGlyphFormat& format, const ExportOptions& options)
{
    const bool bAscii = WritesAscii(options);
    std::vector<Glyph> unicode;
    const RunChars chars = TextChars(options, unicode);
    const GlyphFileSource source = TextSource(options, chars.nCount, m_settings);
    m_sizes = format.Plan(source);
    if (const std::string strOver = OverBudget(options); !strOver.empty())
        return strOver;
    m_gaps = GlyphGaps{};
    m_gaps.fit = m_fit;
    m_gaps.strFaceFamily = m_pFont->GetFace()->Matched().strFamily;
    // A format found by GBK code holds the text's ASCII only when asked to.
    if (options.format->index == GlyphIndex::Gbk && !bAscii) {
        for (const char c : m_strAsciiList)
            m_gaps.vecAsciiLeftOut.emplace_back(1, c);
    }
    for (const MatchedFace& fallback : m_pFont->GetFace()->Fallbacks())
        m_gaps.fallbackDrawn.emplace_back(fallback.strFamily, 0);
    if (!format.Begin(source))
        return {};

    if (m_pProgress)
        m_pProgress->Begin("Progress", chars.nCount);
    bool bWritten = true;
    auto prepare = [&format](const RunEntry& entry, PreparedSlot& prepared) {
        format.Prepare(entry.nIndex, entry.glyph, prepared);
    };
    auto add = [&](const RunEntry& entry, PreparedSlot& prepared) {
        if (m_pProgress) {
            m_pProgress->SetText("完成" + std::to_string(static_cast<long long>(entry.nIndex) * 100 / chars.nCount) +
                                 "% ");
            m_pProgress->StepIt();
        }
        if (m_pProgress && m_pProgress->Cancelled()) {
            m_bCancelled = true;
            return false;
        }
        NoteGaps(entry.glyph, entry.bNoGlyph, entry.bInkCut, entry.bFontCellCut, entry.fallbacks);
        // A character no face has is left out, so that a library's fallback
        // font draws it.
        if (entry.bNoGlyph && WritesProportional(options)) {
            ++m_gaps.nLeftOut;
            return true;
        }
        bWritten = format.Add(entry.glyph, prepared);
        return bWritten;
    };
    GlyphRun run(*m_pFont, m_settings);
    run.SetBpp(DrawnBpp(options));
    run.SetWhole(m_bWhole);
    const RunFailure failure = run.Run(chars, m_nJobs, prepare, add);
    if (!failure.Failed() && bWritten && bAscii)
        WriteAsciiEntries(format, source.asciiChars, WritesProportional(options));
    if (m_pProgress)
        m_pProgress->End();
    if (m_bCancelled)
        return "已取消";
    if (!failure.Failed())
        return {};
    // Out of memory on a drawing thread ends the run as it would here.
    if (failure.bOutOfMemory)
        throw DrawingOutOfMemory(CharOf(chars.identify(failure.nIndex)));
    return "“" + CharOf(chars.identify(failure.nIndex)) + "”无法绘制：" + failure.strWhy;
}

std::vector<Glyph> CZellDoc::UnicodeEntries() const
{
    std::vector<Glyph> entries;
    for (std::size_t i = 0; i < m_strAsciiList.size(); ++i)
        entries.push_back(GlyphOfChars(std::string_view(&m_strAsciiList[i], 1)));
    for (int i = 0; i < m_nCharCount; ++i) {
        const Glyph glyph = GlyphOfChars(EntryChars(GetCharList(), i));
        if (glyph.codePoint != 0)
            entries.push_back(glyph);
    }
    for (const char32_t c : m_noGbkCodePoints) {
        Glyph glyph;
        glyph.codePoint = c;
        entries.push_back(glyph);
    }
    std::sort(entries.begin(), entries.end(), [](const Glyph& a, const Glyph& b) { return a.codePoint < b.codePoint; });
    return entries;
}

std::string_view CZellDoc::AsciiChars(const ExportOptions& options) const
{
    static const std::string s_printable = [] {
        std::string chars;
        for (char c = 0x20; c <= 0x7E; ++c)
            chars += c;
        return chars;
    }();
    return options.format->bWholeAscii ? std::string_view(s_printable) : std::string_view(m_strAsciiList);
}

bool CZellDoc::WriteAsciiEntries(IGlyphFormat& format, std::string_view chars, bool bLeaveOutMissing)
{
    CGlyphRenderer renderer;
    renderer.Measure(m_pFont.get());
    renderer.SetCell(m_settings);
    renderer.SetHalfWidth();
    renderer.SetWhole(m_bWhole);
    std::vector<std::uint8_t> rows;
    PreparedSlot prepared;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        Glyph glyph = GlyphOfChars(chars.substr(i, 1));
        DrawReport report;
        renderer.RenderGlyph(glyph.chars, rows, glyph, &report);
        NoteGaps(glyph, report.bNoGlyph, report.bInkCut, report.bFontCellCut, report.fallbacks);
        if (report.bNoGlyph && bLeaveOutMissing) {
            ++m_gaps.nLeftOut;
            continue;
        }
        format.Prepare(static_cast<int>(i), glyph, prepared);
        if (!format.Add(glyph, prepared))
            return false;
    }
    return true;
}

void CZellDoc::NoteGaps(const Glyph& glyph, bool bNoGlyph, bool bInkCut, bool bFontCellCut, std::uint32_t fallbacks)
{
    ++m_gaps.nEntries;
    for (std::size_t i = 0; i < m_gaps.fallbackDrawn.size(); ++i)
        m_gaps.fallbackDrawn[i].second += static_cast<int>(fallbacks >> i & 1);
    if (bNoGlyph)
        m_gaps.vecNoGlyph.push_back(CharOf(glyph));
    if (bInkCut)
        m_gaps.vecInkCut.push_back(CharOf(glyph));
    if (bFontCellCut)
        m_gaps.vecFontCellCut.push_back(CharOf(glyph));
}

bool CZellDoc::WriteBitmapSource(IGlyphFormat& format)
{
    const std::uint8_t* pMatrix = m_bmpImage.MakeGlyphMatrix();
    const Cell size = GetBitmapSize();
    if (!pMatrix && size.nWidth > 0 && size.nHeight > 0)
        return false;  // no memory for the matrix: write nothing
    GlyphFileSource source;
    source.bBitmap = true;
    source.bitmap = size;
    m_sizes = format.Plan(source);
    // An empty picture states its size and has no array.
    if (!format.Begin(source) || !pMatrix)
        return true;
    const std::vector<std::uint8_t> rows = PackGlyph({pMatrix, DotCount(size)}, size, ScanOrder::RowsHighLeft);
    Glyph glyph;
    glyph.cell = size;
    glyph.dots = {rows, size.nWidth, size.nHeight, static_cast<int>(RowPitch(size.nWidth)), 1};
    glyph.ink = {0, size.nHeight, size.nWidth, size.nHeight};
    glyph.advance = size.nWidth;
    PreparedSlot prepared;
    format.Prepare(0, glyph, prepared);
    format.Add(glyph, prepared);
    return true;
}

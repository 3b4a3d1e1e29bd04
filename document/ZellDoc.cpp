#include "document/ZellDoc.h"

#include "document/AtomicFile.h"
#include "document/CharList.h"
#include "document/FileOps.h"
#include "document/GlyphFile.h"
#include "document/GlyphFileWriter.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace {

// A text source is read whole; larger files are refused rather than held
// in memory (far beyond any character set one would want glyphs for).
constexpr std::size_t kMaxTextFileBytes = std::size_t{256} << 20;

// A font's face name holds at most 31 bytes (32 with the terminating zero),
// cut before a double-byte character that would not fit whole.
std::string FaceNameOfFont(const std::string& strName)
{
    constexpr std::size_t kMaxFaceName = 31;
    std::size_t n = 0;
    while (n < strName.size()) {
        const bool bLead = static_cast<unsigned char>(strName[n]) >= 0x81 &&
                           static_cast<unsigned char>(strName[n]) <= 0xFE && n + 1 < strName.size();
        const std::size_t nChar = bLead ? 2 : 1;
        if (n + nChar > kMaxFaceName)
            break;
        n += nChar;
    }
    return strName.substr(0, n);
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

}  // namespace

CZellDoc::CZellDoc() : m_strCurChar(kReferenceChar) {}

CZellDoc::~CZellDoc() = default;

Outcome CZellDoc::OnFileOpen(const std::string& strPath)
{
    // Told apart by the last four bytes, case-sensitively: ".BMP" or ".c"
    // names are left alone.
    const bool bBitmap = EndsWith(strPath, ".bmp");
    if ((bBitmap || EndsWith(strPath, ".txt")) && IsNotAFile(strPath))
        return {Outcome::NotAFile, strPath, "不是普通文件"};
    if (bBitmap)
        return OpenBitmap(strPath);
    if (EndsWith(strPath, ".txt"))
        return OpenText(strPath);
    return {Outcome::NothingDone, strPath, {}};
}

Outcome CZellDoc::OpenBitmap(const std::string& strPath)
{
    if (!m_bmpImage.Load(strPath))
        return {Outcome::Refused, strPath, "不是可以使用的位图文件"};
    m_bmpImage.MakeGlyphMatrix();
    m_nSourceKind = kSourceBitmap;
    UpdateAllViews(nullptr);
    return {Outcome::Done, strPath, {}};
}

Outcome CZellDoc::OpenText(const std::string& strPath)
{
    // The text source is chosen before the file is read: a file that cannot
    // be opened still leaves the text source (with the list held before).
    m_nSourceKind = kSourceText;
    std::string strError;
    const std::optional<std::string> bytes = ReadWholeFile(strPath, &strError, kMaxTextFileBytes);
    if (!bytes)
        return {Outcome::Beep, strPath, strError};
    int nCount = 0;
    m_pCharList = ExtractCharList(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), nCount);
    m_nCharCount = nCount;
    UpdateAllViews(nullptr);
    return {Outcome::Done, strPath, {}};
}

void CZellDoc::OnGlyphOutput()
{
    m_bGeneratePending = true;
    UpdateAllViews(nullptr);
}

Outcome CZellDoc::OnFileSaveAs(const std::string& strPath)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_strWorkingFile, ec))
        return {Outcome::Failed, strPath, "还没有可以保存的字模数据，请先输出"};
    std::string strError;
    if (!MoveReplacing(m_strWorkingFile, strPath, &strError))
        return {Outcome::Failed, strPath, strError};
    m_bWorkingFileComplete = false;
    return {Outcome::Done, strPath, {}};
}

void CZellDoc::ApplyGlyphSettings(const GlyphSettings& settings)
{
    m_nAlign = settings.nAlign;
    m_nScanOrder = settings.nScanOrder;
    if (m_nSourceKind == kSourceBitmap)
        return;
    LogicalFont logFont;
    logFont.strFaceName = FaceNameOfFont(settings.strFaceName);
    logFont.nHeight = settings.nSize;
    logFont.nWeight = settings.nWeightIndex * 100;
    logFont.bUnderline = settings.bUnderline;
    logFont.bStrikeOut = settings.bStrikeOut;
    logFont.nHeight = std::clamp(logFont.nHeight, 1, kMaxCellSide);
    m_font.DeleteObject();
    m_font.CreateFont(logFont);
    m_nCellWidth = std::clamp(settings.nCellWidth, 1, kMaxCellSide);
    m_nCellHeight = std::clamp(settings.nCellHeight, 1, kMaxCellSide);
}

Outcome CZellDoc::RunPendingGeneration()
{
    if (!m_bGeneratePending)
        return {Outcome::NothingDone, m_strWorkingFile, {}};
    m_bGeneratePending = false;
    return GenerateGlyphFile();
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
    // By index: a view's update may run a generation whose own update of
    // all views nests inside this loop.
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        if (m_views[i] != pSender)
            m_views[i]->OnUpdate(pSender);
    }
}

bool CZellDoc::HasUsableFont() const
{
    return !m_font.IsNull() && m_font.GetFace()->MeasureText(kReferenceChar).cy > 0;
}

Outcome CZellDoc::GenerateGlyphFile()
{
    if (m_nSourceKind == kSourceText && !HasUsableFont())
        return {Outcome::Failed, m_strWorkingFile,
                "没有可以使用的字体“" + Cp936ToUtf8(m_font.GetLogFont().strFaceName) + "”"};
    AtomicFile file;
    GlyphFileWriter writer;
    std::string strError;
    const bool bStream = m_nStreamFd >= 0;
    if (bStream ? writer.Open(m_nStreamFd) : OpenWorkingFile(file, writer, strError))
        strError = WriteGlyphData(writer);
    if (!writer.Close() && strError.empty())
        strError = writer.Error();
    if (strError.empty() && !bStream)
        file.Commit(strError);
    if (!strError.empty()) {
        if (!bStream && m_bWorkingFileComplete)
            strError += "\n上一次输出的字模数据仍然保留";
        UpdateAllViews(nullptr);
        return {Outcome::Failed, m_strWorkingFile, strError};
    }
    m_bWorkingFileComplete = !bStream;
    m_strOutput.clear();
    ++m_nOutputSerial;
    if (m_bKeepOutput && !bStream) {
        std::optional<std::string> content = ReadWholeFile(m_strWorkingFile, &strError);
        if (content)
            m_strOutput = std::move(*content);
    }
    UpdateAllViews(nullptr);
    if (!strError.empty())
        return {Outcome::Failed, m_strWorkingFile, strError};
    return {Outcome::Done, m_strWorkingFile, {}};
}

bool CZellDoc::OpenWorkingFile(AtomicFile& file, GlyphFileWriter& writer, std::string& strError)
{
    if (m_strWorkingFile.empty()) {
        const std::string strFolder = m_workingFolder.Path(strError);
        if (strFolder.empty())
            return false;
        m_strWorkingFile = strFolder + "/temp.txt";
    }
    return file.Create(m_strWorkingFile, strError) && writer.Open(file.Fd());
}

std::string CZellDoc::WriteGlyphData(GlyphFileWriter& writer)
{
    const TextExtent extent = m_renderer.Measure(&m_font);
    m_renderer.SetCell(m_nCellWidth, m_nCellHeight, m_nAlign);
    GlyphFileHeader header;
    header.nAlign = m_nAlign;
    header.nScanOrder = m_nScanOrder;
    if (m_nSourceKind == kSourceText)
        WriteTextSource(writer, header, extent);
    else if (m_nSourceKind == kSourceBitmap && m_bmpImage.GetBitCount() == 1 && !WriteBitmapSource(writer, header))
        return std::strerror(ENOMEM);
    return writer.Error();
}

void CZellDoc::WriteTextSource(GlyphFileWriter& writer, GlyphFileHeader& header, const TextExtent& extent)
{
    header.strFaceName = m_font.GetLogFont().strFaceName;
    header.cxRef = extent.cx;
    header.cyRef = extent.cy;
    header.nCellWidth = m_nCellWidth;
    header.nCellHeight = m_nCellHeight;
    header.nCharCount = m_nCharCount;
    if (!writer.Write(FormatFileHeader(header)))
        return;

    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(std::max(m_nCellWidth, 0)) *
                                    static_cast<std::size_t>(std::max(m_nCellHeight, 0)));
    if (m_pProgress)
        m_pProgress->Begin("Progress", m_nCharCount);
    for (int c = 0; c < m_nCharCount; ++c) {
        if (m_pProgress) {
            m_pProgress->SetText("完成" + std::to_string(static_cast<long long>(c) * 100 / m_nCharCount) + "% ");
            m_pProgress->StepIt();
        }
        const char chars[3] = {static_cast<char>(m_pCharList[2 * c]), static_cast<char>(m_pCharList[2 * c + 1]), 0};
        m_renderer.Render(chars, glyph.data());
        const std::string block =
            FormatGlyphBlock(c, chars, PackGlyph(glyph.data(), m_nCellWidth, m_nCellHeight, m_nScanOrder));
        if (!writer.Write(block))
            break;
    }
    if (m_pProgress)
        m_pProgress->End();
}

bool CZellDoc::WriteBitmapSource(GlyphFileWriter& writer, GlyphFileHeader& header)
{
    const std::uint8_t* pMatrix = m_bmpImage.MakeGlyphMatrix();
    if (!pMatrix && m_bmpImage.GetWidth() > 0 && m_bmpImage.GetHeight() > 0)
        return false;  // no memory for the matrix: write nothing
    header.bBitmap = true;
    header.nBitmapWidth = m_bmpImage.GetWidth();
    header.nBitmapHeight = m_bmpImage.GetHeight();
    std::string text = FormatFileHeader(header);
    // An empty picture states its size and has no array.
    if (pMatrix)
        text += FormatGlyphBody(PackGlyph(pMatrix, header.nBitmapWidth, header.nBitmapHeight, m_nScanOrder));
    writer.Write(text);
    return true;
}

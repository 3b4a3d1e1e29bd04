#include "cli/CliRunner.h"

#include "cli/OutputTarget.h"
#include "cli/StderrProgress.h"
#include "document/GlyphSettingsView.h"
#include "document/ZellDoc.h"
#include "engine/PackGlyph.h"
#include "platform/Cp936.h"
#include "platform/FontMapper.h"

#include <filesystem>
#include <ostream>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string WithoutCarriageReturns(std::string s)
{
    std::erase(s, '\r');
    return s;
}

}  // namespace

int CliRunner::Run(const CliOptions& options)
{
    switch (options.mode) {
    case CliOptions::kListFonts:
        return ListFonts(options);
    case CliOptions::kShow:
        return Show(options);
    case CliOptions::kGenerate:
        return Generate(options);
    case CliOptions::kHelp:
        break;
    }
    m_out << CliUsage();
    return 0;
}

int CliRunner::Fail(const std::string& strMessage)
{
    m_err << "zell-cli: " << strMessage << '\n';
    return 1;
}

int CliRunner::FailNoFont(const CliOptions& options)
{
    return Fail("no usable font for '" + Cp936ToUtf8(options.settings.strFaceName) + "'");
}

void CliRunner::NoteUnknownFace(const CliOptions& options, const CZellDoc& doc)
{
    // A misspelt face name still draws, with the font mapper's fallback;
    // say which face that is, as the output gives no other sign of it.
    if (!options.bFaceGiven || doc.m_font.IsNull() ||
        FontMapper::Instance().FaceExists(options.settings.strFaceName))
        return;
    m_err << "zell-cli: note: no installed face is named '" << Cp936ToUtf8(options.settings.strFaceName)
          << "'; drawing with " << doc.m_font.GetFace()->Matched().strFamily << '\n';
}

int CliRunner::ListFonts(const CliOptions& options)
{
    for (const std::string& name : FontMapper::Instance().ListGb2312Faces(options.bIncludeVertical))
        m_out << Cp936ToUtf8(name) << '\n';
    return 0;
}

int CliRunner::Show(const CliOptions& options)
{
    CZellDoc doc;
    doc.ApplyGlyphSettings(options.settings);
    if (!doc.HasUsableFont())
        return FailNoFont(options);

    NoteUnknownFace(options, doc);
    const MatchedFace face = doc.m_font.GetFace()->Matched();
    CGlyphRenderer renderer;
    const TextExtent extent = renderer.Measure(&doc.m_font);
    const int w = doc.m_nCellWidth;
    const int h = doc.m_nCellHeight;
    renderer.SetCell(w, h, doc.m_nAlign);
    std::vector<std::uint8_t> dots(static_cast<std::size_t>(w) * h);
    renderer.Render(Utf8ToCp936(options.strShowText).c_str(), dots.data());

    m_out << "face: " << face.strFamily << " (" << face.strFile << ")\n";
    m_out << "extent: " << extent.cx << '*' << extent.cy << '\n';
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            m_out << (dots[static_cast<std::size_t>(y) * w + x] ? '#' : '.');
        m_out << '\n';
    }
    m_out << WithoutCarriageReturns(PackGlyph(dots.data(), w, h, doc.m_nScanOrder)) << '\n';
    return 0;
}

int CliRunner::OpenInput(CZellDoc& doc, const std::string& input)
{
    std::error_code ec;
    if (!fs::exists(input, ec))
        return Fail(input + ": no such file");
    if (access(input.c_str(), R_OK) != 0)
        return Fail(input + ": cannot be read");
    const Outcome opened = doc.OnFileOpen(input);
    switch (opened.kind) {
    case Outcome::Done:
        break;
    case Outcome::NothingDone:
        return Fail(input + ": the name must end in .txt (GBK text) or .bmp (bitmap)");
    case Outcome::NotAFile:
        return Fail(input + ": not a regular file (a FIFO or device is never read)");
    case Outcome::Refused:
        return Fail(input + ": not a bitmap Zell can use (a Windows bitmap with a 40-byte info header,"
                            " not run-length compressed)");
    case Outcome::Beep:
    case Outcome::Failed:
        return Fail(input + ": cannot be read: " + opened.strReason);
    }
    if (doc.m_nSourceKind == CZellDoc::kSourceBitmap && doc.m_bmpImage.GetBitCount() != 1)
        return Fail(input + ": the bitmap has " + std::to_string(doc.m_bmpImage.GetBitCount()) +
                    " bits per pixel; only 1-bit bitmaps become glyph data");
    return 0;
}

int CliRunner::Generate(const CliOptions& options)
{
    CZellDoc doc;
    doc.m_bKeepOutput = false;
    GlyphSettingsView view(doc, options.settings);
    doc.AddView(&view);
    if (const int nStatus = OpenInput(doc, options.strInput))
        return nStatus;
    if (doc.m_nSourceKind == CZellDoc::kSourceText && !doc.HasUsableFont())
        return FailNoFont(options);
    NoteUnknownFace(options, doc);

    OutputTarget target;
    std::string strError;
    const std::string strName = options.strOutput.empty() ? std::string("standard output") : options.strOutput;
    switch (target.Open(options.strOutput, options.strInput, strError)) {
    case OutputTarget::kReady:
        break;
    case OutputTarget::kIsTheInput:
        m_err << "zell-cli: " << options.strOutput << ": is the input file; it is left as it was\n";
        return 2;
    case OutputTarget::kCannotWrite:
        return Fail(strName + ": cannot be written: " + strError);
    }
    doc.m_nStreamFd = target.StreamFd();
    doc.m_strWorkingFile = target.Path();
    StderrProgress progress(m_err);
    if (options.bProgress)
        doc.SetProgress(&progress);

    doc.OnGlyphOutput();
    if (!view.LastRun().Ok())
        return Fail(strName + ": cannot be written: " + view.LastRun().strReason);
    return 0;
}

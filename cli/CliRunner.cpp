#include "cli/CliRunner.h"

#include "cli/StderrProgress.h"
#include "cli/TempFile.h"
#include "document/GlyphFile.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"

#include <filesystem>
#include <fstream>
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

void CliRunner::NoteUnknownFace(const CliOptions& options, const RenderedGlyph& glyph)
{
    // A misspelt face name still draws, with the font mapper's fallback;
    // say which face that is, as the output gives no other sign of it.
    if (!options.bFaceGiven || !glyph.bFont || CZellDoc::FaceExists(options.settings.strFaceName))
        return;
    m_err << "zell-cli: note: no installed face is named '" << Cp936ToUtf8(options.settings.strFaceName)
          << "'; drawing with " << glyph.strFaceFamily << '\n';
}

int CliRunner::ListFonts(const CliOptions& options)
{
    for (const std::string& name : CZellDoc::ListFaces(options.bIncludeVertical))
        m_out << Cp936ToUtf8(name) << '\n';
    return 0;
}

int CliRunner::Show(const CliOptions& options)
{
    const CZellDoc doc;
    const RenderedGlyph glyph = doc.RenderGlyph(Utf8ToCp936(options.strShowText), options.settings);
    if (!glyph.bFont)
        return Fail("no font could be opened for '" + Cp936ToUtf8(options.settings.strFaceName) + "'");

    NoteUnknownFace(options, glyph);
    m_out << "face: " << glyph.strFaceFamily << " (" << glyph.strFaceFile << ")\n";
    m_out << "extent: " << glyph.cxRef << '*' << glyph.cyRef << '\n';
    const std::size_t w = static_cast<std::size_t>(glyph.cell.nWidth);
    for (std::size_t i = 0; i < glyph.dots.size(); i += w) {
        for (std::size_t x = 0; x < w; ++x)
            m_out << (glyph.dots[i + x] ? '#' : '.');
        m_out << '\n';
    }
    m_out << WithoutCarriageReturns(FormatMatrix(glyph.dots, glyph.cell, options.settings.scanOrder)) << '\n';
    return 0;
}

int CliRunner::OpenInput(CZellDoc& doc, const std::string& input)
{
    std::error_code ec;
    if (!fs::exists(input, ec))
        return Fail(input + ": no such file");
    if (!fs::is_regular_file(input, ec) || access(input.c_str(), R_OK) != 0)
        return Fail(input + ": cannot be read");
    const Outcome opened = doc.OnFileOpen(input);
    switch (opened.kind) {
    case Outcome::Done:
        break;
    case Outcome::Ignored:
        return Fail(input + ": the name must end in .txt (GBK text) or .bmp (bitmap)");
    case Outcome::Unsupported:
        return Fail(input + ": not a bitmap Zell can use (a Windows bitmap with a 40-byte info header,"
                            " not run-length compressed)");
    case Outcome::Unreadable:
    case Outcome::NothingToSave:
    case Outcome::Unwritable:
        return Fail(input + ": cannot be read: " + opened.strReason);
    }
    if (doc.GetSourceKind() == SourceKind::Bitmap && doc.GetBitmapBitCount() != 1)
        return Fail(input + ": the bitmap has " + std::to_string(doc.GetBitmapBitCount()) +
                    " bits per pixel; only 1-bit bitmaps become glyph data");
    return 0;
}

int CliRunner::Generate(const CliOptions& options)
{
    CZellDoc doc;
    doc.SetKeepOutput(false);
    if (const int nStatus = OpenInput(doc, options.strInput))
        return nStatus;
    // Only a text source draws with the font.
    if (doc.GetSourceKind() == SourceKind::Text)
        NoteUnknownFace(options, doc.RenderGlyph({}, options.settings));

    TempFile work;
    std::string strError;
    if (!work.Create(options.strOutput, strError))
        return Fail((options.strOutput.empty() ? std::string("temporary file") : options.strOutput) +
                    ": cannot be written: " + strError);
    doc.SetWorkingFile(work.Path());
    StderrProgress progress(m_err);
    if (options.bProgress)
        doc.SetProgress(&progress);

    const Outcome run = doc.Generate(options.settings);
    if (!run.Ok())
        return Fail(run.strPath + ": cannot be written: " + run.strReason);
    if (!options.strOutput.empty())
        return work.CommitTo(options.strOutput, strError) ? 0
                                                          : Fail(options.strOutput + ": cannot be written: " + strError);
    std::ifstream text(work.Path(), std::ios::binary);
    if (!text)
        return Fail(work.Path() + ": cannot be read back");
    if (text.peek() != std::ifstream::traits_type::eof())
        m_out << text.rdbuf();
    m_out << std::flush;
    return m_out ? 0 : Fail("standard output cannot be written");
}

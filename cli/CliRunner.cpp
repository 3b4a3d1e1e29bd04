/*
 * Carries out a parsed command line: results go to m_out, notes and errors to m_err, and an exit
 * status comes back. Run wraps RunMode to report exhausted memory and a standard output that
 * failed. Generating has two stages: Generate draws one output into an OutputFile and parks it in
 * m_held, and CommitHeld puts the parked files in place, so a config run can draw all its outputs
 * before it changes one. m_filesRead gathers the depfile's prerequisites, m_runInputs the files an
 * output must not replace, and m_strStep the words for an out-of-memory message. In the int
 * methods 0 means go on, and other values mean that the message is already printed.
 */
#include "cli/CliRunner.h"

#include "cli/CharNote.h"
#include "cli/CliConfig.h"
#include "cli/MakeRule.h"
#include "cli/RunNoteText.h"
#include "cli/StderrProgress.h"
#include "document/DrawingOutOfMemory.h"
#include "document/FontFilePath.h"
#include "document/GbkCode.h"
#include "document/GlyphFile.h"
#include "document/GlyphFileReader.h"
#include "document/GlyphPicture.h"
#include "document/NamedList.h"
#include "document/PhrasePreview.h"
#include "document/RunNotes.h"
#include "document/SourceStrings.h"
#include "document/ZellDoc.h"
#include "document/formats/CText.h"
#include "files/FileOps.h"
#include "files/OutputFile.h"
#include "platform/Cp936.h"
#include "version/ZellVersion.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ": box 14x15 at left 1 top 13, advance 16": an ink box from the pen on the
// baseline, and the advance.
std::string BoxText(int nWidth, int nHeight, int nLeft, int nTop, int nAdvance)
{
    return ": box " + std::to_string(nWidth) + 'x' + std::to_string(nHeight) + " at left " + std::to_string(nLeft) +
           " top " + std::to_string(nTop) + ", advance " + std::to_string(nAdvance);
}

std::string WithoutCarriageReturns(std::string s)
{
    // Removes each '\r', not just one before a '\n', so the listing has plain line feeds on
    // standard output.
    std::erase(s, '\r');
    return s;
}

// Reads in to its end into bytes; false when it holds more than nMaxBytes
// or cannot be read.
bool ReadCapped(std::istream& in, std::string& bytes, std::size_t nMaxBytes)
{
    char buf[1 << 16];
    // The last, partly filled block makes read fail, yet gcount still tells how many bytes it
    // brought. Without the second test the tail of the input would be lost.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        // Written as a subtraction so that the sum cannot overflow. It needs bytes to start no
        // longer than the limit. With a limit of 10 and 8 bytes held, 3 more are refused because 3
        // > 2.
        if (n > nMaxBytes - bytes.size())
            return false;
        bytes.append(buf, n);
    }
    // Reaching the end sets the fail bit but not the bad bit, so a normal end counts as success.
    // The caller asks bad() again to tell a read error from input that is too long.
    return !in.bad();
}

// One grey level of bpp bits as a character: ' ' for none, the hex digit
// at 4 bits, else '.', ':', '+', '#' by the quarter of full ink it reaches.
char LevelChar(unsigned level, int bpp)
{
    if (level == 0)
        return ' ';
    if (bpp == 4)
        return "0123456789ABCDEF"[level & 15];
    // Rounds to the nearest quarter. At 2 bits full is 3: level 1 gives 5 / 3 = 1 '.', level 2
    // gives 9 / 3 = 3 '+', level 3 gives 13 / 3 = 4 '#'. At 8 bits level 1 rounds to 0, and max
    // lifts it to '.', so faint ink never looks like none. A level above full would index past the
    // string.
    const unsigned full = (1u << bpp) - 1;
    const unsigned quarter = std::max(1u, (4 * level + full / 2) / full);
    return " .:+#"[quarter];
}

// The dots of a W x H matrix as rows of '#' (ink) and '.', or of level
// characters for grey dots.
void PrintMatrix(std::ostream& out, const std::vector<std::uint8_t>& dots, int nWidth, int bpp = 1)
{
    const std::size_t w = static_cast<std::size_t>(nWidth);
    if (w == 0)
        return;  // a glyph without dots, such as a space
    // One byte per dot, row after row. The bound leaves out an incomplete last row instead of
    // reading past the end.
    for (std::size_t i = 0; i + w <= dots.size(); i += w) {
        for (std::size_t x = 0; x < w; ++x)
            out << (bpp > 1 ? LevelChar(dots[i + x], bpp) : dots[i + x] ? '#' : '.');
        out << '\n';
    }
}

// Whether the run left out or cut a character, which --strict refuses.
bool HasStrictNote(const CliOptions& options, const CZellDoc& doc)
{
    // Reads the report of the last Export, so it means something only after one.
    const ExportReport& report = doc.GetLastReport();
    // Characters without a GBK code are lost only to a format indexed by GBK; one indexed by code
    // points still writes them.
    if (!report.leftOut.empty() ||
        (options.exportOptions.format->index == GlyphIndex::Gbk && !doc.GetNoGbkChars().empty()))
        return true;
    const std::vector<RunNote> notes = NotesOf(report.gaps);
    return std::any_of(notes.begin(), notes.end(), [](const RunNote& note) {
        // Lists the kinds by name without a default, so a compiler that checks switches can point
        // out a new kind that nobody has sorted here.
        switch (note.kind) {
        case RunNote::NoGlyph:
        case RunNote::InkCut:
        case RunNote::FontCellCut:
        case RunNote::FitTooLarge:
        case RunNote::AsciiLeftOut:
            return true;
        // These kinds do not fail a --strict run: the note tells of a substitute or a changed
        // size, not of a character left out or cut.
        case RunNote::FaceStandIn:
        case RunNote::FitShrunk:
        case RunNote::FallbackDrew:
            break;
        }
        return false;
    });
}

}  // namespace

CliRunner::~CliRunner() = default;

int CliRunner::Run(const CliOptions& options)
{
    int nStatus = 1;
    // Whatever was made for the run is gone once the exception is caught:
    // a temporary file goes with its object, the old output stays.
    try {
        nStatus = RunMode(options);
    } catch (const DrawingOutOfMemory& e) {
        const std::u32string c = Utf8ToCodePoints(e.Char());
        // The label is added when the text is exactly one code point, since a longer or empty one
        // has no single label.
        return Fail("out of memory drawing " + e.Char() + (c.size() == 1 ? " (" + CodePointLabel(c[0]) + ")" : ""));
    } catch (const std::bad_alloc&) {
        // m_strStep completes the sentence, as in "out of memory while listing the faces". A mode
        // must therefore set it before work that may use much memory.
        return Fail("out of memory " + m_strStep);
    }
    // Every mode's text must reach standard output, or the run failed.
    m_out << std::flush;
    // The flush above makes a late write error visible in the stream state. Status 1 means that a
    // failure was already reported, so a second message is held back.
    if (!m_out && nStatus != 1)
        return FailStandardOutput();
    return nStatus;
}

int CliRunner::RunMode(const CliOptions& options)
{
    switch (options.mode) {
    case CliOptions::kListFonts:
        return ListFonts(options);
    case CliOptions::kShow:
        return Show(options);
    case CliOptions::kPreview:
        return Preview(options);
    case CliOptions::kGenerate:
        if (options.bDumpConfig)
            return DumpConfig(options);
        // Success here means drawn and held, not yet in place. Without CommitHeld the finished
        // output would never replace the old one.
        if (const int nStatus = Generate(options))
            return nStatus;
        return CommitHeld(options);
    case CliOptions::kConfig:
        return RunConfig(options);
    case CliOptions::kDecode:
        return Decode(options);
    case CliOptions::kVersion:
        m_out << "zell-cli " ZELL_VERSION "\n";
        return 0;
    // Shares the lines after the switch, which print the usage text to standard output and return
    // 0, as asking for help is no error.
    case CliOptions::kHelp:
        break;
    }
    m_out << CliUsage();
    return 0;
}

int CliRunner::Fail(const std::string& strMessage)
{
    // The whole message passes through PrintableName, so callers may put file names in as they
    // are. Face names need converting to UTF-8 first, as FailNoFont does.
    m_err << "zell-cli: " << PrintableName(strMessage) << '\n';
    return 1;
}

int CliRunner::FailStandardOutput()
{
    // The reason is appended when StandardOutputClosed gives one; otherwise the message ends after
    // "cannot be written".
    const std::string strClosed = OutputFile::StandardOutputClosed();
    return Fail("standard output: cannot be written" + (strClosed.empty() ? "" : ": " + strClosed));
}

int CliRunner::FailNoFont(const CliOptions& options)
{
    return Fail("no usable font for '" + Cp936ToUtf8(options.settings.strFaceName) + "'");
}

void CliRunner::NoteUnknownFace(const CliOptions& options, const RenderedGlyph& glyph)
{
    // A misspelt face name, or one of a face without GB2312, still draws,
    // with the font mapper's fallback; say which face that is, as the
    // output gives no other sign of it.
    const std::string& strName = options.settings.strFaceName;
    // Stays silent when no face was asked for or when the asked one draws. Otherwise the two
    // branches below start the note and the last line ends it with the face used, which is why a
    // rendered glyph has to be passed in.
    if (!options.bFaceGiven || CZellDoc::DrawsNamedFace(strName))
        return;
    const std::string strAsked = "'" + PrintableName(Cp936ToUtf8(strName)) + "'";
    if (!CZellDoc::FaceExists(strName))
        m_err << "zell-cli: note: no installed face is named " << strAsked;
    else
        m_err << "zell-cli: note: the face named " << strAsked << " is not a GB2312 face";
    m_err << "; drawing with " << PrintableName(glyph.strFaceFamily) << '\n';
}

int CliRunner::ListFonts(const CliOptions& options)
{
    m_strStep = "while listing the faces";
    // Face names are kept in code page 936 throughout the settings and turned into UTF-8 just for
    // printing.
    for (const std::string& name : CZellDoc::ListFaces(options.bIncludeVertical))
        m_out << PrintableName(Cp936ToUtf8(name)) << '\n';
    return 0;
}

int CliRunner::CheckFaces(const CliOptions& options, GlyphSettings& settings)
{
    // settings is the result: a copy of the options' settings in which a font file's family has
    // replaced the face name. Callers must draw with this copy, as options.settings still holds
    // the name from before.
    settings = options.settings;
    // The file is checked before its family is read, so a file that cannot be used ends the run
    // with its own message.
    if (!settings.strFontFile.empty()) {
        const std::string strProblem = CZellDoc::FontFileProblem(settings.strFontFile, settings.nFaceIndex);
        if (!strProblem.empty())
            return Fail(settings.strFontFile + ": " + strProblem);
        // The file's family names the font, in the glyph data file's header too.
        settings.strFaceName = Utf8ToCp936(CZellDoc::FontFileFamily(settings.strFontFile, settings.nFaceIndex));
    }
    for (const std::string& strFallback : settings.fallbacks) {
        if (const int nStatus = CheckFallback("--fallback", strFallback))
            return nStatus;
    }
    // Range faces obey the same rules as fallbacks. Just the face is checked here; the code points
    // of the pair are not looked at.
    for (const auto& [codePoints, strFace] : settings.rangeFaces) {
        if (const int nStatus = CheckFallback("--range-face", strFace))
            return nStatus;
    }
    return 0;
}

int CliRunner::CheckFallback(const std::string& strFlag, const std::string& strFace)
{
    // A value is either a path or the name of an installed face, and the two are checked
    // differently. A path is checked as face 0 of its file, since no index can be given with it.
    if (IsFontFilePath(strFace)) {
        const std::string strProblem = CZellDoc::FontFileProblem(strFace, 0);
        if (!strProblem.empty())
            return Fail(strFlag + " " + strFace + ": " + strProblem);
    } else if (!CZellDoc::FaceExists(strFace)) {
        return Fail(strFlag + ": no installed face is named '" + Cp936ToUtf8(strFace) + "'");
    }
    return 0;
}

int CliRunner::Preview(const CliOptions& options)
{
    // The parser lets --preview through without --png, so it is refused here, with status 2 for
    // bad arguments.
    if (options.strPng.empty()) {
        m_err << "zell-cli: --preview draws into the file --png names\n";
        return 2;
    }
    GlyphSettings settings;
    if (const int nStatus = CheckFaces(options, settings))
        return nStatus;
    m_strStep = "while drawing the preview";
    const CZellDoc doc;
    // Rendering no characters is a probe: it tells whether the font can be used and which face it
    // is before the real drawing starts.
    const RenderedGlyph glyph = doc.RenderGlyph({}, settings);
    if (!glyph.bUsableFont)
        return FailNoFont(options);
    NoteUnknownFace(options, glyph);
    const PhraseLook look{settings, options.exportOptions, options.target};
    const DisplayPicture picture = PreviewPhrase(doc, Utf8ToCp936(options.strPreviewText), look, options.display);
    // The files the drawing reads are handed over, so a --png that names one of them, such as the
    // font file, is refused instead of overwriting it.
    OutputFile file(OutputFile::kStreamSpecial, doc.InputFiles(settings));
    return Written(WritePhrasePicture(file, options.strPng, picture, 1));
}

int CliRunner::Show(const CliOptions& options)
{
    GlyphSettings settings;
    if (const int nStatus = CheckFaces(options, settings))
        return nStatus;
    m_strStep = "while drawing the characters shown";
    CZellDoc doc;
    // Characters code page 936 lacks draw by their code points; the text
    // ends at its first zero.
    std::u32string text = Utf8ToCodePoints(options.strShowText);
    // Without a zero, find returns npos and min keeps the whole length. The UTF-8 copy made next
    // is cut at the same place, so the fit sees the same characters as are drawn.
    text.resize(std::min(text.size(), text.find(U'\0')));
    // --fit places the shown characters as generation places them as a set.
    const std::string shownText = options.strShowText.substr(0, options.strShowText.find('\0'));
    const int nBpp = options.exportOptions.nBpp;
    // Grey levels are what the LVGL formats write: their --fit places the
    // grey ink of the whole text.
    ExportOptions fitOptions = options.exportOptions;
    if (nBpp > 1 && !fitOptions.format->Takes(FormatOption::Bpp))
        fitOptions.format = FindFormat("lvgl");
    // The document is opened just to measure the fit over the whole text. If the text does not
    // open, the settings stay as they are and the characters are drawn unfitted.
    if (settings.bFit && doc.OpenTextBytes(shownText, TextEncoding::Utf8, "--show").Ok())
        settings = doc.FittedSettings(settings, fitOptions);
    // substr(0, 1) is also valid for an empty text, and then renders no character but still yields
    // the face and the extent for the two lines below.
    const RenderedGlyph glyph = doc.RenderCodePoints(text.substr(0, 1), settings, nBpp);
    if (!glyph.bUsableFont)
        return FailNoFont(options);

    NoteUnknownFace(options, glyph);
    m_out << "face: " << PrintableName(glyph.strFaceFamily) << " (" << PrintableName(glyph.strFaceFile) << ")\n";
    m_out << "extent: " << glyph.cxRef << '*' << glyph.cyRef << '\n';
    // Glyphs are collected so that the boxes print as one block before the matrices. The first was
    // rendered above and is reused. With an empty text the list still holds that one, though no
    // box is printed.
    std::vector<RenderedGlyph> glyphs;
    glyphs.push_back(glyph);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0)
            glyphs.push_back(doc.RenderCodePoints(text.substr(i, 1), settings, nBpp));
        PrintBox(CodePointToUtf8(text[i]), glyphs.back());
    }
    for (const RenderedGlyph& shown : glyphs) {
        // Compares the depth that was drawn with the one asked for. A face that cannot give grey
        // levels comes back with another depth, and its dots would be misread as levels.
        if (shown.bpp != (nBpp > 1 ? nBpp : 1))
            return Fail("the face cannot draw grey levels");
        PrintMatrix(m_out, shown.dots, shown.cell.nWidth, shown.bpp);
        // The byte list belongs to one-bit glyphs and is left out when grey levels are shown.
        if (nBpp == 1)
            m_out << WithoutCarriageReturns(FormatMatrix(shown.dots, shown.cell, settings.scanOrder, settings.bInvert))
                  << '\n';
    }
    return 0;
}

// "永: box 14x15 at left 1 top 13, advance 16", and which face drew it
// when a fallback did or none could.
void CliRunner::PrintBox(const std::string& strChar, const RenderedGlyph& glyph)
{
    m_out << PrintableName(strChar)
          << BoxText(glyph.inkWidth, glyph.inkHeight, glyph.inkLeft, glyph.inkTop, glyph.advance);
    // Both remarks can be missing, which is the usual case: the asked face drew the character
    // itself.
    if (glyph.bNoGlyph)
        m_out << " (no glyph)";
    for (const std::string& strFace : glyph.drawnBy)
        m_out << " (from " << strFace << ')';
    m_out << '\n';
}

int CliRunner::OpenSource(CZellDoc& doc, const CliOptions& options)
{
    int nStatus = 0;
    // Tested first because these sources combine with --text and --charset. If the --charset
    // branch came earlier, "--strings-of src --charset gbk" would lose the characters of src.
    if (!options.stringsOf.empty() || !options.ranges.empty()) {
        std::string text = options.strText;
        // Code points from --range are appended to the text as UTF-8, so from here on they are
        // treated like characters of --text.
        for (const char32_t c : options.ranges)
            text += CodePointToUtf8(c);
        CharSources sources{text, options.stringsOf, std::nullopt};
        if (options.bCharSetGiven)
            sources.set = options.charSet;
        const Outcome opened = doc.OpenCharSources(sources);
        nStatus = opened.Ok() ? 0 : Fail(opened.strReason);
    } else if (options.bCharSetGiven) {
        doc.OpenCharSet(options.charSet);
    } else if (options.bTextGiven) {
        nStatus = OpenTextBytes(doc, options.strText, TextEncoding::Utf8, "--text");
    } else if (options.strInput == "-") {
        std::string bytes;
        // ReadCapped returns false for two reasons: a stream gone bad is reported as an I/O error,
        // anything else as a file that is too large.
        if (!ReadCapped(m_in, bytes, kMaxTextBytes))
            return Fail(std::string("standard input: cannot be read: ") + std::strerror(m_in.bad() ? EIO : EFBIG));
        nStatus = OpenTextBytes(doc, bytes, options.encoding, "standard input");
    } else {
        // Encoding and conversion must be set before OpenInput, which reads the file with them.
        doc.SetTextEncoding(options.encoding);
        doc.SetPictureConversion(options.picture);
        // A picture is converted once here: its pixels are not kept past
        // the dots unless the conversion writes them.
        doc.SetKeepPicturePixels(false);
        nStatus = OpenInput(doc, options.strInput);
    }
    // Whether INPUT is text is known only now, so the options meant for pictures are judged after
    // opening and before something is drawn.
    if (nStatus == 0 && doc.GetSourceKind() == SourceKind::Text) {
        if (const std::string strRefused = TextSourceRefusal(options); !strRefused.empty())
            return Fail(strRefused);
    }
    // A format indexed by code points takes them.
    if (nStatus == 0 && options.exportOptions.format->index == GlyphIndex::Gbk)
        NoteNoGbk(doc);
    return nStatus;
}

int CliRunner::OpenTextBytes(CZellDoc& doc, const std::string& bytes, TextEncoding encoding, const std::string& strName)
{
    // strName is what the user sees as the source, "--text" or "standard input", since these bytes
    // have no file name.
    const Outcome opened = doc.OpenTextBytes(bytes, encoding, strName);
    return opened.Ok() ? 0 : Fail(strName + ": " + opened.strReason);
}

void CliRunner::NoteNoGbk(const CZellDoc& doc)
{
    if (!doc.GetNoGbkChars().empty())
        m_err << "zell-cli: note: "
              << CharNote(doc.GetNoGbkChars(), "has no GBK code and was left out", "have no GBK code and were left out")
              << '\n';
}

void CliRunner::NoteGaps(const CliOptions& options, const CZellDoc& doc)
{
    // A face standing in for the one asked for is named before drawing
    // (NoteUnknownFace), as --show and --preview name it too.
    for (const RunNote& note : NotesOf(doc.GetLastReport().gaps)) {
        if (note.kind != RunNote::FaceStandIn)
            m_err << "zell-cli: note: " << NoteText(note, options) << '\n';
    }
}

void CliRunner::NoteSet(const CliOptions& options, const CZellDoc& doc)
{
    // With 100 entries, 3 of them without a glyph, and 2 characters without a GBK code, the note
    // says 102 asked, 97 drawn, 3 without a glyph and 2 without a GBK code. Those 2 are added to
    // the total because they are not among the entries.
    const GlyphGaps& gaps = doc.GetLastReport().gaps;
    const bool bGbk = options.exportOptions.format->index == GlyphIndex::Gbk;
    const std::size_t nNoGbk = bGbk ? doc.GetNoGbkChars().size() : 0;
    m_err << "zell-cli: note: set: " << gaps.nEntries + nNoGbk << " characters asked, "
          << gaps.nEntries - gaps.vecNoGlyph.size() << " drawn, " << gaps.vecNoGlyph.size()
          << " without a glyph in any face";
    if (bGbk)
        m_err << ", " << nNoGbk << " without a GBK code";
    m_err << '\n';
}

void CliRunner::NoteUnknownConversions(const CZellDoc& doc)
{
    const std::vector<std::string>& unknown = doc.GetUnknownConversions();
    if (unknown.empty())
        return;
    m_err << "zell-cli: note: " << unknown.size()
          << (unknown.size() == 1 ? " %s or %c conversion prints" : " %s and %c conversions print")
          << " characters the sources do not show (add them with --text): ";
    // Names at most kMaxNamedChars conversions, and NamesLeft supplies the count for "and N more".
    for (std::size_t i = 0; i < unknown.size() && i < kMaxNamedChars; ++i)
        m_err << (i > 0 ? ", " : "") << PrintableName(unknown[i]);
    if (const std::size_t nLeft = NamesLeft(unknown))
        m_err << " and " << nLeft << " more";
    m_err << '\n';
}

int CliRunner::OpenInput(CZellDoc& doc, const std::string& input)
{
    std::error_code ec;
    // The overload with an error code does not throw. A path that cannot be examined also gives
    // false and is reported as missing.
    if (!fs::exists(input, ec))
        return Fail(input + ": no such file");
    // Asked separately so that a lack of permission gets a plain message before the document tries
    // to recognise the content.
    if (access(input.c_str(), R_OK) != 0)
        return Fail(input + ": cannot be read");
    const Outcome opened = doc.OnFileOpen(input);
    switch (opened.kind) {
    case Outcome::Done:
        break;
    case Outcome::Ignored:
        return Fail(input + ": neither a picture (PNG, JPEG, GIF, BMP) nor a name ending in .txt (GBK text)");
    case Outcome::NotAFile:
        return Fail(input + ": not a regular file (a FIFO or device is never read)");
    case Outcome::Unsupported:
        // The document knows the source kind even though opening failed, so a text that cannot be
        // used is not called a bad picture.
        if (doc.GetSourceKind() == SourceKind::Text)
            return Fail(input + ": " + opened.strReason);
        return Fail(input + ": not a picture Zell can use: " + opened.strReason);
    // Listed by name instead of under a default, so a new kind of outcome has to be given a
    // message on purpose.
    case Outcome::Unreadable:
    case Outcome::NoUsableFont:
    case Outcome::NothingToSave:
    case Outcome::Unwritable:
    case Outcome::IsAnInput:
    case Outcome::ForeignLink:
        return Fail(input + ": cannot be read: " + opened.strReason);
    }
    // This is a note and not a failure: the ink rule is applied as it stands, and --invert is
    // there for whoever wants the other polarity.
    if (doc.IsBitmapInkLight())
        m_err << "zell-cli: note: " << input
              << ": palette index 0, which is ink, is the lighter colour; the glyph comes out inverted"
                 " (--invert flips it)\n";
    return 0;
}

int CliRunner::Generate(const CliOptions& options)
{
    GlyphSettings settings;
    if (const int nStatus = CheckFaces(options, settings))
        return nStatus;
    CZellDoc doc;
    // 0 means that no number was asked for, and the document then keeps its own choice of threads.
    if (options.nJobs > 0)
        doc.SetJobs(options.nJobs);
    m_strStep = "while reading the characters to draw";
    if (const int nStatus = OpenSource(doc, options))
        return nStatus;
    // Only a text source draws with the font.
    if (doc.GetSourceKind() == SourceKind::Text) {
        // A probe without characters, as in Preview, made before the output is opened: an unusable
        // font ends the run early, and the files of the faces become known for the depfile.
        const RenderedGlyph glyph = doc.RenderGlyph({}, settings);
        if (!glyph.bUsableFont)
            return FailNoFont(options);
        NoteUnknownFace(options, glyph);
        m_filesRead.push_back(glyph.strFaceFile);
        m_filesRead.insert(m_filesRead.end(), glyph.fallbackFiles.begin(), glyph.fallbackFiles.end());
    }
    NoteFilesRead(options, doc.InputFiles(settings));

    // An output never replaces a file the run reads: its own inputs, and in
    // a config run the config and the other outputs' inputs.
    const std::vector<std::string> inputs = doc.InputFiles(settings);
    // Adds up over the outputs of a config run, so a later output is also checked against what the
    // earlier ones read.
    m_runInputs.insert(m_runInputs.end(), inputs.begin(), inputs.end());
    // Held by pointer so that ownership can move to m_held at the end while the object, and the
    // descriptor the document writes to, stay in place.
    auto pTarget = std::make_unique<OutputFile>(OutputFile::kStreamSpecial, m_runInputs);
    OutputFile& target = *pTarget;
    if (const int nStatus = Written(target.Open(options.strOutput)))
        return nStatus;
    // The document writes to the target's descriptor. The path handed to Export is empty for
    // standard output.
    doc.SetOutputStream(target.Fd());
    StderrProgress progress(m_err);
    if (options.bProgress)
        doc.SetProgress(&progress);

    const std::string strName = options.strOutput.empty() ? std::string("standard output") : options.strOutput;
    m_strStep = "while writing " + PrintableName(strName);
    const Outcome run = doc.Export(settings, options.exportOptions, target.IsStandardOutput() ? "" : options.strOutput);
    if (!run.Ok())
        return Fail(strName + ": cannot be written: " + run.strReason);
    // The notes describe the report that Export has just left in the document, so they cannot move
    // above it.
    NoteGaps(options, doc);
    NoteLeftOut(options, doc.GetLastReport().leftOut);
    if (!options.stringsOf.empty()) {
        NoteSet(options, doc);
        NoteUnknownConversions(doc);
    }
    NoteAsciiBlock(options);
    m_err << "zell-cli: note: wrote " << DescribeSizes(doc.GetLastReport().sizes) << '\n';
    if (!options.strPng.empty()) {
        OutputFile view(OutputFile::kStreamSpecial, m_runInputs);
        if (const int nStatus = Written(WritePictureView(view, options.strPng, doc.GetPictureView(doc.GetSettings()))))
            return nStatus;
    }
    // Comes after the notes, so the user has already read which characters were affected.
    // Returning here leaves the target out of m_held, and CommitHeld never sees it.
    if (options.bStrict && HasStrictNote(options, doc))
        return Fail(strName + ": --strict: characters were left out or cut; no output is changed");
    // Parking the file is the last step, so an output that failed on the way is never among those
    // to commit.
    m_held.push_back({std::move(pTarget), strName});
    return 0;
}

void CliRunner::NoteFilesRead(const CliOptions& options, const std::vector<std::string>& inputs)
{
    if (options.strDepfile.empty())
        return;
    m_filesRead.insert(m_filesRead.end(), inputs.begin(), inputs.end());
    // --strings-of may name folders, so the list of files behind the paths is recorded instead of
    // the paths as given.
    const SourceFiles sources = SourceFilesOf(options.stringsOf);
    m_filesRead.insert(m_filesRead.end(), sources.files.begin(), sources.files.end());
    // "-" is standard input and has no file whose time Make could compare.
    if (!options.strInput.empty() && options.strInput != "-")
        m_filesRead.push_back(options.strInput);
}

int CliRunner::RunConfig(const CliOptions& run)
{
    const CliConfig config = ReadCliConfig(run.strConfig);
    if (!config.Ok()) {
        m_err << "zell-cli: " << PrintableName(config.strError) << '\n';
        return 2;
    }
    // Leaves before anything is drawn or opened for writing, so --print can be used to inspect a
    // config.
    if (run.bPrint) {
        for (const ConfigOutput& output : config.outputs)
            m_out << CommandLineOf(output.args) << '\n';
        return 0;
    }
    // The config counts as read twice over: as a prerequisite in the depfile, and as an input that
    // no output of the run may replace.
    m_filesRead.push_back(run.strConfig);
    m_runInputs.push_back(run.strConfig);
    for (const ConfigOutput& output : config.outputs) {
        // An output's options come from the file, while the settings of the run come from the
        // command line and are copied in one by one. A new option for the whole run has to be
        // added to these lines or Generate will not see it.
        CliOptions options = output.options;
        options.bStrict = run.bStrict;
        options.bProgress = run.bProgress;
        options.nJobs = run.nJobs;
        options.strDepfile = run.strDepfile;
        // Each output's notes under its name.
        m_err << "zell-cli: " << PrintableName(options.strOutput) << ":\n";
        // The first failure ends the run before CommitHeld, so outputs already drawn stay
        // uncommitted.
        if (const int nStatus = Generate(options))
            return nStatus;
    }
    return CommitHeld(run);
}

int CliRunner::CommitHeld(const CliOptions& run)
{
    // Taking the list over leaves m_held without the files and lets them go when this function
    // returns, whether they were committed or not.
    std::vector<HeldOutput> held = std::move(m_held);
    OutputFile depfile(OutputFile::kRefuseSpecial, m_filesRead);
    if (!run.strDepfile.empty()) {
        // The depfile is written before the first output is committed, so a depfile that cannot be
        // written leaves the outputs as they were.
        if (const int nStatus = WriteDepfile(run, held, depfile))
            return nStatus;
    }
    for (HeldOutput& output : held) {
        if (const Outcome committed = output.file->Commit(); !committed.Ok())
            return Fail(output.strName + ": cannot be written: " + committed.strReason);
    }
    // Committed last, so the rule does not appear before the outputs it names. If one of their
    // commits fails, the depfile is not put in place either.
    return Written(run.strDepfile.empty() ? Outcome::Success({}) : depfile.Commit());
}

int CliRunner::WriteDepfile(const CliOptions& run, const std::vector<HeldOutput>& held, OutputFile& depfile)
{
    std::vector<std::string> targets;
    for (const HeldOutput& output : held)
        targets.push_back(output.strName);
    if (const int nStatus = Written(depfile.Open(run.strDepfile)))
        return nStatus;
    const std::string rule = MakeRule(targets, m_filesRead);
    // Writes the rule but does not commit it; that is left to CommitHeld, once the outputs are in
    // place.
    const Outcome written = WriteAllTo(depfile.Fd(), rule, run.strDepfile);
    return written.Ok() ? 0 : Written(written);
}

int CliRunner::DumpConfig(const CliOptions& options)
{
    // INPUT is a bare argument without a flag, so it has no key name to write. This is status 2,
    // as the arguments are at fault and not the work.
    if (!options.strInput.empty()) {
        m_err << "zell-cli: INPUT has no key in a config: name a text file with --strings-of\n";
        return 2;
    }
    m_out << ConfigOfOptions(options);
    return 0;
}

void CliRunner::NoteAsciiBlock(const CliOptions& options)
{
    const ExportOptions& exportOptions = options.exportOptions;
    // The note is for layouts a program addresses by offset, so it needs a format that takes a
    // layout and options that write the ASCII glyphs.
    if (!exportOptions.format->Takes(FormatOption::Layout) || !WritesAscii(exportOptions))
        return;
    const LibraryAsciiBlock block = AsciiBlockOf(exportOptions.layout, options.settings.cell,
                                                 options.settings.scanOrder);
    // The 95 glyphs are 0x20 to 0x7E. With 16 bytes a glyph and a block starting at byte 1000, 'A'
    // (0x41) is at 1000 + 33 x 16 = 1528.
    m_err << "zell-cli: note: the ASCII block, 95 glyphs of " << block.nGlyphBytes
          << " bytes (0x20-0x7E), starts at byte " << block.nOffset << " (" << CHex(block.nOffset, 1)
          << "): character c at " << block.nOffset << " + (c - 0x20) x " << block.nGlyphBytes << '\n';
}

void CliRunner::NoteLeftOut(const CliOptions& options, const std::vector<std::uint16_t>& codes)
{
    if (codes.empty())
        return;
    const bool bGb2312 = options.exportOptions.layout == LibraryLayout::Gb2312;
    std::vector<std::string> named;
    // Each character is followed by its code in four hex digits, enough for the 16-bit value. The
    // list stops at kMaxNamedChars, and the remainder is given as a number below.
    for (std::size_t i = 0; i < codes.size() && i < kMaxNamedChars; ++i)
        named.push_back(Cp936ToUtf8(CharsOfCode(codes[i])) + " (" + HexDigits(codes[i], 4) + ')');
    m_err << "zell-cli: note: left out, outside the " << (bGb2312 ? "gb2312" : "gbk")
          << " layout: " << FirstNames(named);
    if (codes.size() > kMaxNamedChars)
        m_err << " and " << codes.size() - kMaxNamedChars << " more";
    m_err << '\n';
}

int CliRunner::Decode(const CliOptions& options)
{
    // The file to decode is handed over as an input, so --png cannot replace it. The picture is
    // opened before decoding, so a path that cannot be written fails before a glyph is printed.
    OutputFile picture(OutputFile::kStreamSpecial, {options.strDecode});
    if (!options.strPng.empty()) {
        if (const int nStatus = Written(picture.Open(options.strPng)))
            return nStatus;
    }
    m_strStep = "while decoding " + PrintableName(options.strDecode);
    std::string bytes;
    const Outcome read = ReadWholeFile(options.strDecode, bytes, kMaxGlyphFileBytes);
    if (read.kind == Outcome::NotAFile)
        return Fail(options.strDecode + ": not a regular file (a FIFO or device is never read)");
    // The limit is shown in the message because too large a file is one of the ways to get here.
    // Shifting by 20 turns bytes into MiB.
    if (!read.Ok())
        return Fail(options.strDecode + ": cannot be read: " + read.strReason + " (at most " +
                    std::to_string(kMaxGlyphFileBytes >> 20) + " MiB are decoded)");
    DecodeHints hints;
    // The options hold a format even when none was typed. Null tells the decoder that the user
    // named none, so the default is not mistaken for a statement about the file.
    hints.format = options.bFormatGiven ? options.exportOptions.format : nullptr;
    hints.cell = options.settings.cell;
    hints.scanOrder = options.settings.scanOrder;
    hints.bInvert = options.settings.bInvert;
    hints.layout = options.exportOptions.layout;
    const DecodedFile file = DecodeGlyphFile(bytes, hints);
    if (!file.Ok())
        return Fail(options.strDecode + ": " + file.strError);
    // Also stops once standard output has failed, such as when the reader of a pipe has gone,
    // instead of formatting the remaining glyphs for nobody.
    for (std::size_t i = 0; i < file.glyphs.size() && m_out; ++i) {
        const DecodedGlyph& glyph = file.glyphs[i];
        // A glyph is labelled by its GBK code if it has one, else by its code point, else by its
        // position in the file counted from 0.
        if (glyph.bCoded)
            m_out << PrintableName(Cp936ToUtf8(glyph.strChars)) << ' ' << HexDigits(glyph.nCode, 4);
        else if (glyph.codePoint != 0)
            m_out << PrintableName(CodePointToUtf8(glyph.codePoint)) << ' ' << CodePointLabel(glyph.codePoint);
        else
            m_out << '#' << i;
        // A proportional glyph's dots are its ink box.
        if (file.bProportional)
            m_out << BoxText(glyph.cell.nWidth, glyph.cell.nHeight, glyph.inkLeft, glyph.inkTop, glyph.advance);
        m_out << '\n';
        PrintMatrix(m_out, glyph.dots, glyph.cell.nWidth, glyph.bpp);
    }
    // Checked before the picture is drawn, so a failed listing leaves --png uncommitted. Run
    // prints no second message, as the status is 1.
    if (!m_out)
        return FailStandardOutput();
    return options.strPng.empty() ? 0 : WritePicture(options, picture, file);
}

int CliRunner::Written(const Outcome& outcome)
{
    if (outcome.Ok())
        return 0;
    // Naming an input as an output is a mistake in the arguments, hence status 2. Other failures
    // to write are failed work and go through Fail with status 1.
    if (outcome.kind == Outcome::IsAnInput) {
        m_err << "zell-cli: " << PrintableName(outcome.strPath) << ": is an input of this run; it is left as it was\n";
        return 2;
    }
    return Fail(PrintableName(outcome.strPath) + ": cannot be written: " + outcome.strReason);
}

int CliRunner::WritePicture(const CliOptions& options, OutputFile& picture, const DecodedFile& file)
{
    m_strStep = "while drawing the picture for " + PrintableName(options.strPng);
    std::vector<std::uint8_t> png;
    std::string strError;
    if (!DrawGlyphPicture(file, png, strError))
        return Fail(options.strPng + ": " + strError);
    // A view of the vector's memory, so png must stay alive and unchanged until the write is done.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    // The picture goes straight to the descriptor, past the stream's buffer. Without the flush,
    // text printed earlier could come out after or inside the picture's bytes.
    if (picture.IsStandardOutput())
        m_out << std::flush;
    Outcome written = WriteAllTo(picture.Fd(), bytes, options.strPng);
    // Commits only after a complete write, so a picture cut short does not take the place of an
    // existing file.
    if (written.Ok())
        written = picture.Commit();
    return Written(written);
}

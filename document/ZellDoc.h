#pragma once

#include "document/BmpImage.h"
#include "document/DataSizes.h"
#include "document/DocView.h"
#include "document/ExportOptions.h"
#include "document/ExportReport.h"
#include "document/ExportSource.h"
#include "document/FaceSource.h"
#include "document/GenerationProgress.h"
#include "document/GlyphSettings.h"
#include "document/PictureSource.h"
#include "document/PictureView.h"
#include "document/RenderedGlyph.h"
#include "files/Outcome.h"
#include "files/WorkingFolder.h"
#include "platform/CharSet.h"
#include "platform/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AtomicFile;
class CFont;
class ExportRun;
struct LogicalFont;

// Characters taken together as one text source: a text, the strings of a
// firmware's files and folders (see StringsOfSources), a whole set.
struct CharSources {
    std::string strText;  // UTF-8
    std::vector<std::string> stringsOf;
    std::optional<CharSet> set;
};

// Glyphs packed one after another, all of one cell.
struct PackedGlyphs {
    Cell cell{0, 0};
    std::string strBytes;
};

// The one document: the settings as applied, their font, the loaded
// source, the current character and the last generated glyph data file.
// Its commands take what the window or the command line chose and report
// an outcome; its views are told of every change.
class CZellDoc {
public:
    CZellDoc();
    virtual ~CZellDoc();
    CZellDoc(const CZellDoc&) = delete;
    CZellDoc& operator=(const CZellDoc&) = delete;

    // Open: ".bmp" and ".txt" are told apart by the last four bytes of the
    // path, case-sensitively; any other name is Ignored. A FIFO, device or
    // folder is refused without being opened. A text file is read in the
    // text encoding (see SetTextEncoding).
    Outcome OnFileOpen(const std::string& strPath);
    // Makes bytes in the encoding the text source, as if a file holding
    // them had been opened; strName names them in the outcome. Bytes that
    // are not text of a named encoding are Unsupported.
    Outcome OpenTextBytes(std::string_view bytes, TextEncoding encoding, const std::string& strName);
    // Makes a whole character set the text source.
    void OpenCharSet(CharSet set);
    // Makes the union of the sources the text source. A file that cannot be
    // read or decoded is Unreadable, naming it, and changes nothing.
    Outcome OpenCharSources(const CharSources& sources);
    // How text files are read; Auto tells the encoding by the bytes.
    void SetTextEncoding(TextEncoding encoding) { m_textEncoding = encoding; }
    // The files a run with the settings reads: the source file or the
    // --strings-of sources, the font file and the fallback font files. An
    // output never replaces one of them.
    std::vector<std::string> InputFiles(const GlyphSettings& settings) const;
    // Save As: copies the working file to strPath, replacing a file there
    // only with a complete copy; the working file stays for the next one.
    Outcome OnFileSaveAs(const std::string& strPath);
    // Takes the form's choices: alignment and scan order always; font and
    // cell unless a bitmap is the source. The cell and the size are bounded
    // to 1-kMaxCellSide, the face name to what a font holds.
    void ApplyGlyphSettings(const GlyphSettings& settings);
    // Applies the settings, writes the working file for the current source
    // and makes it the output, then updates all views. The new file
    // replaces the working file only when complete: a failed run keeps the
    // last complete file and the output. A text source without a usable
    // font fails before anything is written, and the views are not told.
    Outcome Generate(const GlyphSettings& settings);
    // Generate in three steps, so the writing can run on another thread:
    // PrepareGenerate applies the settings and says whether there is
    // anything to write; WriteWorkingFile writes the file and touches
    // no view; FinishGenerate, on the views' thread, makes a
    // complete file the output and updates all views. Nothing else may use
    // the document while WriteWorkingFile runs.
    Outcome PrepareGenerate(const GlyphSettings& settings);
    Outcome WriteWorkingFile();
    Outcome FinishGenerate(Outcome written);
    // The last run was stopped by its progress's Cancelled.
    bool WasCancelled() const { return m_lastReport.bCancelled; }
    // Applies the settings and writes the current source in the options'
    // format to strPath, replaced only by a complete file, or to the output
    // stream when one is set. The working file and the output stay as they
    // were.
    Outcome Export(const GlyphSettings& settings, const ExportOptions& options, const std::string& strPath);
    // What the last run (Generate or Export) did: what it wrote, what the
    // face could not draw whole, what a font library's layout left out.
    const ExportReport& GetLastReport() const { return m_lastReport; }
    // What a run with the settings and options would write, before it
    // runs (the sizes a format can tell beforehand).
    DataSizes PlanSizes(const GlyphSettings& settings, const ExportOptions& options) const;
    // Makes strChar (code page 936) the current character and tells every
    // view but the sender.
    void SetCurChar(const std::string& strChar, IDocView* pSender);

    void AddView(IDocView* pView);
    void RemoveView(IDocView* pView);
    void UpdateAllViews(IDocView* pSender);
    void SetProgress(IGenerationProgress* pProgress) { m_pProgress = pProgress; }

    // The working file. When none is set, the first run makes it "temp.txt"
    // in a folder of this document's own (see WorkingFolder), removed with
    // the document; tests point it elsewhere.
    // Removes the working folders that windows killed before they could
    // left behind.
    static void SweepWorkingFolders() { WorkingFolder::SweepLeftovers(); }
    void SetWorkingFile(const std::string& strPath) { m_strWorkingFile = strPath; }
    const std::string& GetWorkingFile() const { return m_strWorkingFile; }
    // When set (not -1), Export writes to this descriptor as it goes
    // (standard output, a FIFO or a device) instead of its path.
    void SetOutputStream(int nFd) { m_nStreamFd = nFd; }
    void SetFaceSource(FaceSource source) { m_faceSource = std::move(source); }
    // Threads a text source is drawn on; 1 draws on the calling thread.
    // The bytes are the same for any number. Starts at the online cores.
    void SetJobs(int nJobs) { m_nJobs = nJobs < 1 ? 1 : nJobs; }
    int GetJobs() const { return m_nJobs; }

    SourceKind GetSourceKind() const { return m_sourceKind; }
    // The text source's characters: two bytes (lead, trail) each, in
    // ascending code order.
    std::span<const unsigned char> GetCharList() const { return m_text.CharList(); }
    int GetCharCount() const { return m_text.CharCount(); }
    // The text source's printable ASCII characters, in code order.
    const std::string& GetAsciiList() const { return m_text.asciiList; }
    // The characters (UTF-8) the last opened text held that have no GBK
    // code and so were left out, each once.
    const std::vector<std::string>& GetNoGbkChars() const { return m_vecNoGbk; }
    // After OpenCharSources: the %s and %c conversions of the sources'
    // strings, as "path:line %s", whose characters the sources do not show.
    const std::vector<std::string>& GetUnknownConversions() const { return m_unknownConversions; }
    // Every character of the text source but ASCII, those without a GBK code
    // too, as Unicode code points in ascending order, each once.
    const std::u32string& GetCodePoints() const { return m_codePoints; }
    const std::string& GetCurChar() const { return m_strCurChar; }
    // The last generated glyph data file, code page 936, read from the
    // working file (which is not held in memory, as it may be hundreds of
    // megabytes); empty before the first run.
    std::string GetOutput() const;
    bool HasOutput() const { return m_nOutputSerial > 0; }
    // The output was made from the current source with the current
    // settings; false before the first run.
    bool IsOutputCurrent() const;
    // How the next picture, and the held one at once, become dots (a 1-bit
    // bitmap keeps its palette-index rule).
    void SetPictureConversion(const PictureConversion& conversion);
    const PictureConversion& GetPictureConversion() const { return m_pictureConversion; }
    // False: a picture's decoded pixels are let go as soon as a conversion
    // that writes only dots has made them, and a conversion that writes
    // grey levels or colours makes no dots (a front end that converts
    // once, zell-cli); another conversion reads the file again.
    void SetKeepPicturePixels(bool bKeep) { m_bKeepPicturePixels = bKeep; }
    // The bitmap source's palette gives index 0 (ink) the lighter colour,
    // so the glyph comes out as the picture's negative.
    bool IsBitmapInkLight() const { return HasGlyphBitmap() && m_bmpImage.IsInkLighter(); }
    // Counts the runs that replaced the output, so a view can tell a new
    // output from an update that left it as it was.
    unsigned GetOutputSerial() const { return m_nOutputSerial; }
    // The bitmap source's glyph matrix, width x height bytes; empty for an
    // empty picture or without a bitmap.
    std::span<const std::uint8_t> GetBitmapMatrix() const;
    Cell GetBitmapSize() const;
    // The bitmap's bits per pixel; 0 for a decoded picture.
    int GetBitmapBitCount() const { return m_bmpImage.GetBitCount(); }
    // The source is a picture that becomes glyph data: a 1-bit bitmap or a
    // decoded picture.
    bool HasGlyphBitmap() const
    {
        return m_sourceKind == SourceKind::Bitmap && (m_picture.IsLoaded() || m_bmpImage.GetBitCount() == 1);
    }
    // The settings as last applied and bounded.
    const GlyphSettings& GetSettings() const { return m_settings; }
    // The picture source as a display shows what a run with the settings
    // writes of it: its dots, or the grey levels or colours the picture
    // conversion asks for, after resizing, dithering and the settings'
    // polarity (see PictureView.h); empty without a picture source.
    PictureView GetPictureView(const GlyphSettings& settings) const;

    // The faces that cover GB2312, one name (code page 936) per family.
    static std::vector<std::string> ListFaces(bool bIncludeVertical);
    // True when the face name (code page 936) names an installed family.
    static bool FaceExists(const std::string& strFaceName);
    // True when the face name draws with a face of that name (or, for one of
    // the program's aliases, a face it prefers); false when another face
    // stands in for it.
    static bool DrawsNamedFace(const std::string& strFaceName);
    // Why face nIndex of the font file cannot be drawn with; empty when it can.
    static std::string FontFileProblem(const std::string& strFile, int nIndex);
    // The family name (UTF-8) of face nIndex of the font file; empty when
    // it does not open.
    static std::string FontFileFamily(const std::string& strFile, int nIndex);
    // Draws the text (code page 936) with the settings' font, cell and
    // alignment, bounded as ApplyGlyphSettings bounds them.
    // At nBpp 2, 4 or 8 the dots are the anti-aliased drawing's levels.
    RenderedGlyph RenderGlyph(const std::string& strText, const GlyphSettings& settings, int nBpp = 1) const;
    // The same for text given by code points: text code page 936 holds
    // draws as RenderGlyph draws its bytes, other text by its code points,
    // so characters without a GBK code draw too.
    RenderedGlyph RenderCodePoints(std::u32string_view text, const GlyphSettings& settings, int nBpp = 1) const;
    // The settings with --fit applied as generation applies it to the
    // source's characters: the fitted size and origin; the settings as
    // they are without bFit or a text source.
    GlyphSettings FittedSettings(const GlyphSettings& settings, const ExportOptions& options);
    // The bytes of the source's first nCount glyphs (a bitmap's one
    // picture) as a run with the settings packs them; applies nothing.
    PackedGlyphs PackFirstGlyphs(const GlyphSettings& settings, int nCount) const;

private:
    Outcome OpenBitmap(const std::string& strPath);
    // Decodes a picture file into m_picture; the reason when it is refused
    // (a BMP both refuse with the 1-bit rule's strBitmapRefusal).
    Outcome LoadPicture(const std::string& strPath, const std::string& strBitmapRefusal);
    // Makes the held picture's dots, then lets its pixels go when they are
    // not kept and the conversion does not write them.
    void ConvertPicture();
    Outcome OpenText(const std::string& strPath);
    Outcome CreateWorkingFile(AtomicFile& file);
    bool HasUsableFont() const;
    Outcome NoUsableFont(const std::string& strPath) const;
    Outcome NothingToEncode(const std::string& strPath) const;
    // Writes the current source in the options' format to the descriptor,
    // with the settings as applied, and keeps the run's report; strPath
    // names the file in the outcome.
    Outcome WriteGlyphData(int nFd, const std::string& strPath, const ExportOptions& options);
    // The bitmap source as an export run takes it.
    ExportSource BitmapSource() const;
    // An export run of the current source with the (bounded) settings;
    // picture holds a bitmap's while the run lives.
    std::unique_ptr<ExportRun> MakeRun(const GlyphSettings& settings, const ExportOptions& options,
                                       ExportSource& picture) const;
    // Makes the text (code page 936) and the characters GBK has no code for
    // the text source's characters.
    void SetText(std::string_view cp936, const std::u32string& noGbk);
    // Builds font anew for the logical font from the face source.
    void MakeFont(CFont& font, const LogicalFont& logFont) const;
    // RenderGlyph's drawing: by the code points when cp936 is empty.
    RenderedGlyph Render(std::string_view cp936, std::u32string_view codePoints, const GlyphSettings& settings,
                         int nBpp) const;

    GlyphSettings m_settings;
    std::unique_ptr<CFont> m_pFont;  // the settings' font; kept while only the face is rebuilt
    bool m_bPendingComplete = false;
    unsigned m_nOutputSerial = 0;
    // Counts the sources opened, so the output can tell it is out of date.
    unsigned m_nSourceSerial = 0;
    unsigned m_nOutputSourceSerial = 0;
    GlyphSettings m_outputSettings;
    std::string m_strCurChar;  // code page 936, "永" at start
    ExportSource m_text;       // the last text source's characters
    std::vector<std::string> m_vecNoGbk;
    std::vector<std::string> m_unknownConversions;
    std::u32string m_codePoints;
    TextEncoding m_textEncoding = TextEncoding::Auto;
    ExportReport m_lastReport;
    CBmpImage m_bmpImage;
    CPictureSource m_picture;  // a picture other than a 1-bit bitmap
    PictureConversion m_pictureConversion;
    bool m_bKeepPicturePixels = true;
    SourceKind m_sourceKind = SourceKind::None;
    std::string m_strWorkingFile;
    std::vector<std::string> m_sourceFiles;  // the files the source was read from
    int m_nStreamFd = -1;
    int m_nJobs;
    WorkingFolder m_workingFolder;
    // The working file holds this document's last complete run (not yet
    // saved elsewhere).
    bool m_bWorkingFileComplete = false;
    FaceSource m_faceSource;

    std::vector<IDocView*> m_views;
    IGenerationProgress* m_pProgress = nullptr;
};

#pragma once

#include "document/BmpImage.h"
#include "document/DocView.h"
#include "document/GenerationProgress.h"
#include "document/GlyphSettings.h"
#include "document/Outcome.h"
#include "document/WorkingFolder.h"
#include "engine/GlyphRenderer.h"
#include "platform/Font.h"

#include <memory>
#include <string>
#include <vector>

// The one document: settings, font and renderer, the loaded source, the
// current character and the last generated glyph data file.
class AtomicFile;
class GlyphFileWriter;
struct GlyphFileHeader;

// Largest cell side and font size the settings can give.
inline constexpr int kMaxCellSide = 400;

class CZellDoc {
public:
    enum SourceKind { kSourceNone = 0, kSourceBitmap = 1, kSourceText = 2 };

    CZellDoc();
    virtual ~CZellDoc();

    // Open: ".bmp" and ".txt" are told apart by the last four bytes of the
    // path, case-sensitively; any other name does nothing. A FIFO, device or
    // folder is refused without being opened.
    Outcome OnFileOpen(const std::string& strPath);
    // Output: requests a generation run and updates all views; the settings
    // view starts the run in its update.
    void OnGlyphOutput();
    // Save As: moves the working file to strPath, replacing a file there.
    Outcome OnFileSaveAs(const std::string& strPath);

    // Copies the form's choices into the document: alignment and scan order
    // always; font and cell unless a bitmap is the source.
    void ApplyGlyphSettings(const GlyphSettings& settings);
    // Clears the request and runs, when a run was requested.
    Outcome RunPendingGeneration();
    // Writes the working file for the current source and reads it back
    // into m_strOutput. The new file replaces the working file only when
    // complete: a failed run keeps the last complete file and m_strOutput.
    // A text source without a usable font fails before anything is written.
    Outcome GenerateGlyphFile();
    // Whether the font opened a face whose reference character has height.
    bool HasUsableFont() const;

    void AddView(IDocView* pView);
    void RemoveView(IDocView* pView);
    void UpdateAllViews(IDocView* pSender);
    void SetProgress(IGenerationProgress* pProgress) { m_pProgress = pProgress; }

    CFont m_font;
    CGlyphRenderer m_renderer;
    std::string m_strOutput;
    // Counts the runs that replaced m_strOutput, so a view can tell a new
    // output from an update that left it as it was.
    unsigned m_nOutputSerial = 0;
    std::string m_strCurChar;  // code page 936, "永" at start
    int m_nCellWidth = 16;
    int m_nCellHeight = 16;
    int m_nCharCount = 0;
    std::unique_ptr<unsigned char[]> m_pCharList;
    CBmpImage m_bmpImage;
    int m_nSourceKind = kSourceNone;
    bool m_bGeneratePending = false;
    int m_nAlign = 0;
    int m_nScanOrder = 0;

    // The working file. When empty, the first run makes it "temp.txt" in a
    // folder of this document's own (see WorkingFolder), removed with the
    // document; the command line and tests point it elsewhere.
    std::string m_strWorkingFile;
    // When set, runs write to this descriptor as they go (standard output,
    // a FIFO or a device) and leave the working file alone.
    int m_nStreamFd = -1;
    // The window shows the generated text; the command line only writes it
    // and so need not hold the whole file in memory.
    bool m_bKeepOutput = true;

private:
    Outcome OpenBitmap(const std::string& strPath);
    Outcome OpenText(const std::string& strPath);
    void WriteTextSource(GlyphFileWriter& writer, GlyphFileHeader& header, const TextExtent& extent);
    // False when the picture's matrix could not be made.
    bool WriteBitmapSource(GlyphFileWriter& writer, GlyphFileHeader& header);
    // The error of the run so far, empty when it wrote all it had.
    std::string WriteGlyphData(GlyphFileWriter& writer);
    bool OpenWorkingFile(AtomicFile& file, GlyphFileWriter& writer, std::string& strError);

    WorkingFolder m_workingFolder;
    // The working file holds this document's last complete run (not yet
    // saved elsewhere).
    bool m_bWorkingFileComplete = false;

    std::vector<IDocView*> m_views;
    IGenerationProgress* m_pProgress = nullptr;
};

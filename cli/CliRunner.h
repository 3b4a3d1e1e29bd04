#pragma once

#include "cli/CliOptions.h"
#include "files/OutputFile.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CZellDoc;

struct Outcome;
struct DecodedFile;
struct RenderedGlyph;

// Runs one command-line request on the document code the window uses.
// Glyph data goes to the -o target or straight to descriptor 1, not to out.
class CliRunner {
public:
    CliRunner(std::istream& in, std::ostream& out, std::ostream& err) : m_in(in), m_out(out), m_err(err) {}
    ~CliRunner();
    CliRunner(const CliRunner&) = delete;
    CliRunner& operator=(const CliRunner&) = delete;

    // The exit status: 0 done, 1 failed (standard output too), 2 when -o
    // or --png names a file the run reads.
    int Run(const CliOptions& options);

private:
    int ListFonts(const CliOptions& options);
    int Show(const CliOptions& options);
    void PrintBox(const std::string& strChar, const RenderedGlyph& glyph);
    // The settings to draw with: 0, or 1 with a message when a font file or
    // a fallback face cannot be drawn with.
    int CheckFaces(const CliOptions& options, GlyphSettings& settings);
    // 0, or 1 with a message when a face a flag names cannot be drawn with.
    int CheckFallback(const std::string& strFlag, const std::string& strFace);
    int Preview(const CliOptions& options);
    // Writes one output to a file held until CommitHeld, noting the files
    // it read.
    int Generate(const CliOptions& options);
    // Each output of a config file, all or none.
    int RunConfig(const CliOptions& run);
    // Gives the held outputs their names, after the depfile the run asks
    // for; on a failure before, none is changed.
    int CommitHeld(const CliOptions& run);
    struct HeldOutput;
    int WriteDepfile(const CliOptions& run, const std::vector<HeldOutput>& held, OutputFile& depfile);
    // Adds the files an output read to those --depfile names.
    void NoteFilesRead(const CliOptions& options, const std::vector<std::string>& inputs);
    int DumpConfig(const CliOptions& options);
    int RunMode(const CliOptions& options);
    int Decode(const CliOptions& options);
    // 0 for an output opened or written; else 2 with a message when it is an
    // input of the run, 1 when it cannot be written.
    int Written(const Outcome& outcome);
    int WritePicture(const CliOptions& options, OutputFile& picture, const DecodedFile& file);
    // Names the characters a font library's layout had no slot for.
    void NoteLeftOut(const CliOptions& options, const std::vector<std::uint16_t>& codes);
    // Where a library's ASCII block starts, as its file cannot say.
    void NoteAsciiBlock(const CliOptions& options);
    // 0 when the document holds the input as a source it can encode.
    int OpenSource(CZellDoc& doc, const CliOptions& options);
    int OpenInput(CZellDoc& doc, const std::string& input);
    // Text from standard input or --text, in the encoding.
    int OpenTextBytes(CZellDoc& doc, const std::string& bytes, TextEncoding encoding, const std::string& strName);
    // Notes on stderr for what the source and the run left out or cut.
    void NoteNoGbk(const CZellDoc& doc);
    void NoteGaps(const CliOptions& options, const CZellDoc& doc);
    // What a set taken from a firmware's strings became.
    void NoteSet(const CliOptions& options, const CZellDoc& doc);
    // The %s and %c conversions of those strings, whose characters are unknown.
    void NoteUnknownConversions(const CZellDoc& doc);
    int Fail(const std::string& strMessage);
    int FailStandardOutput();
    // Nothing opened for the face name, or a face without height.
    int FailNoFont(const CliOptions& options);
    void NoteUnknownFace(const CliOptions& options, const RenderedGlyph& glyph);

    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
    // What the run is doing, for a message when memory runs out.
    std::string m_strStep = "while starting";
    // The outputs written, each with the name it takes once the run succeeds.
    struct HeldOutput {
        std::unique_ptr<OutputFile> file;
        std::string strName;
    };
    std::vector<HeldOutput> m_held;
    std::vector<std::string> m_filesRead;  // every input of the run, for --depfile
    std::vector<std::string> m_runInputs;  // the files no output of the run may replace
};

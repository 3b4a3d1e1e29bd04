#pragma once

#include "cli/CliOptions.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CZellDoc;
struct RenderedGlyph;

// Runs one command-line request on the document code the window uses.
// Glyph data goes to the -o target or straight to descriptor 1, not to out.
class CliRunner {
public:
    CliRunner(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // The exit status: 0 done, 1 failed, 2 when -o names the input.
    int Run(const CliOptions& options);

private:
    int ListFonts(const CliOptions& options);
    int Show(const CliOptions& options);
    int Generate(const CliOptions& options);
    int Decode(const CliOptions& options);
    // Names the characters a font library's layout had no slot for.
    void NoteLeftOut(const CliOptions& options, const std::vector<std::uint16_t>& codes);
    // 0 when the document holds the input as a source it can encode.
    int OpenInput(CZellDoc& doc, const std::string& input);
    int Fail(const std::string& strMessage);
    // Nothing opened for the face name, or a face without height.
    int FailNoFont(const CliOptions& options);
    void NoteUnknownFace(const CliOptions& options, const RenderedGlyph& glyph);

    std::ostream& m_out;
    std::ostream& m_err;
};

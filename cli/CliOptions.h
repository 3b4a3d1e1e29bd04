#pragma once

#include "document/ExportOptions.h"
#include "document/GlyphSettings.h"
#include "document/PictureConversion.h"
#include "platform/CharSet.h"
#include "platform/TextEncoding.h"

#include <string>
#include <utility>
#include <vector>

struct CliOption;
struct DisplayTarget;

// What the command line asked for.
struct CliOptions {
    enum Mode { kHelp, kVersion, kListFonts, kShow, kGenerate, kDecode, kPreview, kConfig };
    Mode mode = kHelp;
    bool bIncludeVertical = false;
    std::string strShowText;     // UTF-8, as given
    std::string strPreviewText;  // UTF-8: --preview draws it on a display
    Cell display{128, 64};       // --display WxH
    std::string strInput;        // a file, or "-" for standard input
    // The other sources: the characters of a text, or a whole set.
    bool bTextGiven = false;
    std::string strText;  // UTF-8, as given
    bool bCharSetGiven = false;
    CharSet charSet = CharSet::Gb2312;
    std::vector<std::string> stringsOf;          // files and folders whose strings are the characters
    std::u32string ranges;                       // --range: code points added to the text
    TextEncoding encoding = TextEncoding::Auto;  // how INPUT is read
    std::string strOutput;                       // empty: standard output
    bool bProgress = false;
    int nJobs = 0;            // threads to draw on; 0: one per online core
    bool bFaceGiven = false;  // --font was given
    bool bFaceIndexGiven = false;
    bool bCellGiven = false;  // else the cell follows the size
    bool bScanGiven = false;  // else --target presets the scan order
    GlyphSettings settings;   // the cell follows the size unless --cell is given
    ExportOptions exportOptions;
    PictureConversion picture;  // how a picture INPUT becomes dots
    // --target: the controller --preview reads the bytes as
    const DisplayTarget* target = nullptr;
    bool bFormatGiven = false;        // --format was given
    unsigned formatOptionsGiven = 0;  // the FormatOption bits of the options given
    std::string strDecode;            // the file --decode reads
    std::string strPng;               // where --png draws the decoded glyphs
    std::string strConfig;            // --config: the file naming the outputs
    bool bPrint = false;              // with --config: print each output as a command line
    bool bDumpConfig = false;         // print the config the command line equals
    std::string strDepfile;           // a Make rule of the outputs and the files read
    bool bStrict = false;             // a note of something left out or cut fails the run
    // Each option given, with its value (empty for a switch), in order.
    std::vector<std::pair<const CliOption*, std::string>> given;
};

// Parses the arguments after the program name; false with a one-line
// message in strError when they are not usable.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& strError);

// A format option's refusal: the formats that take it.
std::string FormatOptionRefusal(const CliOption& option);

// --bpp of an INPUT is a picture's grey levels when the format writes them.
bool TakesPictureBpp(const CliOptions& options);

// Why options given for a picture INPUT are refused when INPUT turned out
// to be text; empty when none is.
std::string TextSourceRefusal(const CliOptions& options);

// The --help text.
const std::string& CliUsage();

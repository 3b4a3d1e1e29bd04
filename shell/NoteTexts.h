#pragma once

#include "document/RunNotes.h"

#include <QString>

#include <string>
#include <vector>

struct DataSizes;
struct Outcome;

// Why a file could not be written, in the window's words for an output
// refused (a file being read, a folder or device, another user's link);
// else the outcome's reason.
QString WriteFailureReason(const Outcome& outcome);

// The first twenty characters (UTF-8), printable, and how many more there
// are: "A B C" or "A B ... T 等另外N个".
QString NamedChars(const std::vector<std::string>& chars);

// The message after opening a text whose characters (UTF-8) have no GBK
// code, naming the first twenty.
QString NoGbkMessage(const std::vector<std::string>& chars);

// The status text after taking a firmware's strings whose %s and %c
// conversions ("path:line %s") print characters from elsewhere.
QString UnknownConversionsText(const std::vector<std::string>& conversions);

// What a run wrote or will write: glyphs, glyph bytes, index bytes, total.
QString SizesText(const DataSizes& sizes);

// The text's ASCII characters (UTF-8) an export left out, and how to write
// them when the format takes them.
QString AsciiLeftOutText(const std::vector<std::string>& chars, bool bFormatTakesAscii);

// Why 输出 writes no glyph data file of a picture taken as grey levels or
// colours, and which Export formats write them.
QString PictureLevelsOutputText();

// A run's note as the status bar words it.
QString NoteStatusText(const RunNote& note);

// The status text after Output when another face stood in for the one
// asked for, the face could not draw every glyph whole or fallback faces
// drew some; empty otherwise.
QString GapsStatusText(const GlyphGaps& gaps);

// A reason as the system gave it, its common errors (no such file,
// permission, disk full, read-only) in Chinese.
QString ReasonText(const std::string& strReason);

// The note after opening a 1-bit picture whose palette makes ink (index 0)
// the lighter colour.
QString InkLightMessage();

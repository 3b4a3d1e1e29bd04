#pragma once

#include "cli/CliOptions.h"
#include "document/RunNotes.h"

#include <string>

// The note as zell-cli words it on stderr, after "zell-cli: note: ".
std::string NoteText(const RunNote& note, const CliOptions& options);

#pragma once

#include <string>

// What a command of the document or a file operation beneath it did: the
// kind says what happened, the window chooses how to react (a beep, a
// message, nothing), the command line how to word it.
struct Outcome {
    enum Kind {
        Done,           // the work is done
        Ignored,        // nothing to do: a name neither .txt nor .bmp
        Unreadable,     // a file could not be opened or read
        Unsupported,    // a bitmap the source does not take
        NotAFile,       // a FIFO, device or folder, refused unopened
        NoUsableFont,   // no face opened for the settings, or one without height
        NothingToSave,  // no glyph data file has been generated yet
        Unwritable,     // a file could not be written, moved or read back
        IsAnInput,      // an output named a file the run reads, left as it was
        ForeignLink,    // an output named another user's link in a shared sticky folder
    };
    Kind kind = Done;
    std::string strPath;    // the file concerned
    std::string strReason;  // UTF-8; empty for Done and Ignored

    bool Ok() const { return kind == Done; }

    static Outcome Success(const std::string& strPath) { return {Done, strPath, {}}; }
};

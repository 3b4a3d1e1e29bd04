#pragma once

#include <string>

// What a document command did, for the window to beep or show a message.
struct Outcome {
    enum Kind {
        Done,         // the command did its work
        NothingDone,  // silently nothing (a name neither .txt nor .bmp, ...)
        Beep,         // a text file could not be opened
        Refused,      // a bitmap the source does not take
        NotAFile,     // a FIFO, device or folder, refused unopened
        Failed,       // an error to show in words
    };
    Kind kind = Done;
    std::string strPath;    // the file concerned
    std::string strReason;  // UTF-8, for Failed and Refused

    bool Ok() const { return kind == Done; }
};

#pragma once

#include <string>

// Names of files that a fatal signal (SIGINT, SIGTERM, SIGHUP, SIGPIPE)
// removes before the signal takes its former course, so an interrupted run
// leaves no temporary file. The handlers are in place only while a name is
// held.
class SignalCleanup {
public:
    // A slot for Release, or -1 when all slots are taken or the name is too
    // long to keep.
    static int Hold(const std::string& strPath);
    static void Release(int nSlot);
};

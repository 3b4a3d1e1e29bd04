#pragma once

#include <string>

// Where an export run's bytes go: an open descriptor (a file, standard
// output, a FIFO), or memory. strName names it in the outcome.
struct ExportSink {
    int nFd = -1;
    std::string* pMemory = nullptr;
    std::string strName;

    static ExportSink Fd(int nFd, std::string strName) { return {nFd, nullptr, std::move(strName)}; }
    static ExportSink Memory(std::string& bytes, std::string strName = "memory")
    {
        return {-1, &bytes, std::move(strName)};
    }
};

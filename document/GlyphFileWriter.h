#pragma once

#include "files/Outcome.h"
#include "files/SpillFile.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// Writes the glyph data file piece by piece and remembers the first error,
// so a run stops instead of carrying on with failing writes.
class GlyphFileWriter {
public:
    GlyphFileWriter() = default;
    ~GlyphFileWriter();
    GlyphFileWriter(const GlyphFileWriter&) = delete;
    GlyphFileWriter& operator=(const GlyphFileWriter&) = delete;

    // Writes through a copy of the open descriptor nFd; strPath names the
    // file in the outcome, and its folder takes the temporary files (none:
    // $TMPDIR).
    bool Open(int nFd, const std::string& strPath);
    // Appends to bytes instead, which must outlive the writer; strName names
    // them in the outcome.
    void OpenMemory(std::string& bytes, const std::string& strName);
    // False once any write has failed.
    bool Write(std::string_view text);
    // Sets text aside, on disk, for a later PlaceDeferred: for data that is
    // made before what must precede it is known.
    bool Defer(std::string_view text);
    // Writes what was deferred, in order, at this point of the file.
    bool PlaceDeferred();
    // The bytes written so far, held ones included, deferred ones once placed.
    std::size_t BytesWritten() const { return m_nWritten; }
    // Keeps what is written from here on aside, on disk, until Release, for
    // a run that may still be refused once it is complete; Close without
    // Release drops it.
    void Hold() { m_bHolding = true; }
    bool Release();
    // Flushes and closes; Unwritable, with the first error, when opening,
    // any write or the close failed.
    Outcome Close();

private:
    bool WriteOut(std::string_view text);
    bool Fail();
    bool Fail(const std::string& strError);

    std::unique_ptr<char[]> m_pBuffer;  // outlives m_pFile, which uses it
    std::FILE* m_pFile = nullptr;
    std::string* m_pMemory = nullptr;
    std::string m_strPath;
    std::string m_strError;
    std::size_t m_nWritten = 0;
    bool m_bHolding = false;
    std::unique_ptr<SpillFile> m_pHeld;
    std::unique_ptr<SpillFile> m_pDeferred;
};

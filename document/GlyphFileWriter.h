#pragma once

#include <cstdio>
#include <string>

// Writes the glyph data file piece by piece and remembers the first error,
// so a run stops instead of carrying on with failing writes.
class GlyphFileWriter {
public:
    GlyphFileWriter() = default;
    ~GlyphFileWriter();
    GlyphFileWriter(const GlyphFileWriter&) = delete;
    GlyphFileWriter& operator=(const GlyphFileWriter&) = delete;

    // Writes through a copy of the open descriptor nFd.
    bool Open(int nFd);
    bool Write(const std::string& strText);
    // Flushes and closes; false when any write or the close failed.
    bool Close();

    const std::string& Error() const { return m_strError; }

private:
    bool Fail();

    std::FILE* m_pFile = nullptr;
    std::string m_strError;
};

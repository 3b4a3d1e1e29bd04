/*
 * Indexes a code page 936 file in one pass and afterwards decodes just the parts asked for. Open
 * records the size, the line count, the widest line and the offset where every 64th line starts.
 * LineAt gets its block from CachedBlock, which reads between two of those offsets and keeps the
 * decoded lines; Text skips the cache and decodes a byte range. Open expects a new object, since
 * it counts on from one line and a block start of 0. LineAt changes the cache though it is const,
 * so calls from two threads must not overlap.
 */
#include "shell/OutputTextFile.h"

#include "platform/Cp936.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTabColumns = 8;
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::size_t kCachedBlocks = 8;

// A byte that stands for a character of its own above ASCII; any other
// byte above ASCII takes the next as its trail.
bool IsSingleWide(unsigned char c)
{
    return c == 0x80 || c == 0xFF;
}

// The line's characters one by one, so each unit knows its byte.
COutputTextFile::Line DecodeLine(std::string_view bytes, qint64 nStart)
{
    COutputTextFile::Line line;
    line.nStart = nStart;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (c != '\r') {
                line.text.append(QLatin1Char(static_cast<char>(c)));
                line.offsets.push_back(static_cast<int>(i));
            }
            ++i;
            continue;
        }
        // A lead byte that ends the line has no trail, so it is passed on alone rather than
        // reading past the end.
        const std::size_t n = std::min<std::size_t>(IsSingleWide(c) ? 1 : 2, bytes.size() - i);
        const QString wide = QString::fromStdString(Cp936ToUtf8(bytes.substr(i, n)));
        line.text.append(wide);
        line.offsets.insert(line.offsets.end(), static_cast<std::size_t>(wide.size()), static_cast<int>(i));
        i += n;
    }
    // The line ends before its '\r'.
    std::size_t nEnd = bytes.size();
    if (nEnd > 0 && bytes[nEnd - 1] == '\r')
        --nEnd;
    // The closing entry makes offsets one longer than text, which has one entry for each UTF-16
    // unit. For the bytes 'A', 0xB0, 0xA1, '\r' the text has two units and offsets is 0, 1, 3.
    line.offsets.push_back(static_cast<int>(nEnd));
    return line;
}

}  // namespace

COutputTextFile::~COutputTextFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool COutputTextFile::Open(const std::string& strPath)
{
    m_fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    std::string chunk(kChunk, '\0');
    qint64 nAt = 0;
    int nColumns = 0;
    // Kept outside the read loop, since a character may have its lead byte at the end of one chunk
    // and its trail at the start of the next.
    bool bTrail = false;  // the next byte is a double-byte character's trail
    for (;;) {
        const ssize_t nRead = ::pread(m_fd, chunk.data(), chunk.size(), nAt);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        for (ssize_t i = 0; i < nRead; ++i) {
            const auto c = static_cast<unsigned char>(chunk[static_cast<std::size_t>(i)]);
            // Tested before bTrail, so a newline ends the line even right after a lead byte.
            // CachedBlock splits at each '\n' too, and the two must agree or block starts and line
            // numbers drift apart.
            if (c == '\n') {
                m_nMaxColumns = std::max(m_nMaxColumns, nColumns);
                nColumns = 0;
                bTrail = false;
                if (m_nLines++ % kBlockLines == 0)
                    m_blockStarts.push_back(nAt + i + 1);
            } else if (bTrail) {
                bTrail = false;
            } else if (c >= 0x80) {
                nColumns += 2;
                bTrail = !IsSingleWide(c);
            } else if (c == '\t') {
                // Moves to the next multiple of 8: from column 5 it adds 3, from column 8 it adds
                // 8.
                nColumns += kTabColumns - nColumns % kTabColumns;
            } else if (c != '\r') {
                ++nColumns;
            }
        }
        nAt += nRead;
    }
    m_nMaxColumns = std::max(m_nMaxColumns, nColumns);
    m_nSize = nAt;
    return true;
}

bool COutputTextFile::IsFileAt(const std::string& strPath) const
{
    struct stat open {};
    struct stat named {};
    // Device and inode tell whether the name still leads to the open file; a file that has grown
    // since it was indexed gives false by its size.
    return m_fd >= 0 && ::fstat(m_fd, &open) == 0 && ::stat(strPath.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino && named.st_size == m_nSize;
}

std::string COutputTextFile::Read(qint64 nFrom, qint64 nTo) const
{
    nFrom = std::clamp<qint64>(nFrom, 0, m_nSize);
    // The lower bound is the clamped nFrom, so a reversed range gives an empty string, not a
    // negative length.
    nTo = std::clamp<qint64>(nTo, nFrom, m_nSize);
    std::string bytes(static_cast<std::size_t>(nTo - nFrom), '\0');
    std::size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t nRead = ::pread(m_fd, bytes.data() + nDone, bytes.size() - nDone,
                                      nFrom + static_cast<qint64>(nDone));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        nDone += static_cast<std::size_t>(nRead);
    }
    bytes.resize(nDone);
    return bytes;
}

// The reference holds until the next call, which may refill that block or move the vector's
// elements; LineAt therefore returns a copy of its line.
const COutputTextFile::Block& COutputTextFile::CachedBlock(int nBlock) const
{
    ++m_nUses;
    auto found = std::find_if(m_cache.begin(), m_cache.end(), [&](const Block& b) { return b.nBlock == nBlock; });
    if (found != m_cache.end()) {
        found->nUsed = m_nUses;
        return *found;
    }
    if (m_cache.size() < kCachedBlocks)
        found = m_cache.emplace(m_cache.end());
    else
        found = std::min_element(m_cache.begin(), m_cache.end(),
                                 [](const Block& a, const Block& b) { return a.nUsed < b.nUsed; });
    found->nBlock = nBlock;
    found->nUsed = m_nUses;
    found->lines.clear();
    const auto n = static_cast<std::size_t>(nBlock);
    const qint64 nStart = m_blockStarts[n];
    const std::string bytes = Read(nStart, n + 1 < m_blockStarts.size() ? m_blockStarts[n + 1] : m_nSize);
    const int nLines = std::min(kBlockLines, m_nLines - nBlock * kBlockLines);
    std::size_t nAt = 0;
    for (int i = 0; i < nLines; ++i) {
        // For a last line without a newline find gives npos, and min turns that into the end of
        // the bytes.
        const std::size_t nEnd = std::min(bytes.find('\n', nAt), bytes.size());
        found->lines.push_back(
            DecodeLine(std::string_view(bytes).substr(nAt, nEnd - nAt), nStart + static_cast<qint64>(nAt)));
        // Held to the size because substr throws when its start lies past the end.
        nAt = std::min(nEnd + 1, bytes.size());
    }
    return *found;
}

COutputTextFile::Line COutputTextFile::LineAt(int nLine) const
{
    nLine = std::clamp(nLine, 0, m_nLines - 1);
    const Block& block = CachedBlock(nLine / kBlockLines);
    const auto n = static_cast<std::size_t>(nLine % kBlockLines);
    if (n < block.lines.size())
        return block.lines[n];
    // The file came out shorter than when it was indexed.
    Line line;
    line.nStart = m_nSize;
    line.offsets.push_back(0);
    return line;
}

QString COutputTextFile::Text(qint64 nFrom, qint64 nTo) const
{
    return Decode(Read(nFrom, nTo));
}

QString COutputTextFile::Decode(std::string_view cp936)
{
    // The hex rows are ASCII and go over as they are; only the runs of
    // double-byte characters (whose trail bytes may look like ASCII) go
    // through the code page.
    QString text;
    text.reserve(static_cast<qsizetype>(cp936.size()));
    std::size_t i = 0;
    while (i < cp936.size()) {
        const std::size_t nStart = i;
        while (i < cp936.size() && static_cast<unsigned char>(cp936[i]) < 0x80)
            ++i;
        for (std::size_t j = nStart; j < i;) {
            const std::size_t nEnd = std::min(cp936.find('\r', j), i);
            text.append(QLatin1StringView(cp936.data() + j, static_cast<qsizetype>(nEnd - j)));
            j = nEnd + 1;
        }
        const std::size_t nWide = i;
        while (i < cp936.size() && static_cast<unsigned char>(cp936[i]) >= 0x80)
            i += IsSingleWide(static_cast<unsigned char>(cp936[i])) ? 1 : 2;
        // A lead byte in last place steps one past the end.
        i = std::min(i, cp936.size());
        if (i > nWide)
            text.append(QString::fromStdString(Cp936ToUtf8(cp936.substr(nWide, i - nWide))));
    }
    return text;
}

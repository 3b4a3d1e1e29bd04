#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The text of a file in code page 936, read from the file as it is shown
// rather than held: one pass over the file finds the start of every
// kBlockLines-th line, the widest line and the count, and the few blocks of
// lines last shown are kept decoded. The file stays open, so the text is
// the file's as opened even when another file replaces it by name. Places
// in the text are byte offsets in the file, at character boundaries.
class COutputTextFile {
public:
    // One line of the text, without its '\r' and '\n'.
    struct Line {
        qint64 nStart = 0;         // the file offset of its first byte
        QString text;              // UTF-16
        std::vector<int> offsets;  // from nStart, of each unit of text and then of the line's end
    };

    static constexpr int kBlockLines = 64;

    // An empty text of one line.
    COutputTextFile() = default;
    ~COutputTextFile();
    COutputTextFile(const COutputTextFile&) = delete;
    COutputTextFile& operator=(const COutputTextFile&) = delete;

    // Opens and indexes the file; false, and empty, when it cannot be read.
    bool Open(const std::string& strPath);
    // The file open is the one at strPath now, of the size it had.
    bool IsFileAt(const std::string& strPath) const;

    qint64 Size() const { return m_nSize; }
    int LineCount() const { return m_nLines; }
    // The widest line in columns: tabs at 8, a double-byte character 2.
    int MaxColumns() const { return m_nMaxColumns; }
    Line LineAt(int nLine) const;
    // The text between two places, in UTF-16 without '\r'.
    QString Text(qint64 nFrom, qint64 nTo) const;

    // Code page 936 to UTF-16 without its carriage returns.
    static QString Decode(std::string_view cp936);

private:
    struct Block {
        int nBlock = -1;
        unsigned nUsed = 0;
        std::vector<Line> lines;
    };

    std::string Read(qint64 nFrom, qint64 nTo) const;
    const Block& CachedBlock(int nBlock) const;

    int m_fd = -1;
    qint64 m_nSize = 0;
    int m_nLines = 1;
    int m_nMaxColumns = 0;
    std::vector<qint64> m_blockStarts{0};
    mutable std::vector<Block> m_cache;
    mutable unsigned m_nUses = 0;
};

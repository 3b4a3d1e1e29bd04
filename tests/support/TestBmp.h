/*
 * Builds a bitmap in memory from a few settings and can write it to a file. Bytes works out the
 * sizes and offsets first, then appends headers, palette, pixel rows and padding in file order.
 * Fields have no positions of their own, so the order of the appends is the layout.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Writes a small Windows bitmap for the widget tests: every pixel red (or
// palette index 0, which is red), bottom-up, with a 40-byte info header or
// the old 12-byte core header, padded with zero bytes to nFileSize when that
// is larger.
struct TestBmp {
    int nWidth = 1;
    int nHeight = 1;
    int nBitCount = 24;
    bool bCoreHeader = false;
    qint64 nFileSize = 0;

    QByteArray Bytes() const
    {
        const int nInfo = bCoreHeader ? 12 : 40;
        const int nEntry = bCoreHeader ? 3 : 4;
        const int nColours = nBitCount <= 8 ? 1 << nBitCount : 0;
        // Rows fill whole 4-byte units: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4
        // gives 12 bytes.
        const int nStride = (nWidth * nBitCount + 31) / 32 * 4;
        const int nOffset = 14 + nInfo + nColours * nEntry;

        QByteArray bytes;
        Put16(bytes, 0x4D42);
        // The size field leaves out the padding up to nFileSize.
        Put32(bytes, nOffset + nStride * nHeight);
        Put32(bytes, 0);
        Put32(bytes, nOffset);
        Put32(bytes, nInfo);
        if (bCoreHeader) {
            Put16(bytes, nWidth);
            Put16(bytes, nHeight);
        } else {
            Put32(bytes, nWidth);
            Put32(bytes, nHeight);
        }
        Put16(bytes, 1);
        Put16(bytes, nBitCount);
        if (!bCoreHeader) {
            for (int n : {0, nStride * nHeight, 3780, 3780, 0, 0})
                Put32(bytes, n);
        }
        // Entries run blue, green, red; the explicit length keeps the zero bytes and drops the
        // fourth byte for a core header.
        for (int i = 0; i < nColours; ++i)
            bytes.append(i == 0 ? QByteArray("\0\0\xff\0", nEntry) : QByteArray("\xff\xff\xff\0", nEntry));
        bytes.append(Pixels(nStride));
        if (nFileSize > bytes.size())
            bytes.append(QByteArray(nFileSize - bytes.size(), '\0'));
        return bytes;
    }

    bool Write(const QString& strPath) const
    {
        QFile file(strPath);
        return file.open(QIODevice::WriteOnly) && file.write(Bytes()) >= 0;
    }

private:
    QByteArray Pixels(int nStride) const
    {
        // A row of zeros already means index 0 at the palette depths, so only deeper pixels need
        // setting.
        QByteArray row(nStride, '\0');
        if (nBitCount == 24 || nBitCount == 32) {
            const int nPixel = nBitCount / 8;
            for (int x = 0; x < nWidth; ++x)
                row[x * nPixel + 2] = '\xff';
        } else if (nBitCount == 16) {
            // 0x7C00 sets the five red bits of a 5-5-5 pixel.
            for (int x = 0; x < nWidth; ++x)
                qToLittleEndian<quint16>(0x7C00, row.data() + 2 * x);
        }
        return row.repeated(nHeight);
    }

    static void Put16(QByteArray& bytes, int n)
    {
        char buf[2];
        qToLittleEndian<quint16>(static_cast<quint16>(n), buf);
        bytes.append(buf, 2);
    }

    static void Put32(QByteArray& bytes, int n)
    {
        char buf[4];
        qToLittleEndian<quint32>(static_cast<quint32>(n), buf);
        bytes.append(buf, 4);
    }
};

// The part of the TFT_eSPI class its smooth-font code uses, drawing into a
// grey canvas in memory: a dot's value is the colour drawn, text in 255 on
// a ground of 0, so an alpha-blended dot holds its alpha. Fonts load from
// a flash array or, through the fs stand-in, from files of a host folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#define FONT_FS_AVAILABLE

inline uint8_t pgm_read_byte(const uint8_t* p)
{
    return *p;
}
inline void yield() {}
inline void delay(uint32_t) {}

class String : public std::string {
public:
    using std::string::string;
    String(const std::string& s) : std::string(s) {}
};

struct SerialPort {
    void println(const std::string&) {}
};
inline SerialPort Serial;

namespace fs {

enum SeekMode { SeekSet };

class File {
public:
    File() = default;
    explicit File(std::FILE* pFile) : m_pFile(pFile, std::fclose) {}
    int read() { return std::fgetc(m_pFile.get()); }
    std::size_t read(uint8_t* buffer, std::size_t n) { return std::fread(buffer, 1, n, m_pFile.get()); }
    bool seek(uint32_t pos, SeekMode) { return std::fseek(m_pFile.get(), static_cast<long>(pos), SEEK_SET) == 0; }
    void close() { m_pFile.reset(); }
    explicit operator bool() const { return m_pFile != nullptr; }

private:
    std::shared_ptr<std::FILE> m_pFile;
};

// A file system of the files in a host folder.
class FS {
public:
    std::string root;
    bool exists(const std::string& path) const { return static_cast<bool>(open(path, "r")); }
    File open(const std::string& path, const char* mode) const
    {
        std::FILE* pFile = std::fopen((root + path).c_str(), mode[0] == 'r' ? "rb" : "wb");
        return pFile ? File(pFile) : File();
    }
};

}  // namespace fs

inline fs::FS SPIFFS;

class TFT_eSPI {
public:
#include "Smooth_font.h"

public:
    // A canvas of w x h dots, all ground.
    void Clear(int w, int h)
    {
        m_nWidth = w;
        m_nHeight = h;
        canvas.assign(static_cast<std::size_t>(w) * h, 0);
    }
    std::vector<uint8_t> canvas;

    int16_t width() const
    {
        return static_cast<int16_t>(m_nWidth);
    }
    int16_t height() const
    {
        return static_cast<int16_t>(m_nHeight);
    }
    void startWrite() {}
    void endWrite() {}
    void setCursor(int16_t x, int16_t y)
    {
        cursor_x = x;
        cursor_y = y;
    }
    void drawPixel(int32_t x, int32_t y, uint32_t color)
    {
        if (x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight)
            canvas[static_cast<std::size_t>(y) * m_nWidth + x] = static_cast<uint8_t>(color);
    }
    void drawFastHLine(int32_t x, int32_t y, int32_t w, uint32_t color)
    {
        for (int32_t i = 0; i < w; ++i)
            drawPixel(x + i, y, color);
    }
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color)
    {
        for (int32_t j = 0; j < h; ++j)
            drawFastHLine(x, y + j, w, color);
    }
    void drawRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color)
    {
        drawFastHLine(x, y, w, color);
        drawFastHLine(x, y + h - 1, w, color);
        fillRect(x, y, 1, h, color);
        fillRect(x + w - 1, y, 1, h, color);
    }
    void fillScreen(uint32_t color)
    {
        fillRect(0, 0, m_nWidth, m_nHeight, color);
    }
    // The library's blend, of one grey channel.
    uint16_t alphaBlend(uint8_t alpha, uint16_t fg, uint16_t bg)
    {
        return static_cast<uint16_t>((fg * alpha + bg * (255 - alpha)) / 255);
    }

    uint16_t textcolor = 255;
    uint16_t textbgcolor = 0;
    int32_t cursor_x = 0, cursor_y = 0, last_cursor_x = 0, bg_cursor_x = 0;
    bool _fillbg = false;
    bool textwrapX = false, textwrapY = false;
    uint16_t (*getColor)(uint16_t, uint16_t) = nullptr;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
};

#include "document/GlyphRun.h"

#include "document/GlyphOfChars.h"
#include "document/ReorderWindow.h"
#include "engine/DotLayout.h"
#include "engine/GlyphRenderer.h"
#include "platform/Cp936.h"
#include "platform/Font.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The reason a drawing thread gives when it ran out of memory.
constexpr const char* kOutOfMemory = "out of memory";

// Draws entries with one font; each thread has its own.
class EntryRenderer {
public:
    EntryRenderer(const CFont& font, const GlyphSettings& settings, int nBpp, bool bWhole)
    {
        m_renderer.Measure(&font);
        m_renderer.SetCell(settings);
        m_renderer.SetBpp(nBpp);
        m_renderer.SetWhole(bWhole);
    }

    // Draws and formats entry nIndex; throws when it cannot be drawn.
    void Render(const RunChars& chars, int nIndex, const RunFormatter& format, EntryResult& result)
    {
        RunEntry entry{nIndex, chars.identify(nIndex), {}};
        // A character with code page 936 bytes is drawn from them, as every
        // format always drew it; the others by code point. Levels are drawn
        // by code point anyway, and a character's two bytes give the one it
        // was identified by.
        const bool bDrawn = ByCodePoint(entry.glyph)
                                ? m_renderer.RenderGlyph(std::u32string_view(&entry.glyph.codePoint, 1), result.bytes,
                                                         entry.glyph, &entry.report)
                                : m_renderer.RenderGlyph(entry.glyph.chars, result.bytes, entry.glyph, &entry.report);
        if (!bDrawn)
            throw std::runtime_error("没有可以绘制的字体");
        result.report = entry.report;
        result.glyph = entry.glyph;
        if (format)
            format(entry, result.prepared);
    }

private:
    bool ByCodePoint(const Glyph& glyph) const
    {
        const std::string_view chars = glyph.chars;
        if (chars.empty())
            return true;
        return m_renderer.GetBpp() > 1 && glyph.codePoint != 0 && chars.size() == 2 &&
               IsLeadByte(static_cast<unsigned char>(chars[0])) && IsTrailByte(static_cast<unsigned char>(chars[1]));
    }

    CGlyphRenderer m_renderer;
};

RunEntry Delivered(int nIndex, const EntryResult& result)
{
    RunEntry entry{nIndex, result.glyph, result.report};
    entry.glyph.dots.bits = result.bytes;
    return entry;
}

// Stops the window however the consuming loop ends, so that no worker waits
// for a slot while its thread is joined.
struct StopOnExit {
    ReorderWindow& window;
    ~StopOnExit() { window.Stop(); }
};

// Entries a worker takes at a time, at most.
constexpr int kChunk = 16;
// What the results held in the window may take, roughly: large cells get
// fewer slots and shorter runs.
constexpr std::size_t kWindowBytes = std::size_t{8} << 20;

struct WindowShape {
    int nSlots;
    int nChunk;
};

WindowShape ShapeFor(const GlyphSettings& settings, int nJobs, int nBpp)
{
    // Bytes and their text, about six characters a byte.
    const std::size_t nEntryBytes = 7 * std::max<std::size_t>(GlyphByteCount(settings.cell, settings.scanOrder), 1) *
                                    nBpp;
    const auto nFit = static_cast<int>(std::min<std::size_t>(kWindowBytes / nEntryBytes, 1 << 20));
    const int nSlots = std::clamp(nFit, 2 * nJobs, nJobs * kSlotsPerJob);
    return {nSlots, std::clamp(nSlots / (2 * nJobs), 1, kChunk)};
}

// Records a failure from inside a catch on a drawing thread, where an
// exception would end the process: with no memory left to copy the message,
// the failure is out of memory (short enough to need no allocation).
void FailInHandler(ReorderWindow& window, int nIndex, const char* pszWhy) noexcept
{
    try {
        window.Fail(nIndex, pszWhy);
    } catch (const std::bad_alloc&) {
        window.Fail(nIndex, kOutOfMemory);
    }
}

void RenderClaimed(EntryRenderer& renderer, const RunChars& chars, const RunFormatter& format, ReorderWindow& window)
{
    int nFirst = 0;
    for (int nClaimed; (nClaimed = window.Claim(nFirst)) > 0;) {
        for (int nIndex = nFirst; nIndex < nFirst + nClaimed; ++nIndex) {
            try {
                renderer.Render(chars, nIndex, format, window.Result(nIndex));
            } catch (const std::bad_alloc&) {
                FailInHandler(window, nIndex, kOutOfMemory);
                return;
            } catch (const std::exception& e) {
                FailInHandler(window, nIndex, e.what());
                return;
            }
        }
        window.Publish(nFirst, nClaimed);
    }
}

}  // namespace

std::string_view EntryChars(std::span<const unsigned char> charList, int nIndex)
{
    return {reinterpret_cast<const char*>(charList.data()) + 2 * static_cast<std::size_t>(nIndex), 2};
}

int OnlineCores()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

RunChars CharListChars(std::span<const unsigned char> charList)
{
    return {static_cast<int>(charList.size() / 2),
            [charList](int nIndex) { return GlyphOfChars(EntryChars(charList, nIndex)); }};
}

RunFailure GlyphRun::Run(std::span<const unsigned char> charList, int nJobs, const RunFormatter& format,
                         const RunSink& sink) const
{
    return Run(CharListChars(charList), nJobs, format, sink);
}

RunFailure GlyphRun::Run(const RunChars& chars, int nJobs, const RunFormatter& format, const RunSink& sink) const
{
    if (m_font.IsNull())
        return {0, "no font to draw with"};
    // No more threads than runs of entries to claim: each costs a face.
    const int nRuns = (chars.nCount + kChunk - 1) / kChunk;
    nJobs = std::min(nJobs, nRuns);
    if (nJobs > 1)
        return RunOnThreads(chars, nJobs, format, sink);
    return RunHere(chars, format, sink);
}

RunFailure GlyphRun::RunHere(const RunChars& chars, const RunFormatter& format, const RunSink& sink) const
{
    const int nCount = chars.nCount;
    EntryResult result;
    int nIndex = 0;
    try {
        EntryRenderer renderer(m_font, m_settings, m_nBpp, m_bWhole);
        for (; nIndex < nCount; ++nIndex) {
            renderer.Render(chars, nIndex, format, result);
            if (!sink(Delivered(nIndex, result), result.prepared))
                break;
        }
    } catch (const std::bad_alloc&) {
        return {nIndex, kOutOfMemory, true};
    } catch (const std::exception& e) {
        return {nIndex, e.what()};
    }
    return {};
}

RunFailure GlyphRun::RunOnThreads(const RunChars& chars, int nJobs, const RunFormatter& format,
                                  const RunSink& sink) const
{
    // A face that cannot be opened apart draws here alone; the other
    // threads open theirs at once, each on its own thread.
    std::shared_ptr<FontFace> pFirst = m_font.GetFace()->Clone();
    if (!pFirst)
        return RunHere(chars, format, sink);
    const int nCount = chars.nCount;
    const WindowShape shape = ShapeFor(m_settings, nJobs, m_nBpp);
    ReorderWindow window(nCount, shape.nSlots, shape.nChunk);
    auto work = [&](std::shared_ptr<FontFace> pFace) {
        try {
            if (!pFace)
                pFace = m_font.GetFace()->Clone();
            if (!pFace)
                throw std::runtime_error("字体无法再次打开");
            CFont font;
            font.Attach(std::move(pFace), m_font.GetLogFont());
            EntryRenderer renderer(font, m_settings, m_nBpp, m_bWhole);
            RenderClaimed(renderer, chars, format, window);
        } catch (const std::bad_alloc&) {
            FailInHandler(window, -1, kOutOfMemory);
        } catch (const std::exception& e) {
            FailInHandler(window, -1, e.what());
        }
    };
    std::vector<std::jthread> threads;
    const StopOnExit stop{window};
    try {
        threads.emplace_back(work, std::move(pFirst));
        for (int i = 1; i < nJobs; ++i)
            threads.emplace_back(work, nullptr);
    } catch (const std::system_error&) {
        if (threads.empty())
            return RunHere(chars, format, sink);
    }
    EntryResult result;
    for (int nIndex = 0; window.TakeNext(result); ++nIndex) {
        if (!sink(Delivered(nIndex, result), result.prepared))
            break;
    }
    window.Stop();
    for (std::jthread& thread : threads)
        thread.join();
    const std::string why = window.FailureReason();
    return {window.FailedIndex(), why, window.FailedIndex() >= 0 && why == kOutOfMemory};
}

#pragma once

#include "document/PreparedGlyph.h"
#include "engine/Glyph.h"
#include "platform/FontFace.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What a worker makes of one index: a drawn glyph and what its format
// prepared of it.
struct EntryResult {
    std::vector<std::uint8_t> bytes;  // the glyph's dots, 1-bit rows
    PreparedSlot prepared;
    DrawReport report;
    Glyph glyph;  // what was drawn; its dots are bytes

    void swap(EntryResult& other) noexcept
    {
        bytes.swap(other.bytes);
        prepared.swap(other.prepared);
        std::swap(report, other.report);
        std::swap(glyph, other.glyph);
    }
};

// Hands the indices 0 to n-1 to worker threads in short runs and gives their
// results back to one consumer in index order. A worker gets an index only
// while it lies within nSlots of the next one the consumer waits for, so
// the results held at any time are bounded by the window, not by n. Result
// buffers are swapped, not copied, and travel back to the workers for
// reuse; runs keep the threads from waking each other for every index.
class ReorderWindow {
public:
    // nChunk: indices a worker claims at a time.
    ReorderWindow(int nCount, int nSlots, int nChunk);

    // Worker: the next run of up to nChunk indices to work on, from nFirst,
    // waiting while the window has no room for it; 0 once every index is
    // handed out or the run has stopped.
    int Claim(int& nFirst);
    // Worker: where the result of a claimed index goes. Only the claiming
    // worker touches it until Publish.
    EntryResult& Result(int nIndex);
    // Worker: the results of a claimed run are ready.
    void Publish(int nFirst, int nCount);
    // Worker: the index could not be done (-1: the worker could not start;
    // the failure is put on the first index not yet taken). The first
    // failure stops the run.
    void Fail(int nIndex, const std::string& strWhy);

    // Consumer: waits for the next result in order and swaps it into result;
    // false once the run has stopped (or every result was taken).
    bool TakeNext(EntryResult& result);
    // Stops the run: workers claim nothing more and the consumer takes
    // nothing more.
    void Stop();

    // The first failure: its index (-1 for none) and why.
    int FailedIndex() const;
    std::string FailureReason() const;

private:
    struct Slot {
        EntryResult result;
        bool bReady = false;
    };

    int Room() const;  // free slots beyond the claims, under the lock

    mutable std::mutex m_mutex;
    std::condition_variable m_claimable;  // the window moved or the run stopped
    std::condition_variable m_ready;      // a result arrived or the run stopped
    std::vector<Slot> m_slots;
    int m_nCount;
    int m_nChunk;
    int m_nNextClaim = 0;
    int m_nNextTake = 0;
    bool m_bStopped = false;
    // Who waits, so that a change wakes a thread only when one waits for it.
    bool m_bTaking = false;
    int m_nClaiming = 0;
    int m_nFailedIndex = -1;
    std::string m_strFailure;
};

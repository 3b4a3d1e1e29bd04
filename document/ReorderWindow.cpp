/*
 * Keeps a ring of result slots between many claiming workers and one consumer that takes in order.
 * Under one mutex two counters only rise, the next index to claim and the next to take, and they
 * never lie further apart than the slot count. A worker calls Claim, fills each Result without the
 * lock, then calls Publish; TakeNext waits for its slot, swaps the result out and frees it. Fail
 * and Stop end the waits on both sides.
 */
#include "document/ReorderWindow.h"

#include <algorithm>

// The chunk is capped at the slot count because Claim waits for room for a whole chunk, which a
// smaller window could never offer. The cap reads m_slots.size(), so m_slots must stay declared
// before m_nChunk.
ReorderWindow::ReorderWindow(int nCount, int nSlots, int nChunk)
    : m_slots(static_cast<std::size_t>(std::max(nSlots, 1))),
      m_nCount(nCount),
      m_nChunk(std::clamp(nChunk, 1, static_cast<int>(m_slots.size())))
{
}

int ReorderWindow::Claim(int& nFirst)
{
    int nClaimed = 0;
    bool bLast = false;
    {
        std::unique_lock lock(m_mutex);
        ++m_nClaiming;
        m_claimable.wait(lock, [&] { return m_bStopped || m_nNextClaim >= m_nCount || Room() >= m_nChunk; });
        --m_nClaiming;
        if (m_bStopped || m_nNextClaim >= m_nCount)
            return 0;
        nFirst = m_nNextClaim;
        nClaimed = std::min(m_nChunk, m_nCount - nFirst);
        m_nNextClaim += nClaimed;
        bLast = m_nNextClaim >= m_nCount && m_nClaiming > 0;
    }
    // Workers still waiting have nothing left to claim.
    if (bLast)
        m_claimable.notify_all();
    return nClaimed;
}

EntryResult& ReorderWindow::Result(int nIndex)
{
    // With 8 slots, indices 3 and 11 share slot 3; Room() keeps 11 unclaimed until 3 has been
    // taken.
    return m_slots[static_cast<std::size_t>(nIndex) % m_slots.size()].result;
}

void ReorderWindow::Publish(int nFirst, int nCount)
{
    bool bWake = false;
    {
        const std::lock_guard lock(m_mutex);
        for (int i = nFirst; i < nFirst + nCount; ++i)
            m_slots[static_cast<std::size_t>(i) % m_slots.size()].bReady = true;
        bWake = m_bTaking && m_nNextTake >= nFirst && m_nNextTake < nFirst + nCount;
    }
    if (bWake)
        m_ready.notify_one();
}

void ReorderWindow::Fail(int nIndex, const std::string& strWhy)
{
    {
        const std::lock_guard lock(m_mutex);
        if (nIndex < 0 && m_nNextTake >= m_nCount)
            return;  // every result was taken: nothing is lost
        if (m_nFailedIndex < 0) {
            m_nFailedIndex = nIndex >= 0 ? nIndex : std::min(m_nNextTake, m_nCount - 1);
            m_strFailure = strWhy;
        }
        m_bStopped = true;
    }
    m_claimable.notify_all();
    m_ready.notify_all();
}

bool ReorderWindow::TakeNext(EntryResult& result)
{
    bool bWake = false;
    {
        std::unique_lock lock(m_mutex);
        if (m_nNextTake >= m_nCount)
            return false;
        Slot& slot = m_slots[static_cast<std::size_t>(m_nNextTake) % m_slots.size()];
        m_bTaking = true;
        m_ready.wait(lock, [&] { return m_bStopped || slot.bReady; });
        m_bTaking = false;
        // A stop wins over a ready result: what was published but not yet taken is dropped.
        if (m_bStopped)
            return false;
        result.swap(slot.result);
        slot.bReady = false;
        ++m_nNextTake;
        // Room grows by one each take: a waiting worker is woken each time
        // it reaches a whole number of runs, so one wakes per run of room.
        const int nRoom = Room();
        // With runs of 4, room 4 wakes one worker and room 8 another; 5 to 7 wake nobody.
        bWake = m_nClaiming > 0 && nRoom >= m_nChunk && nRoom % m_nChunk == 0;
    }
    if (bWake)
        m_claimable.notify_one();
    return true;
}

void ReorderWindow::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bStopped = true;
    }
    m_claimable.notify_all();
    m_ready.notify_all();
}

int ReorderWindow::Room() const
{
    return m_nNextTake + static_cast<int>(m_slots.size()) - m_nNextClaim;
}

int ReorderWindow::FailedIndex() const
{
    const std::lock_guard lock(m_mutex);
    return m_nFailedIndex;
}

std::string ReorderWindow::FailureReason() const
{
    const std::lock_guard lock(m_mutex);
    return m_strFailure;
}

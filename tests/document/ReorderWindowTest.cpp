#include "document/ReorderWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Runs six workers finishing out of order at uneven speeds through a window
// of nSlots slots and runs of nChunk; true when every index came back once,
// in order, and no worker got further ahead than the window.
void ExpectInOrderWithinTheWindow(int nSlots, int nChunk)
{
    constexpr int kCount = 3000;
    ReorderWindow window(kCount, nSlots, nChunk);
    std::atomic<int> nTaken{0};
    std::atomic<bool> bOutsideWindow{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) {
        workers.emplace_back([&, w] {
            int nFirst = 0;
            for (int n; (n = window.Claim(nFirst)) > 0;) {
                if (nFirst + n > nTaken + 1 + nSlots)  // the count trails the window by one
                    bOutsideWindow = true;
                for (int i = nFirst; i < nFirst + n; ++i)
                    window.Result(i).bytes.assign({static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
                if ((nFirst / nChunk + w) % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                window.Publish(nFirst, n);
            }
        });
    }
    EntryResult result;
    int nNext = 0;
    while (window.TakeNext(result)) {
        ASSERT_EQ(result.bytes.size(), 2u);
        EXPECT_EQ(result.bytes[0] << 8 | result.bytes[1], nNext);
        nTaken = ++nNext;
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(nNext, kCount);
    EXPECT_FALSE(bOutsideWindow);
    EXPECT_EQ(window.FailedIndex(), -1);
}

// Windows that hold whole runs, and ones that do not divide into them.
TEST(ReorderWindowTest, GivesResultsBackInOrderWithinTheWindow)
{
    for (const auto& [nSlots, nChunk] : {std::pair{24, 4}, std::pair{10, 4}, std::pair{7, 3}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(nSlots) + " slots, runs of " + std::to_string(nChunk));
        ExpectInOrderWithinTheWindow(nSlots, nChunk);
    }
}

TEST(ReorderWindowTest, AFailureStopsClaimsAndTakesAndKeepsTheFirstReason)
{
    ReorderWindow window(100, 8, 2);
    int nFirst = -1;
    ASSERT_EQ(window.Claim(nFirst), 2);
    EXPECT_EQ(nFirst, 0);
    window.Result(0).bytes.assign(1, 7);
    window.Publish(0, 1);
    window.Fail(1, "first");
    window.Fail(-1, "second");

    EntryResult result;
    EXPECT_FALSE(window.TakeNext(result)) << "a stopped run delivers nothing more";
    EXPECT_EQ(window.Claim(nFirst), 0);
    EXPECT_EQ(window.FailedIndex(), 1);
    EXPECT_EQ(window.FailureReason(), "first");
}

}  // namespace

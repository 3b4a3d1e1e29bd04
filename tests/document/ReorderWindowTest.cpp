#include "document/ReorderWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Workers finishing out of order, at uneven speeds: the consumer still
// takes every index once and in order, and no worker gets ahead of it by
// more than the window.
TEST(ReorderWindowTest, GivesResultsBackInOrderWithinTheWindow)
{
    constexpr int kCount = 3000, kSlots = 24, kChunk = 4;
    ReorderWindow window(kCount, kSlots, kChunk);
    std::atomic<int> nTaken{0};
    std::atomic<bool> bOutsideWindow{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w) {
        workers.emplace_back([&, w] {
            int nFirst = 0;
            for (int n; (n = window.Claim(nFirst)) > 0;) {
                if (nFirst + n > nTaken + 1 + kSlots)  // the count trails the window by one
                    bOutsideWindow = true;
                for (int i = nFirst; i < nFirst + n; ++i)
                    window.Result(i).bytes.assign({static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
                if ((nFirst / kChunk + w) % 7 == 0)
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

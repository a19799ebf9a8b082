/*
 * Checks a bounded toast queue that hands messages out oldest first, drops the oldest when full
 * and accepts pushes from several threads.
 */
#include "platform/adservice/toast_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace lh {
namespace {

TEST(ToastQueue, MessagesComeOutInOrderWithTheirLength) {
    ToastQueue& q = ToastQueue::Global();
    // The global queue is shared by the process, so leftovers from elsewhere would otherwise be
    // popped first.
    q.Clear();
    ToastQueue::MakeToast("发放奖励!");
    CommHelper::showToast("跳过");
    Toast t;
    ASSERT_TRUE(q.Pop(t));
    EXPECT_EQ(t.text, "发放奖励!");
    EXPECT_EQ(t.length, ToastLength::Long);
    EXPECT_GT(t.seconds(), 3);
    ASSERT_TRUE(q.Pop(t));
    EXPECT_EQ(t.text, "跳过");
    EXPECT_EQ(t.length, ToastLength::Short);
    EXPECT_FALSE(q.Pop(t));
}

TEST(ToastQueue, KeepsOnlyTheNewestWhenNobodyReads) {
    ToastQueue q;
    for (int i = 0; i < 40; ++i) q.Push(std::to_string(i), ToastLength::Short);
    EXPECT_EQ(q.size(), ToastQueue::kCapacity);
    Toast t;
    ASSERT_TRUE(q.Pop(t));
    // Of the messages 0 to 39 the last kCapacity survive; with a capacity of 8, the first one out
    // would be "32".
    EXPECT_EQ(t.text, std::to_string(40 - ToastQueue::kCapacity));
}

TEST(ToastQueue, TakesMessagesFromManyThreads) {
    ToastQueue q;
    std::vector<std::string> seen;
    {
        // jthread joins when the block ends, so the final drain below runs after all pushes are
        // done.
        std::vector<std::jthread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&q, w] {
                for (int i = 0; i < 200; ++i) q.Push("w" + std::to_string(w), ToastLength::Short);
            });
        }
        Toast t;
        for (int i = 0; i < 2000; ++i) {
            if (q.Pop(t)) seen.push_back(t.text);
        }
    }
    Toast t;
    while (q.Pop(t)) seen.push_back(t.text);
    EXPECT_FALSE(seen.empty());
    // 4 writers with 200 messages each give at most 800; fewer is fine, since a full queue drops
    // some.
    EXPECT_LE(seen.size(), 800u);
    // "w0" to "w3" are two characters long, so another length would point to a damaged string.
    for (const auto& s : seen) EXPECT_EQ(s.size(), 2u);
}

}  // namespace
}  // namespace lh

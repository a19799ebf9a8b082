/*
 * Checks that an event calls its listeners in the order they were added, and that the list may
 * change while it is being called. Listeners write to locals of the test, which show who ran and
 * when.
 */
#include "engine/core/event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lh {
namespace {

TEST(Event, CallsListenersInOrderWithArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    e.AddListener(
        [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    e.AddListener(
        [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Invoke(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
    EXPECT_EQ(e.listenerCount(), 2u);
}

TEST(Event, RemoveListenerAndRemoveAll) {
    Event<> e;
    int a = 0, b = 0;
    const ListenerId first = e.AddListener([&] { ++a; });
    e.AddListener([&] { ++b; });
    e.RemoveListener(first);
    e.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(e.listenerCount(), 0u);
    EXPECT_FALSE(e.AddListener(nullptr));  // an empty function is refused
}

TEST(Event, ListenerRemovingItselfDuringInvokeRunsOnce) {
    Event<> e;
    int calls = 0;
    // Declared ahead of the listener and captured by reference, because the id is known only when
    // AddListener returns. By the time of the first Invoke it is filled in.
    ListenerId self;
    self = e.AddListener([&] {
        ++calls;
        e.RemoveListener(self);
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Event, RemovingAllDuringInvokeSkipsTheRest) {
    // A button handler that rewires the button: the old handlers must not run afterwards.
    Event<> e;
    std::vector<int> calls;
    e.AddListener([&] {
        calls.push_back(1);
        e.RemoveAllListeners();
        e.AddListener([&] { calls.push_back(3); });
    });
    e.AddListener([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));  // 2 removed, 3 added during the invoke
    // Only the listener that pushes 3 is left now. The first one is gone, so it cannot clear the
    // list or add another.
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, ReentrantInvokeIsSafe) {
    Event<int> e;
    std::vector<int> seen;
    e.AddListener([&](int depth) {
        seen.push_back(depth);
        // Ends the recursion: 0 calls 1, 1 calls 2, and 2 calls nothing. Each depth is noted
        // before the nested call, hence the rising order.
        if (depth < 2) e.Invoke(depth + 1);
    });
    e.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace lh

// Plain multicast events: order, RAII connections, tokens, and changes made by listeners while
// the event is being invoked.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// There are two ways to unsubscribe: a token from Add has to be removed by hand, while a
// Connection from Subscribe removes its listener on leaving its scope. That is why "second 2" is
// missing.
TEST(EventTest, ListenersRunInOrderWhileTheirConnectionsLive) {
    Event<int> event;
    Lines told;
    const EventToken first =
        event.Add([&](int value) { told.push_back("first " + std::to_string(value)); });
    {
        const Connection second =
            event.Subscribe([&](int value) { told.push_back("second " + std::to_string(value)); });
        event.Invoke(1);
    }
    event.Invoke(2);
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    event.Invoke(3);
    EXPECT_EQ(told, (Lines{"first 1", "second 1", "first 2"}));
    EXPECT_EQ(event.ListenerCount(), 0U);
}

TEST(EventTest, ListenersMayChangeTheListDuringAnInvocation) {
    Event<> event;
    Lines told;
    // Declared ahead of the listeners, which capture them by reference and read them when invoked,
    // after the real tokens have been stored.
    EventToken third = 0;
    EventToken second = 0;
    event.Add([&] {
        told.push_back("first");
        event.Remove(third);                          // later listener: skipped now
        event.Add([&] { told.push_back("added"); });  // called from the next Invoke on
    });
    second = event.Add([&] {
        told.push_back("second");
        event.Remove(second);  // itself, while running
    });
    third = event.Add([&] { told.push_back("third"); });

    event.Invoke();
    EXPECT_EQ(told, (Lines{"first", "second"}));
    told.clear();
    event.Invoke();
    // The first listener adds another "added" in this round too, but that one waits for the next,
    // so the line appears once.
    EXPECT_EQ(told, (Lines{"first", "added"}));
}

// The depth check keeps the nesting at one level. Invoke(0) tells "outer 0", the nested round runs
// all three listeners with 1, and then "destroyer 0" deletes the event. The outer round stops
// there, so "late 0" is not told.
TEST(EventTest, NestedInvocationAndDestructionDuringInvocationAreSafe) {
    auto event = std::make_unique<Event<int>>();
    Lines told;
    event->Add([&](int depth) {
        told.push_back("outer " + std::to_string(depth));
        if (depth == 0) {
            event->Invoke(1);
        }
    });
    event->Add([&](int depth) {
        told.push_back("destroyer " + std::to_string(depth));
        if (depth == 0) {
            event.reset();
        }
    });
    event->Add([&](int depth) { told.push_back("late " + std::to_string(depth)); });
    Connection outlives = event->Subscribe([](int) {});

    event->Invoke(0);
    EXPECT_EQ(told, (Lines{"outer 0", "outer 1", "destroyer 1", "late 1", "destroyer 0"}));
    EXPECT_FALSE(outlives.Connected());
    outlives.Disconnect();  // the event is gone: nothing to do
}

TEST(EventTest, ReleasedConnectionStaysSubscribed) {
    Event<> event;
    int calls = 0;
    EventToken token = 0;
    {
        Connection connection = event.Subscribe([&] { ++calls; });
        Connection moved = std::move(connection);
        EXPECT_FALSE(
            connection.Connected());  // NOLINT(bugprone-use-after-move): moved-from is empty
        // Release gives up the duty to unsubscribe, so the end of the scope leaves the listener in
        // place and the token is what can still remove it.
        token = moved.Release();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Remove(token));
}

}  // namespace
}  // namespace engine

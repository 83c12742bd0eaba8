// The log: levels, context objects, the recording sink and the standard-error sink.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine::testing {
namespace {

class LogTest : public EngineFixture {};

TEST_F(LogTest, EntriesKeepLevelMessageAndContext) {
    GameObject& gate = GameObject::Create("Gate");
    Log::Warning("x", &gate);
    Log::Error("broken");
    Log::Debug("detail");

    const auto& entries = LogSink().Entries();
    // Debug entries are kept only when PIM_DEVELOPMENT is set. The debug line is logged last, so
    // entries 0 and 1 are the same in both builds.
    ASSERT_EQ(entries.size(), PIM_DEVELOPMENT ? 3U : 2U);
    EXPECT_EQ(entries[0].Level, LogLevel::Warning);
    EXPECT_EQ(entries[0].Message, "x");
    EXPECT_EQ(entries[0].Context.Get(), &gate);
    EXPECT_EQ(entries[1].Level, LogLevel::Error);
    EXPECT_FALSE(entries[1].Context);
    EXPECT_EQ(LogSink().Count(LogLevel::Debug), PIM_DEVELOPMENT ? 1U : 0U);
    // Contains matches part of a message, "rok" within "broken", but only at the given level, as
    // the next check shows.
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "rok"));
    EXPECT_FALSE(LogSink().Contains(LogLevel::Warning, "broken"));
    EXPECT_EQ(LogSink().Messages(LogLevel::Warning), std::vector<std::string>{"x"});

    // The context is a handle: it reads as empty once the object is gone.
    DestroyImmediate(gate);
    EXPECT_FALSE(LogSink().Entries()[0].Context);
}

// Runs without the engine fixture: Log must still work with no engine and then writes to standard
// error. The empty Ref adds no context to the line.
TEST(StdErrLogSinkTest, WritesLevelMessageAndContextName) {
    ::testing::internal::CaptureStderr();
    Log::Warning("no engine here");
    StdErrLogSink().Write({LogLevel::Error, "plain", Ref<Object>()});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[warning] no engine here\n[error] plain\n");
}

TEST_F(LogTest, StdErrSinkNamesALiveContext) {
    GameObject& gate = GameObject::Create("Gate");
    ::testing::internal::CaptureStderr();
    // The name is looked up through the handle while writing, so gate has to be alive here.
    StdErrLogSink().Write({LogLevel::Warning, "x", Ref<Object>(&gate)});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] x (context: Gate)\n");
}

}  // namespace
}  // namespace engine::testing

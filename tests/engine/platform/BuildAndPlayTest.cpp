/*
 * Checks that the build query agrees with PIM_DEVELOPMENT, and that the playing setting starts
 * true, can be switched and ends true again.
 */
#include <gtest/gtest.h>

#include "engine/platform/BuildAndPlay.h"

namespace engine::platform {
namespace {

TEST(BuildAndPlay, FollowsTheBuildAndTheToolSetting) {
    EXPECT_EQ(IsDevelopmentBuild(), PIM_DEVELOPMENT == 1);
    EXPECT_TRUE(IsPlaying()) << "the game plays unless a tool says otherwise";
    SetPlaying(false);
    EXPECT_FALSE(IsPlaying());
    SetPlaying(true);
    EXPECT_TRUE(IsPlaying());
}

}  // namespace
}  // namespace engine::platform

#include <memory>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/input/UiInputBridge.h"
#include "game/users/UserData.h"
#include "tests/game/users/menu/MenuFixture.h"

namespace Pim::UI {
namespace {

using Users::UserData;

// The menu on an upright phone, where the profile row cannot show all its tiles, driven by
// fingers through the input service, as the app's window feeds it.
class MenuScrollTest : public testing::MenuFixture {
protected:
    MenuScrollTest() {
        GetEngine().AddSystem(input);
        bridge = std::make_unique<engine::ui::UiInputBridge>(GetEngine());
    }
    void TearDown() override {
        bridge.reset();
        GetEngine().RemoveSystem(input);
        MenuFixture::TearDown();
    }

    void LoadUpright() {
        for (int i = 0; i < 4; ++i) {
            UserData::CreateUser();
        }
        UserData::SetCurrentUser(UserData::Users().front().get());
        LoadMenu();
        engine::ui::SetUiScreenSize(SCREEN);
        Step();
        ASSERT_EQ(Summary(), "Spelare 1*, Spelare 2, Spelare 3, Spelare 4, +");
    }

    // A finger lands at `from`, moves by `step` each frame for `frames` frames, and lifts.
    void Drag(const glm::vec2& from, const glm::vec2& step, int frames) {
        glm::vec2 at = from;
        input.QueueTouchDown(0, at);
        Step();
        for (int frame = 0; frame < frames; ++frame) {
            at += step;
            input.QueueTouchMove(0, at);
            Step();
        }
        input.QueueTouchUp(0, at);
        Step();
    }

    static float Scrolled() {
        return Find("ProfileMenu/ProfileList")
            ->GetComponent<engine::ui::ScrollView>()
            ->NormalizedPosition()
            .x;
    }
    static engine::GameObject& Picture(std::size_t entry) {
        return Entry(entry).GetTransform().Find("ProfileImage")->GetGameObject();
    }

    static constexpr glm::vec2 SCREEN{720.0F, 1280.0F};
    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installed{input};
    std::unique_ptr<engine::ui::UiInputBridge> bridge;
};

TEST_F(MenuScrollTest, ADragOverTheTilesMovesTheRowAndStopsAtItsEnds) {
    LoadUpright();
    const engine::ui::UiRect row = ScreenRectOf(*Find("ProfileMenu/ProfileList"));
    ASSERT_GT(ScreenRectOf(Entry(4)).Max().x, row.Max().x) << "the add entry starts out of view";
    EXPECT_FLOAT_EQ(Scrolled(), 0.0F);
    const float firstLeft = ScreenRectOf(Entry(0)).Min.x;

    // Leftwards by 100 pixels, starting on the first picture: the row follows the finger.
    Drag(ScreenRectOf(Picture(0)).Center(), {-10.0F, 0.0F}, 10);
    EXPECT_NEAR(ScreenRectOf(Entry(0)).Min.x, firstLeft - 100.0F, 0.5F);
    EXPECT_EQ(UserData::CurrentUser().Name, "Spelare 1") << "a drag chooses no one";
    EXPECT_TRUE(Find("ProfileMenu")->ActiveSelf());

    // Far past the end: the row's content stops with its right edge at the row's.
    Drag(ScreenRectOf(Picture(1)).Center(), {-60.0F, 0.0F}, 20);
    EXPECT_FLOAT_EQ(Scrolled(), 1.0F);
    EXPECT_NEAR(ScreenRectOf(ProfileHolder().GetGameObject()).Max().x, row.Max().x, 0.5F);
    EXPECT_GE(ScreenRectOf(Entry(4)).Min.x, row.Min.x) << "the add entry in view";

    // And back past the start: the first entry stops at the left edge.
    Drag({row.Min.x + 40.0F, row.Center().y}, {60.0F, 0.0F}, 20);
    EXPECT_FLOAT_EQ(Scrolled(), 0.0F);
    EXPECT_NEAR(ScreenRectOf(Entry(0)).Min.x, firstLeft, 0.5F);
}

TEST_F(MenuScrollTest, ATapAfterScrollingChoosesTheTileUnderTheFinger) {
    LoadUpright();
    Drag(ScreenRectOf(Picture(1)).Center(), {-60.0F, 0.0F}, 20);
    ASSERT_FLOAT_EQ(Scrolled(), 1.0F);

    // The fourth profile's picture, now in view, under a finger that does not move.
    const glm::vec2 at = ScreenRectOf(Picture(3)).Center();
    ASSERT_TRUE(ScreenRectOf(*Find("ProfileMenu/ProfileList")).Contains(at));
    input.QueueTouchDown(0, at);
    Step();
    input.QueueTouchUp(0, at);
    Step();
    EXPECT_EQ(UserData::CurrentUser().Name, "Spelare 4");
    EXPECT_TRUE(Find("MainMenu")->ActiveSelf());
}

}  // namespace
}  // namespace Pim::UI

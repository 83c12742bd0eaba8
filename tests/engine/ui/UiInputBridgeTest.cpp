/*
 * Runs touches, text and keys from the input service through the bridge to the user interface.
 * Events are queued on the service and take effect during the next Step, so each test queues,
 * steps, then checks the widgets.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/input/UiInputBridge.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// The input service and the bridge plugged into the fixture's engine, in that order.
class UiInputBridgeTest : public testing::UiFixture {
protected:
    UiInputBridgeTest() {
        GetEngine().AddSystem(service);
        bridge = std::make_unique<UiInputBridge>(GetEngine());
    }
    void TearDown() override {
        // The bridge goes before the service and while the engine still stands; left to the
        // member's destructor, it would outlive the base TearDown.
        bridge.reset();
        GetEngine().RemoveSystem(service);
        UiFixture::TearDown();
    }

    input::Input service;
    ServiceInstall<input::Input> installed{service};
    std::unique_ptr<UiInputBridge> bridge;
};

TEST_F(UiInputBridgeTest, ATapOverFramesClicksAndTypedTextReachesTheFocusedField) {
    Canvas& canvas = MakeCanvas();
    MakeEventSystem();
    int clicks = 0;
    MakeImage("Ok", canvas, {0, 0}, {0, 0}, {100, 100})
        .GetGameObject()
        .AddComponent<Button>()
        .OnClick.AddListener([&] { ++clicks; });
    auto& field = MakeImage("Name", canvas, {1, 1}, {0, 0}, {200, 50})
                      .GetGameObject()
                      .AddComponent<InputField>();

    // Down and up are stepped separately to show that the press alone does not click.
    service.QueueTouchDown(0, {50, 50});
    Step();
    EXPECT_EQ(clicks, 0);
    service.QueueTouchUp(0, {50, 50});
    Step();
    EXPECT_EQ(clicks, 1);

    // The field is pinned to the upper-right corner, x 600..800 and y 550..600, so this tap
    // focuses it.
    service.QueueTouchDown(0, {700, 580});
    Step();
    service.QueueTouchUp(0, {700, 580});
    service.QueueText("\xC3\x85sax");
    Step();
    service.QueueKey(input::KeyCode::Backspace, true);
    Step();
    EXPECT_EQ(field.GetText(), "\xC3\x85sa");
}

}  // namespace
}  // namespace engine::ui

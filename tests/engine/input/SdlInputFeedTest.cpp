/*
 * Hands hand-made SDL events to the feed and checks what the Input shows after the next Advance.
 * The feed translates: window pixels and finger fractions become positions measured from the
 * bottom, SDL finger ids become small reusable ones, and scan codes become key codes. Events pass
 * through Handle, which queues them on the Input, so a frame has to be advanced before touches,
 * keys or text can be read. No window is opened; the screen size comes from the fixture or from a
 * resize event.
 */
#include <cstring>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInputFeed.h"

namespace engine::input {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Shares its name with the type the tests use for buttons. MouseButton::Left still finds the type,
// because a name in front of :: is looked up among types and namespaces and skips functions.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, where mouse events give
// pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat;
    return event;
}

class SdlFeed : public ::testing::Test {
protected:
    SdlFeed() { input.SetScreenSize({800, 600}); }

    Input input;
    // Built from a reference to input, so input has to stay declared above it. The screen size is
    // set in the constructor's body, after both exist.
    SdlInputFeed feed{input};
};

TEST_F(SdlFeed, LeftMouseButtonIsAlsoAFingerWithYFlipped) {
    EXPECT_TRUE(feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)));
    input.Advance(FRAME);
    ASSERT_EQ(input.TouchCount(), 1);
    // SDL counts y from the top and Input from the bottom: 600 - 50 is 550.
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(100, 550));
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 550));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 50;
    // With the left button down, a mouse motion also moves the finger that the button stands for.
    feed.Handle(motion);
    input.Advance(FRAME);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(120, 550));

    feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 50));
    input.Advance(FRAME);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    input.Advance(FRAME);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlFeed, MouseEventsMadeFromTouchesAreSkipped) {
    // SDL can make mouse events out of touches and marks them with this id. Taking them as well
    // would count one finger twice.
    feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    input.Advance(FRAME);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
}

TEST_F(SdlFeed, FingersGetSmallIdsThatAreReused) {
    feed.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25F, 0.0F));
    feed.Handle(Finger(SDL_FINGERDOWN, 77, 0.5F, 0.5F));
    input.Advance(FRAME);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 0);
    // 0.25 of 800 is 200, and the top edge, 0 in SDL, becomes 600.
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(200, 600));
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);

    feed.Handle(Finger(SDL_FINGERUP, 9001, 0.25F, 0.0F));
    // This frame reports the lifted finger as ended, so by the next one its touch is gone and the
    // count stays at two.
    input.Advance(FRAME);
    feed.Handle(Finger(SDL_FINGERDOWN, 5, 1.0F, 1.0F));
    input.Advance(FRAME);
    ASSERT_EQ(input.TouchCount(), 2);
    // The place in the list is not the id: the new finger stands behind the one still held, yet
    // gets id 0.
    EXPECT_EQ(input.GetTouch(1).FingerId, 0) << "the lifted finger's id is free again";
    EXPECT_EQ(input.GetTouch(1).Position, glm::vec2(800, 0));
}

TEST_F(SdlFeed, KeysByScanCodeWithRepeatsIgnoredTextAndWindowSize) {
    feed.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    feed.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_D, 1));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9");
    feed.Handle(text);
    input.Advance(FRAME);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::D));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0F);
    EXPECT_EQ(input.TextThisFrame(), "\xC3\xA9");

    feed.Handle(Key(SDL_KEYUP, SDL_SCANCODE_D));
    input.Advance(FRAME);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::D));

    // Android's back button and gesture arrive as the AC Back key, which the feed asked SDL for
    // instead of the system's closing of the game.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, SDL_FALSE));
    feed.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    input.Advance(FRAME);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(input.GetKeyDown("Back"));

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1024;
    resize.window.data2 = 768;
    // Handle answers false although the new size is taken over, so its result does not tell
    // whether an event had an effect. The size changes at once, without an Advance.
    EXPECT_FALSE(feed.Handle(resize));
    EXPECT_EQ(input.ScreenSize(), glm::ivec2(1024, 768));
}

}  // namespace
}  // namespace engine::input

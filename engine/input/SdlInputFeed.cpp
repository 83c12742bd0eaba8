/*
 * Translates SDL events into queued calls on the input service. Handle switches on the event type,
 * maps scan codes and buttons through two lookup functions, and converts positions to lower-left
 * pixels. Fingers go through sdlFingers, whose index is the id the service sees: a press takes a
 * slot, a move looks it up and a lift frees it. The mouse uses the same table under a reserved
 * key, and mouseFingerDown records whether it holds a slot.
 */
#include "engine/input/SdlInputFeed.h"

#include <limits>
#include <optional>

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine::input {

namespace {

// The key the mouse's finger is filed under among SDL's finger ids; SDL never hands it out.
constexpr std::int64_t MOUSE_FINGER = std::numeric_limits<std::int64_t>::min();
// Marks a slot whose finger has lifted. Slots are overwritten and not erased, because erasing one
// would shift the ids of fingers still down.
constexpr std::int64_t FREE = std::numeric_limits<std::int64_t>::max();

std::optional<KeyCode> FromScancode(SDL_Scancode code) {
    // Letters, the digits 1 to 9 and F1 to F12 run in the same unbroken order in both enums, so
    // the offset carries over: SDL_SCANCODE_C is 2 past A and becomes KeyCode::A + 2, which is C.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // Zero can't join the digit range above: SDL places it after 9, while KeyCode has Alpha0
        // before Alpha1.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        // The keypad's Enter is reported as Return, so the game can't tell the two keys apart.
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The feed keeps a reference to the service, so the service must outlive it.
SdlInputFeed::SdlInputFeed(Input& input) : input(input) {
    // Read by SDL whenever the back button is pressed, so setting it once here is enough.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Uses the screen height known when the event is handled: with a height of 720, SDL's y of 100
// becomes 620.
glm::vec2 SdlInputFeed::FromSdlPixels(float x, float y) const {
    return {x, static_cast<float>(input.ScreenSize().y) - y};
}

// Linear search for the slot holding this value, or -1 when there is none. TakeFingerId also
// passes FREE to find the first empty slot.
int SdlInputFeed::FingerIdFor(std::int64_t sdlFinger) {
    for (std::size_t i = 0; i < sdlFingers.size(); ++i) {
        if (sdlFingers[i] == sdlFinger) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A finger that already has a slot keeps it, so one finger never holds two. Otherwise the lowest
// free slot is reused, and the table grows only when none is free. With ids 0 and 1 down, lifting
// 0 means the next new finger gets 0 again while 1 is untouched.
int SdlInputFeed::TakeFingerId(std::int64_t sdlFinger) {
    const int known = FingerIdFor(sdlFinger);
    if (known >= 0) {
        return known;
    }
    const int free = FingerIdFor(FREE);
    if (free >= 0) {
        sdlFingers[static_cast<std::size_t>(free)] = sdlFinger;
        return free;
    }
    sdlFingers.push_back(sdlFinger);
    return static_cast<int>(sdlFingers.size() - 1);
}

bool SdlInputFeed::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL keeps sending key-down events while a key is held; only the real press and
            // release are queued.
            if (event.key.repeat != 0) {
                return true;
            }
            // A key without a KeyCode queues nothing, yet the event still counts as input.
            if (const auto key = FromScancode(event.key.keysym.scancode)) {
                input.QueueKey(*key, event.type == SDL_KEYDOWN);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input.QueueText(event.text.text);
            return true;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            const glm::vec2 at = FromSdlPixels(static_cast<float>(event.motion.x),
                                               static_cast<float>(event.motion.y));
            input.QueueMousePosition(at);
            // While mouseFingerDown is set, MOUSE_FINGER has a slot, so this lookup doesn't give
            // -1.
            if (MouseActsAsTouch && mouseFingerDown) {
                input.QueueTouchMove(FingerIdFor(MOUSE_FINGER), at);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 at = FromSdlPixels(static_cast<float>(event.button.x),
                                               static_cast<float>(event.button.y));
            // Queued ahead of the button, so the pointer's new place comes before the click in the
            // queue. This happens even for buttons that have no MouseButton.
            input.QueueMousePosition(at);
            const auto button = FromSdlButton(event.button.button);
            if (!button) {
                return true;
            }
            input.QueueMouseButton(*button, down);
            if (MouseActsAsTouch && *button == MouseButton::Left) {
                // The flag pairs presses with lifts: a second press without a release starts no
                // new touch, and a release whose press was not taken as a finger ends none.
                if (down && !mouseFingerDown) {
                    input.QueueTouchDown(TakeFingerId(MOUSE_FINGER), at);
                    mouseFingerDown = true;
                } else if (!down && mouseFingerDown) {
                    // The id has to be looked up before the slot is set to FREE, after which
                    // MOUSE_FINGER can no longer be found.
                    const int id = FingerIdFor(MOUSE_FINGER);
                    input.QueueTouchUp(id, at);
                    sdlFingers[static_cast<std::size_t>(id)] = FREE;
                    mouseFingerDown = false;
                }
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL can make touch events out of the mouse. The mouse cases above already act as a
            // finger, so taking these as well would report one press twice.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return true;
            }
            // On a 1280 by 720 screen, a finger at (0.25, 0.25) lands at (320, 540).
            const glm::ivec2 size = input.ScreenSize();
            // Finger coordinates are 0..1 of the window, top-down.
            const glm::vec2 at(event.tfinger.x * static_cast<float>(size.x),
                               (1.0F - event.tfinger.y) * static_cast<float>(size.y));
            const std::int64_t sdlFinger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                input.QueueTouchDown(TakeFingerId(sdlFinger), at);
                return true;
            }
            const int id = FingerIdFor(sdlFinger);
            // A move or lift of a finger that holds no slot is swallowed here, since -1 would
            // index outside sdlFingers.
            if (id < 0) {
                return true;
            }
            if (event.type == SDL_FINGERMOTION) {
                input.QueueTouchMove(id, at);
            } else {
                input.QueueTouchUp(id, at);
                // Freed only after the lift is queued under this id, so a later finger reusing the
                // id comes after it in the queue.
                sdlFingers[static_cast<std::size_t>(id)] = FREE;
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                input.SetScreenSize({event.window.data1, event.window.data2});
            }
            // False even when the size was taken, so the caller can still treat window events as
            // its own.
            return false;
        default:
            return false;
    }
}

}  // namespace engine::input

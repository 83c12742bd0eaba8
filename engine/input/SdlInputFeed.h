#pragma once

// Turns SDL events into input-service events. The app polls SDL and hands every event to Handle;
// the feed queues what it understands into the service:
//  - keys (repeats ignored) by their scan code, so the layout does not move WASD;
//  - the mouse: buttons and position, and, with MouseActsAsTouch (the default), the left button
//    also as a finger, so the game's touch code works on a desktop; SDL's own mouse events made
//    from touches are skipped, since those touches arrive as fingers already;
//  - fingers, with SDL's finger ids mapped to small ones that are reused after lifting;
//  - typed text (SDL text input, UTF-8);
//  - window size changes, as the screen size.
// Making a feed asks SDL to hand the phone's back button and gesture to the game as the key Back
// (SDL's AC Back), instead of letting the system close the game with it.
// y is flipped from SDL's top-down pixels to the service's lower-left origin using the screen
// size, so call SetScreenSize (or let the window-size event do it) before the first event.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine::input {

class Input;

class SdlInputFeed {
public:
    explicit SdlInputFeed(Input& input);

    bool MouseActsAsTouch = true;

    // True when the event was input (and was queued), false for any other event.
    bool Handle(const SDL_Event& event);

private:
    int FingerIdFor(std::int64_t sdlFinger);
    int TakeFingerId(std::int64_t sdlFinger);
    glm::vec2 FromSdlPixels(float x, float y) const;

    Input& input;
    // Our finger id i is in use while sdlFingers[i] holds the SDL finger that owns it.
    std::vector<std::int64_t> sdlFingers;
    bool mouseFingerDown = false;
};

}  // namespace engine::input

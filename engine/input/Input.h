#pragma once

// The input service: touches, mouse, keys, typed text and the named axes "Horizontal" and
// "Vertical", as they stand in the current frame. Plug it into the engine with AddSystem; its
// ProcessInput runs once per frame before any Update and turns the events queued since the last
// frame (by feeds: the SDL feed, an input script, or a test calling the Queue* methods) into this
// frame's state. Reading is free of side effects and gives the same answers all frame.
//
// Coordinates are screen pixels, origin at the lower-left corner, y up (Touch.h).
//
// Events of one frame are applied in order. A touch, key or mouse button that changes twice in
// one frame (down and up) shows the first change this frame and the rest in the next ones, so no
// press is lost between two reads: a tap is always seen as Began, then Ended a frame later.
//
// The accelerometer gives the device's acceleration in g along its own axes (x to the right of
// the screen, y up it, z out of it towards the viewer): held upright and still it reads
// (0, -1, 0), lying on its back (0, 0, -1). A feed (a sensor, KeyTiltFeed on the desktop, a test)
// queues readings; the last one queued before a ProcessInput is that frame's. Until the first
// comes, the upright reading stands, so code that steers by it sees plain gravity.
//
// Axes. "Horizontal" is +1 for Right or D, -1 for Left or A; "Vertical" is +1 for Up or W, -1 for
// Down or S; opposite keys cancel. GetAxisRaw is that value. GetAxis is the smoothed value: it
// moves towards the raw value at Sensitivity units per second of unscaled time, back to 0 at
// Gravity units per second when no key of the axis is held, and snaps to 0 first when the raw
// value reverses direction.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/core/ServiceSlot.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine::input {

class Input;

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
inline constexpr int MOUSE_BUTTON_COUNT = 3;

// Something that feeds events into the service (the SDL feed, an input script player). Pump runs
// at the start of each ProcessInput, after the frame's time was added to ElapsedSeconds.
class IInputFeed {
public:
    virtual ~IInputFeed() = default;
    virtual void Pump(Input& input) = 0;
};

struct AxisSettings {
    // Units per second towards the raw value.
    float Sensitivity = 3.0F;
    // Units per second back to 0 while no key of the axis is held.
    float Gravity = 3.0F;
};

// The process-wide service that game code reads (Current()) is installed by the app or a test
// with a ServiceInstall. Its stand-in is an idle service that reports nothing down.
class Input : public IEngineSystem, public ServiceSlot<Input> {
public:
    static constexpr std::string_view SERVICE_NAME = "input service";
    static Input& StandIn();

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- Feeds (not owned; remove before they die) ----
    void AddFeed(IInputFeed& feed);
    void RemoveFeed(IInputFeed& feed);

    // ---- Events, applied at the next ProcessInput (positions in pixels) ----
    // A down for a finger that is already down moves it; up or move for an unknown finger is
    // ignored.
    void QueueTouchDown(int fingerId, glm::vec2 position);
    void QueueTouchMove(int fingerId, glm::vec2 position);
    void QueueTouchUp(int fingerId, glm::vec2 position);
    void QueueTouchCancel(int fingerId);
    void QueueMouseButton(MouseButton button, bool down);
    void QueueMousePosition(glm::vec2 position);
    void QueueKey(KeyCode key, bool down);
    // UTF-8 text typed (for an input field); the text of a frame is its queued texts joined.
    void QueueText(std::string text);

    // g, device axes. A reading that is not finite is ignored with a warning.
    void QueueAcceleration(glm::vec3 acceleration);

    // Pixels; takes effect at once. Defaults to 1280 x 720. Sizes below 1 count as 1.
    void SetScreenSize(glm::ivec2 size);
    glm::ivec2 ScreenSize() const { return screenSize; }

    void SetAxisSettings(AxisSettings settings) { axisSettings = settings; }

    // ---- The frame ----
    // Advances by the engine's unscaled frame time (0 without an engine).
    void ProcessInput() override;
    // The same with an explicit frame length in seconds; tests and benchmarks call it directly.
    void Advance(double frameSeconds);
    // Sum of the frame lengths advanced so far, seconds; what input scripts are timed against.
    double ElapsedSeconds() const { return elapsed; }

    // ---- Reading the current frame ----
    int TouchCount() const { return static_cast<int>(touches.size()); }
    // Touches in the order their fingers went down. Index must be below TouchCount().
    const Touch& GetTouch(int index) const;
    std::span<const Touch> Touches() const { return touches; }

    bool GetMouseButton(MouseButton button) const;
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;
    glm::vec2 MousePosition() const { return mousePosition; }

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // By name (KeyCode.h); an unknown name reads false and is logged as a warning once.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool AnyKey() const;

    // "Horizontal" or "Vertical", -1..1; another name reads 0 and is logged as a warning once.
    float GetAxisRaw(std::string_view axis) const;
    float GetAxis(std::string_view axis) const;

    const std::string& TextThisFrame() const { return text; }

    // The accelerometer's reading this frame (g, device axes).
    glm::vec3 Acceleration() const { return acceleration; }
    static constexpr glm::vec3 UPRIGHT{0.0F, -1.0F, 0.0F};

private:
    struct Event;

    void Apply(std::vector<Event>& events);
    void UpdateAxes(float frameSeconds);
    std::optional<KeyCode> NamedKey(std::string_view name) const;
    const float* AxisValues(std::string_view axis) const;

    std::vector<IInputFeed*> feeds;
    std::vector<Event> queued;
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0.0F, 0.0F};
    std::uint8_t mouseHeld = 0;
    std::uint8_t mouseDown = 0;
    std::uint8_t mouseUp = 0;
    std::vector<bool> keyHeld;
    std::vector<bool> keyDown;
    std::vector<bool> keyUp;
    std::string text;
    glm::ivec2 screenSize{1280, 720};
    AxisSettings axisSettings;
    float rawAxes[2] = {0.0F, 0.0F};
    float smoothAxes[2] = {0.0F, 0.0F};
    double elapsed = 0.0;
    glm::vec3 acceleration = UPRIGHT;
    std::optional<glm::vec3> queuedAcceleration;
};

}  // namespace engine::input

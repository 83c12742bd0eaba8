/*
 * Turns input events queued between frames into a state that stays the same until the next
 * Advance. The Queue methods only store what they are given; Advance, reached directly or through
 * ProcessInput, rolls the last frame over, pumps the feeds, applies the queue and updates the
 * axes, and the getters then read the result. Apply lets a finger, button or key go down or up at
 * most once per frame and carries the rest over, so a press and release queued together show up in
 * two successive frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::input {

// One queued change. Which fields count depends on What: Apply reads Down only for mouse buttons
// and keys, Position only for mouse moves and touches other than a cancel, and Text only for typed
// text.
struct Input::Event {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, Mouse, MouseMove, Key, Text };
    Kind What = Kind::Key;
    int Id = 0;  // finger id, mouse button or key code
    bool Down = false;
    glm::vec2 Position{0.0F, 0.0F};
    std::string Text;

    bool IsTouch() const {
        return What == Kind::TouchDown || What == Kind::TouchMove || What == Kind::TouchUp ||
               What == Kind::TouchCancel;
    }
};

namespace {

// Warns once per distinct name, so a misspelt axis in a per-frame read does not flood the log.
void WarnOnce(const std::string& what) {
    // One set for the whole process, so a name reported through one Input is not reported again
    // through another.
    static std::set<std::string> warned;
    if (warned.insert(what).second) {
        Log::Warning("[Input] " + what);
    }
}

// Steps value towards target without passing it: from 0.5 towards 0 with a step of 0.1 gives 0.4,
// while from 0.95 towards 1 the remaining 0.05 is within the step and gives exactly 1.
float MoveTowards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) {
        return target;
    }
    return value + (target > value ? maxStep : -maxStep);
}

}  // namespace

// The key tables get their full size here and are never resized in this code, so a key code below
// KEY_CODE_COUNT can index them directly.
Input::Input()
    : keyHeld(KEY_CODE_COUNT, false),
      keyDown(KEY_CODE_COUNT, false),
      keyUp(KEY_CODE_COUNT, false) {}

// Defined here because destroying the queue needs the complete Event type, which only this file
// has.
Input::~Input() = default;

// Built on the first call and shared by every caller, so whatever one caller queues or changes on
// it, the others see.
Input& Input::StandIn() {
    static Input idle;
    return idle;
}

// Keeps only the feed's address, so the feed must be removed before it is destroyed. Adding it
// twice has no effect; otherwise it would be pumped twice per frame.
void Input::AddFeed(IInputFeed& feed) {
    if (std::find(feeds.begin(), feeds.end(), &feed) == feeds.end()) {
        feeds.push_back(&feed);
    }
}

void Input::RemoveFeed(IInputFeed& feed) {
    std::erase(feeds, &feed);
}

void Input::QueueTouchDown(int fingerId, glm::vec2 position) {
    queued.push_back({Event::Kind::TouchDown, fingerId, true, position, {}});
}

void Input::QueueTouchMove(int fingerId, glm::vec2 position) {
    queued.push_back({Event::Kind::TouchMove, fingerId, true, position, {}});
}

void Input::QueueTouchUp(int fingerId, glm::vec2 position) {
    queued.push_back({Event::Kind::TouchUp, fingerId, false, position, {}});
}

// A cancel carries no position; Apply leaves the touch where it last was.
void Input::QueueTouchCancel(int fingerId) {
    queued.push_back({Event::Kind::TouchCancel, fingerId, false, {}, {}});
}

void Input::QueueMouseButton(MouseButton button, bool down) {
    queued.push_back({Event::Kind::Mouse, static_cast<int>(button), down, {}, {}});
}

void Input::QueueMousePosition(glm::vec2 position) {
    queued.push_back({Event::Kind::MouseMove, 0, false, position, {}});
}

// Codes outside the key tables are dropped here because Apply indexes with the code unchecked.
void Input::QueueKey(KeyCode key, bool down) {
    if (key == KeyCode::None || static_cast<int>(key) >= KEY_CODE_COUNT) {
        return;
    }
    queued.push_back({Event::Kind::Key, static_cast<int>(key), down, {}, {}});
}

void Input::QueueText(std::string typed) {
    queued.push_back({Event::Kind::Text, 0, false, {}, std::move(typed)});
}

void Input::QueueAcceleration(glm::vec3 reading) {
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) {
        Log::Warning("[Input] an acceleration that is not finite is ignored");
        return;
    }
    // Overwrites a reading still waiting, so only the last one before the next Advance counts.
    queuedAcceleration = reading;
}

void Input::SetScreenSize(glm::ivec2 size) {
    // Each side is at least 1, so (0, 720) is stored as (1, 720) and dividing by either side is
    // never a division by zero.
    screenSize = glm::max(size, glm::ivec2(1, 1));
}

void Input::ProcessInput() {
    const Engine* engine = Engine::CurrentOrNull();
    // Without a current engine the queue is still applied, but no time is added.
    Advance(engine != nullptr ? engine->Time().UnscaledDeltaTime() : 0.0);
}

// 1. Roll the last frame over: lifted touches go, the rest become stationary, and the
//    went-down/went-up flags and the text clear.
// 2. Add the frame's time and let every feed queue its events.
// 3. Take the last acceleration reading queued and apply the event queue; what must wait for
//    the next frame stays queued.
// 4. Update the axes from the keys now held.
void Input::Advance(double frameSeconds) {
    // Touches that ended stay listed for the one frame that reports them, and go here before new
    // events arrive. A finger id can therefore begin again in the very next frame.
    std::erase_if(touches, [](const Touch& touch) {
        return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches) {
        touch.Phase = TouchPhase::Stationary;
        touch.DeltaPosition = {0.0F, 0.0F};
    }
    mouseDown = 0;
    mouseUp = 0;
    std::fill(keyDown.begin(), keyDown.end(), false);
    std::fill(keyUp.begin(), keyUp.end(), false);
    text.clear();

    // A negative frame time counts as zero, so elapsed never runs backwards.
    const double seconds = std::max(frameSeconds, 0.0);
    elapsed += seconds;
    // A feed may remove itself while pumping, so walk a copy.
    const std::vector<IInputFeed*> pumping = feeds;
    for (IInputFeed* feed : pumping) {
        // The live list is checked again because an earlier feed may have removed this one, which
        // may no longer exist. A feed added during the loop is first pumped in the next frame.
        if (std::find(feeds.begin(), feeds.end(), feed) != feeds.end()) {
            feed->Pump(*this);
        }
    }

    // Without a new reading the previous acceleration stays in force.
    if (queuedAcceleration) {
        acceleration = *queuedAcceleration;
        queuedAcceleration.reset();
    }

    std::vector<Event> events = std::move(queued);
    queued.clear();
    Apply(events);
    UpdateAxes(static_cast<float>(seconds));
}

void Input::Apply(std::vector<Event>& events) {
    // What changed this frame: a second change of the same thing waits for the next frame, and
    // so does everything queued after it for that thing, to keep their order.
    std::set<int> changedFingers;
    std::set<int> changedButtons;
    std::set<int> changedKeys;
    std::vector<Event> later;
    bool mouseDeferred = false;

    for (Event& event : events) {
        if (event.IsTouch()) {
            // Fingers are tracked separately, so holding back one finger's events does not delay
            // another's. A tap queued whole gives Began in this frame and Ended in the next.
            if (changedFingers.contains(event.Id)) {
                later.push_back(std::move(event));
                continue;
            }
            auto found = std::find_if(touches.begin(), touches.end(), [&](const Touch& touch) {
                return touch.FingerId == event.Id;
            });
            // Only a touch-down can create a touch. A move, lift or cancel for a finger not in the
            // list is dropped.
            if (found == touches.end()) {
                if (event.What == Event::Kind::TouchDown) {
                    touches.push_back({event.Id, TouchPhase::Began, event.Position, {0.0F, 0.0F}});
                    changedFingers.insert(event.Id);
                }
                continue;
            }
            switch (event.What) {
                // A touch-down for a finger already in the list is treated as a move, so an id is
                // never listed twice.
                case Event::Kind::TouchDown:
                case Event::Kind::TouchMove:
                    // Moves do not mark the finger as changed, so several add up in one frame: x
                    // going 10, 12, 15 leaves a delta of 5. Moving away and back leaves a delta of
                    // 0 but the phase Moved.
                    if (event.Position != found->Position) {
                        found->DeltaPosition += event.Position - found->Position;
                        found->Position = event.Position;
                        if (found->Phase != TouchPhase::Began) {
                            found->Phase = TouchPhase::Moved;
                        }
                    }
                    break;
                case Event::Kind::TouchUp:
                    // The travel up to the lift joins this frame's delta, so a lift away from the
                    // last known position loses no movement.
                    found->DeltaPosition += event.Position - found->Position;
                    found->Position = event.Position;
                    found->Phase = TouchPhase::Ended;
                    changedFingers.insert(event.Id);
                    break;
                default:
                    found->Phase = TouchPhase::Canceled;
                    changedFingers.insert(event.Id);
                    break;
            }
            continue;
        }
        switch (event.What) {
            case Event::Kind::Mouse: {
                if (changedButtons.contains(event.Id)) {
                    later.push_back(std::move(event));
                    mouseDeferred = true;
                    break;
                }
                // One bit per button, the button's number being the bit's position; the masks are
                // eight bits wide.
                const auto bit = static_cast<std::uint8_t>(1U << static_cast<unsigned>(event.Id));
                const bool held = (mouseHeld & bit) != 0;
                // Repeating the state already held is no change: it sets no flag and does not hold
                // back a later real change.
                if (held == event.Down) {
                    break;
                }
                changedButtons.insert(event.Id);
                if (event.Down) {
                    mouseHeld |= bit;
                    mouseDown |= bit;
                } else {
                    mouseHeld &= static_cast<std::uint8_t>(~bit);
                    mouseUp |= bit;
                }
                break;
            }
            case Event::Kind::MouseMove:
                // Position waits behind a deferred button change, so a press reads where it was.
                if (mouseDeferred) {
                    later.push_back(std::move(event));
                } else {
                    mousePosition = event.Position;
                }
                break;
            case Event::Kind::Key: {
                // For press, release, press queued at once, this frame shows the first press, the
                // next the release and the one after it the second press.
                if (changedKeys.contains(event.Id)) {
                    later.push_back(std::move(event));
                    break;
                }
                const auto index = static_cast<std::size_t>(event.Id);
                // Repeated key-downs for a held key end here, so GetKeyDown is true only in the
                // frame the key first went down.
                if (keyHeld[index] == event.Down) {
                    break;
                }
                changedKeys.insert(event.Id);
                keyHeld[index] = event.Down;
                (event.Down ? keyDown : keyUp)[index] = true;
                break;
            }
            // Text is never held back: all pieces of the frame are joined in the order they were
            // queued.
            case Event::Kind::Text:
                text += event.Text;
                break;
            default:
                break;
        }
    }
    // Events queued during Apply (none today) would follow the deferred ones.
    later.insert(later.end(), std::make_move_iterator(queued.begin()),
                 std::make_move_iterator(queued.end()));
    // The held-back events now head the queue. Feeds append behind them in the next frame, which
    // keeps the order for each finger, button and key.
    queued = std::move(later);
}

void Input::UpdateAxes(float frameSeconds) {
    const auto held = [this](KeyCode key) { return keyHeld[static_cast<std::size_t>(key)]; };
    // Either key of a side counts once, and opposite sides cancel out: Right with D gives 1, Right
    // with A gives 0.
    const auto axis = [&](KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
        const float plus = (held(plusA) || held(plusB)) ? 1.0F : 0.0F;
        const float minus = (held(minusA) || held(minusB)) ? 1.0F : 0.0F;
        return plus - minus;
    };
    rawAxes[0] = axis(KeyCode::Right, KeyCode::D, KeyCode::Left, KeyCode::A);
    rawAxes[1] = axis(KeyCode::Up, KeyCode::W, KeyCode::Down, KeyCode::S);
    for (int i = 0; i < 2; ++i) {
        float& smooth = smoothAxes[i];
        const float raw = rawAxes[i];
        // With no direction held, the smoothed value falls back to 0 at Gravity units per second.
        if (raw == 0.0F) {
            smooth = MoveTowards(smooth, 0.0F, axisSettings.Gravity * frameSeconds);
            continue;
        }
        // On a reversal the value restarts from 0 instead of sliding back through the old
        // direction. With a Sensitivity of 3 and a frame of 0.1 s, 0.8 with raw -1 becomes -0.3 in
        // that frame.
        if (smooth * raw < 0.0F) {
            smooth = 0.0F;
        }
        smooth = MoveTowards(smooth, raw, axisSettings.Sensitivity * frameSeconds);
    }
}

// The index must be from 0 to TouchCount() - 1. The reference points into a list that the next
// Advance changes, so copy the touch to keep it longer.
const Touch& Input::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "GetTouch index out of range");
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(MouseButton button) const {
    // The shift binds tighter than the &, so this moves the button's bit to the bottom and tests
    // it alone.
    return (mouseHeld >> static_cast<unsigned>(button) & 1U) != 0;
}

bool Input::GetMouseButtonDown(MouseButton button) const {
    return (mouseDown >> static_cast<unsigned>(button) & 1U) != 0;
}

bool Input::GetMouseButtonUp(MouseButton button) const {
    return (mouseUp >> static_cast<unsigned>(button) & 1U) != 0;
}

// Index 0 and codes outside the table read as not held.
bool Input::GetKey(KeyCode key) const {
    const int index = static_cast<int>(key);
    return index > 0 && index < KEY_CODE_COUNT && keyHeld[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) const {
    const int index = static_cast<int>(key);
    return index > 0 && index < KEY_CODE_COUNT && keyDown[static_cast<std::size_t>(index)];
}

bool Input::GetKeyUp(KeyCode key) const {
    const int index = static_cast<int>(key);
    return index > 0 && index < KEY_CODE_COUNT && keyUp[static_cast<std::size_t>(index)];
}

// An unknown name warns once and gives no value, which the getters by name turn into false.
std::optional<KeyCode> Input::NamedKey(std::string_view name) const {
    const std::optional<KeyCode> key = KeyFromName(name);
    if (!key) {
        WarnOnce("unknown key name '" + std::string(name) + "'");
    }
    return key;
}

bool Input::GetKey(std::string_view name) const {
    const auto key = NamedKey(name);
    return key && GetKey(*key);
}

bool Input::GetKeyDown(std::string_view name) const {
    const auto key = NamedKey(name);
    return key && GetKeyDown(*key);
}

bool Input::GetKeyUp(std::string_view name) const {
    const auto key = NamedKey(name);
    return key && GetKeyUp(*key);
}

// Looks at held keys only; mouse buttons and touches do not count.
bool Input::AnyKey() const {
    return std::find(keyHeld.begin(), keyHeld.end(), true) != keyHeld.end();
}

// Points into rawAxes, so the pointer gives both the raw value and, by its offset, the axis
// number. The names are case-sensitive, and an unknown one gives null.
const float* Input::AxisValues(std::string_view axis) const {
    if (axis == "Horizontal") {
        return &rawAxes[0];
    }
    if (axis == "Vertical") {
        return &rawAxes[1];
    }
    WarnOnce("unknown axis '" + std::string(axis) + "'");
    return nullptr;
}

float Input::GetAxisRaw(std::string_view axis) const {
    const float* raw = AxisValues(axis);
    return raw != nullptr ? *raw : 0.0F;
}

float Input::GetAxis(std::string_view axis) const {
    const float* raw = AxisValues(axis);
    // The offset from the start of rawAxes selects the matching smoothed value, so both arrays
    // must keep the same order: 0 horizontal, 1 vertical.
    return raw != nullptr ? smoothAxes[raw - rawAxes] : 0.0F;
}

}  // namespace engine::input

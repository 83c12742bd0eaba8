/*
 * Replays script entries as queued touch, key and text events, driven by the input service's own
 * clock. Play registers the player as a feed, after which each Pump first moves or releases the
 * presses in `held` and then fires the entries that have come due, adding new presses to `held`.
 * Those records point into `entries`, so that vector must not change while presses are down. The
 * service must outlive a playing player, because Stop, which the destructor also runs, calls back
 * into it.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>
#include <utility>

#include <glm/common.hpp>

namespace engine::input {

// A press that is still down: a finger (tap or drag) or a key.
struct InputScriptPlayer::Held {
    const ScriptEntry* Entry = nullptr;
    // Planned end, entry time plus seconds; the release falls in the first later frame that
    // reaches it.
    double Until = 0.0;  // script seconds
};

// The entries are not sorted here; Pump relies on them ascending by At, as ParseInputScript
// delivers them.
InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEntry> entries)
    : entries(std::move(entries)) {}

InputScriptPlayer::~InputScriptPlayer() {
    Stop();
}

void InputScriptPlayer::Play(Input& input) {
    // Lifts what an earlier run still holds and unregisters it, so playing again never adds this
    // feed twice.
    Stop();
    playing = &input;
    startSeconds = input.ElapsedSeconds();
    next = 0;
    held.clear();
    input.AddFeed(*this);
}

// Safe to repeat: without a service it returns at once. Open touches are cancelled rather than
// lifted, and these events are only queued, so they show at the service's next ProcessInput.
void InputScriptPlayer::Stop() {
    if (playing == nullptr) {
        return;
    }
    for (const Held& press : held) {
        if (const auto* key = std::get_if<ScriptKey>(&press.Entry->Action)) {
            playing->QueueKey(key->Key, false);
        } else if (const auto* tap = std::get_if<ScriptTap>(&press.Entry->Action)) {
            playing->QueueTouchCancel(tap->Finger);
        } else if (const auto* drag = std::get_if<ScriptDrag>(&press.Entry->Action)) {
            playing->QueueTouchCancel(drag->Finger);
        }
    }
    held.clear();
    playing->RemoveFeed(*this);
    playing = nullptr;
}

// After a Stop in mid-script this stays false, since `next` has not reached the end.
bool InputScriptPlayer::Finished() const {
    return next >= entries.size() && held.empty();
}

// The last entry to start need not end last: a drag at 1 lasting 5 s ends at 6, after a tap at 3.
double InputScriptPlayer::DurationSeconds() const {
    double end = 0.0;
    for (const ScriptEntry& entry : entries) {
        end = std::max(end, entry.At + HoldSeconds(entry.Action));
    }
    return end;
}

// With a 1280 x 720 screen, the normalised point (0.5, 0.5) becomes (640, 360).
glm::vec2 InputScriptPlayer::ToPixels(const ScriptPoint& point, const Input& input) const {
    if (point.Units == ScriptUnits::Pixels) {
        return point.Value;
    }
    return point.Value * glm::vec2(input.ScreenSize());
}

// 1. Presses held from earlier frames: move drags, release what is due (never in the frame the
//    press began, so every press is seen down for at least one frame).
// 2. Fire the entries whose time has come, in order.
void InputScriptPlayer::Pump(Input& input) {
    // Frame times add up with rounding error (ten frames of 0.1 s make 0.9999...), so a time
    // within a nanosecond of an entry counts as reached.
    constexpr double TOLERANCE_SECONDS = 1e-9;
    const double now = input.ElapsedSeconds() - startSeconds + TOLERANCE_SECONDS;
    for (auto it = held.begin(); it != held.end();) {
        const ScriptEntry& entry = *it->Entry;
        const bool due = now >= it->Until;
        if (const auto* drag = std::get_if<ScriptDrag>(&entry.Action)) {
            // A drag at 2 lasting 0.5 s is halfway at 2.25. A frame at 2.7 would give 1.4, so the
            // clamp keeps the finger from overshooting.
            const double progress = std::clamp((now - entry.At) / drag->Seconds, 0.0, 1.0);
            const glm::vec2 from = ToPixels(drag->From, input);
            const glm::vec2 to = ToPixels(drag->To, input);
            const glm::vec2 at = glm::mix(from, to, static_cast<float>(progress));
            if (due) {
                input.QueueTouchUp(drag->Finger, to);
            } else {
                input.QueueTouchMove(drag->Finger, at);
            }
        } else if (due) {
            if (const auto* tap = std::get_if<ScriptTap>(&entry.Action)) {
                input.QueueTouchUp(tap->Finger, ToPixels(tap->At, input));
            } else if (const auto* key = std::get_if<ScriptKey>(&entry.Action)) {
                input.QueueKey(key->Key, false);
            }
        }
        // erase returns the element after the removed one, so nothing is skipped.
        it = due ? held.erase(it) : it + 1;
    }

    // Runs after the releases, so a finger or key due now goes up before a new entry presses it
    // again. A long frame can fire several entries at once.
    while (next < entries.size() && entries[next].At <= now) {
        const ScriptEntry& entry = entries[next++];
        std::visit(
            [&](const auto& action) {
                using Action = std::decay_t<decltype(action)>;
                if constexpr (std::is_same_v<Action, ScriptTap>) {
                    input.QueueTouchDown(action.Finger, ToPixels(action.At, input));
                    // Counted from the entry's time, not from `now`, so firing late does not
                    // lengthen the hold: a 0.3 s tap at 1.0 that fires at 1.1 is still due at 1.3.
                    held.push_back({&entry, entry.At + action.Seconds});
                } else if constexpr (std::is_same_v<Action, ScriptDrag>) {
                    input.QueueTouchDown(action.Finger, ToPixels(action.From, input));
                    held.push_back({&entry, entry.At + action.Seconds});
                } else if constexpr (std::is_same_v<Action, ScriptKey>) {
                    input.QueueKey(action.Key, true);
                    held.push_back({&entry, entry.At + action.Seconds});
                } else if constexpr (std::is_same_v<Action, ScriptText>) {
                    input.QueueText(action.Text);
                } else {
                    // Calling an empty std::function throws, so the callback is optional. It runs
                    // inside Pump, before the events queued for this frame are applied.
                    if (OnScreenshot) {
                        OnScreenshot(action.Name);
                    }
                }
            },
            entry.Action);
    }
}

}  // namespace engine::input

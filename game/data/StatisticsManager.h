#pragma once
// StatisticsManager: the game's only way into the analytics client. A scene or level being
// opened becomes a view event, a named game event (with optional values) a custom event; both go
// to DataClient, which reports or ignores them when it is missing or disabled.
//
// Like the data client it is a scene-wide single instance that survives scene changes; the game
// places it next to the data client in its first scene. A later one reports
// "[StatisticsManager] A StatisticsManager already exists, destroying this one." and destroys its
// own object. The shared operations do nothing, silently, while no manager exists, so scenes run
// without one are harmless. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/framework/CustomComponent.h"

namespace Pim {

class StatisticsManager final : public Utils::CustomComponent {
public:
    // View id prefix of a level given by number: "level-3".
    static constexpr std::string_view LevelNamePrefix = "level-";
    static constexpr std::string_view SCENE_VIEW_EVENT_NAME = "scene-view";
    static constexpr std::string_view SCENE_VIEW_TYPE = "scene";

    // One value of a custom event: missing (skipped), a text (normalised), a number (64-bit
    // float, 32-bit float or 32-bit integer, sent as a 64-bit float), or a kind the collector
    // does not take (a 64-bit integer, a Boolean: reported and left out).
    using ContextValue =
        std::variant<std::monostate, std::string, double, float, std::int32_t, std::int64_t, bool>;
    // Keys with their values, in the order they are sent.
    using ContextParameters = std::vector<std::pair<std::string, ContextValue>>;

    // Scene data: also write each tracked event to the debug log.
    bool DebugOutput = false;

    // The live manager, or null.
    static StatisticsManager* Tracker();

    // A view with id LevelNamePrefix + the number in decimal ("level-3").
    static void TrackLevel(std::int32_t levelNumber);
    // A view with id `levelName`, unchanged.
    static void TrackLevel(std::string_view levelName);
    // A custom event named `eventName` with no values.
    static void TrackEvent(std::string_view eventName);

    // Tracks a ViewEvent named SCENE_VIEW_EVENT_NAME with view id `sceneName` and view type
    // SCENE_VIEW_TYPE.
    void TrackPageView(std::string_view sceneName);
    // Tracks a CustomEvent named `eventName` (not normalised) with the values of
    // `contextParameters` (may be null), in order: texts normalised (NormalizeText), numbers
    // widened to double. A missing value is skipped; a value of another kind is reported
    // ("Trying to log custom value to a Custom tracking event but the type is unknown, key: k,
    // value: v") and left out, and so is a key given twice (the first value stays); the event
    // is sent all the same.
    void TrackCustomEvent(std::string_view eventName,
                          const ContextParameters* contextParameters = nullptr);

    // Plain lower-case ASCII words: lower-case; "æ" -> "ae", "œ" -> "oe", "ñ" -> "n", " " ->
    // "-"; accented a, o, c, e, i, y and u -> the plain letter (àáâãäå, òóôõö, ç, èéêë, ìíîï,
    // ýÿ, ùúûü); then every character but 0-9, a-z and "-" is removed (so "ø" and "ß" vanish).
    // A missing text gives the empty text. Bytes that are not UTF-8 are removed.
    static std::string NormalizeText(std::optional<std::string_view> text);

    static void Reflect(engine::TypeBuilder<StatisticsManager>& type);

protected:
    void Awake() override;
};

}  // namespace Pim

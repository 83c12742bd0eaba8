#pragma once
// RobotPartsMenu: the workshop's vertical, scrollable list of part shelves, one per template of
// RobotParts in that order, with SpacerPrefab once after the last.
//
// A rebuild (Reload; also when the menu first becomes active, which then switches input off until
// the workshop flow enables it) replaces every shelf. It is spread over frames: before each shelf,
// once more than 10 ms of wall-clock time have gone into this frame's shelves, it waits for the
// next frame (so one shelf may overrun), unless FinishReloading asks for the rest now. After the
// rebuild the shelf of the focus part, if any, is centred five frames later.
//
// Parts to highlight (newly unlocked ones) are listed process-wide: the list keeps its entries
// across rebuilds and scenes until the part is dragged or a profile is chosen.
//
// Each frame a shelf is visible while its middle lies within the visible part of the list (the
// list scrolled by the content's anchored y); the others switch their contents off. The parts
// are 3D objects in front of the list, which its viewport does not clip, so a shelf shown beyond
// the list would hang its part over the room.

#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Stopwatch.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine::ui {
class ScrollView;
}

namespace Pim {

class RobotPartsShelf;

class RobotPartsMenu : public Utils::CustomComponent {
public:
    // Designer-set: catalogue names.
    std::vector<std::string> RobotParts;
    std::string SpacerPrefab;
    std::string ShelfPrefab;
    engine::Ref<engine::ui::ScrollView> Scroll;

    // Wall-clock milliseconds of shelf building a frame may take before the rest waits.
    static constexpr int FRAME_BUDGET_MILLISECONDS = 10;
    // Frames between the end of a rebuild and centring the focus part's shelf.
    static constexpr int CENTER_DELAY_FRAMES = 5;

    bool InputEnabled() const { return inputEnabled; }
    // Whether the child may drag parts; vertical scrolling follows it.
    void SetInputEnabled(bool enabled);
    void Reload();
    void FinishReloading();
    bool Reloading() const { return reloading; }
    std::span<const engine::Ref<RobotPartsShelf>> Shelves() const { return shelves; }
    // The shelf showing `partTemplate`, or null.
    RobotPartsShelf* ShelfOf(const std::string& partTemplate) const;

    // Focus on the part and list it for highlighting (a scene event, when a part is unlocked).
    void HighlightPart(const std::string& identifier);
    // Takes one occurrence off the highlight list.
    static void RemoveHighlight(const std::string& identifier);
    static void RemoveAllHighlights();
    static std::span<const std::string> Highlights();
    void ClearHighlight() { focus.clear(); }
    const std::string& Focus() const { return focus; }
    // Scrolls the content so that `shelf` is centred in the viewport.
    void CenterHighlight(RobotPartsShelf& shelf);
    // The first shelf whose corners, as the main camera shows them, enclose `point`; or null.
    RobotPartsShelf* ScreenPointInsideShelf(const glm::vec2& point) const;

    PIM_REFLECTABLE(RobotPartsMenu);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ReloadRoutine();
    void UpdateVisibility();
    float ViewportHeight() const;

    bool inputEnabled = false;
    std::vector<engine::Ref<RobotPartsShelf>> shelves;
    std::string focus;
    engine::RoutineHandle reload;
    bool reloading = false;
    bool finishNow = false;
    // The engine's wall clock, so that a run with a made-up clock (headless, tests) builds the
    // same shelves in the same frames every time.
    engine::Stopwatch stopwatch{
        [] { return engine::Engine::Current().Time().RealTimeSinceStartup(); }};
};

}  // namespace Pim

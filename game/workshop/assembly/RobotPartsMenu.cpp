/*
 * Fills a scroll list with one shelf per part name and keeps only the shelves inside the viewport
 * visible. Building runs as a routine spread over frames, and its progress lives in a few flags
 * that restarting and hurrying act on. Highlights are kept in one list shared by all menus and
 * read while shelves are being built, so a change to them shows only after a reload. Visibility is
 * worked out every frame from the content's scroll offset, and once more as soon as a build ends.
 */
#include "game/workshop/assembly/RobotPartsMenu.h"

#include <algorithm>
#include <array>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/NumericExtensions.h"
#include "game/workshop/assembly/RobotPartsShelf.h"

namespace Pim {

namespace {

// A function-local static is created on first use, so the list does not depend on the
// initialisation order of other globals.
std::vector<std::string>& HighlightList() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

PIM_REFLECT(RobotPartsMenu, "Pim.RobotPartsMenu",
            .Base<Utils::CustomComponent>()
                .Field("RobotParts", &RobotPartsMenu::RobotParts)
                .Field("SpacerPrefab", &RobotPartsMenu::SpacerPrefab)
                .Field("ShelfPrefab", &RobotPartsMenu::ShelfPrefab)
                .Field("Scroll", &RobotPartsMenu::Scroll)
                .Method("SetInputEnabled", &RobotPartsMenu::SetInputEnabled)
                .Method("Reload", &RobotPartsMenu::Reload)
                .Method("FinishReloading", &RobotPartsMenu::FinishReloading)
                .Method("HighlightPart", &RobotPartsMenu::HighlightPart)
                .Method("ClearHighlight", &RobotPartsMenu::ClearHighlight));

void RobotPartsMenu::Start() {
    Reload();
    // The list starts locked against scrolling until something calls SetInputEnabled(true).
    SetInputEnabled(false);
}

void RobotPartsMenu::Update() {
    UpdateVisibility();
}

void RobotPartsMenu::SetInputEnabled(bool enabled) {
    inputEnabled = enabled;
    if (engine::ui::ScrollView* scroll = Scroll.Get()) {
        scroll->Vertical = enabled;
    }
}

void RobotPartsMenu::Reload() {
    // A build under way is dropped, or two routines would add shelves to the same content. A
    // stopped run never reaches its own clean-up, so `finishNow` is reset here.
    if (reloading) {
        StopRoutine(reload);
    }
    finishNow = false;
    reload = StartRoutine(ReloadRoutine());
}

void RobotPartsMenu::FinishReloading() {
    // Only raises a flag: the routine sees it before its next shelf and then builds the rest
    // without further waits.
    if (reloading) {
        finishNow = true;
    }
}

RobotPartsShelf* RobotPartsMenu::ShelfOf(const std::string& partTemplate) const {
    for (const engine::Ref<RobotPartsShelf>& shelf : shelves) {
        if (RobotPartsShelf* live = shelf.Get();
            live != nullptr && live->PartTemplate() == partTemplate) {
            return live;
        }
    }
    return nullptr;
}

void RobotPartsMenu::HighlightPart(const std::string& identifier) {
    // `focus` belongs to this menu and picks the shelf to centre, while the list is shared.
    // Duplicates are kept, and RemoveHighlight erases one entry at a time, so a name added twice
    // has to be removed twice.
    focus = identifier;
    HighlightList().push_back(identifier);
}

void RobotPartsMenu::RemoveHighlight(const std::string& identifier) {
    std::vector<std::string>& list = HighlightList();
    if (auto found = std::find(list.begin(), list.end(), identifier); found != list.end()) {
        list.erase(found);
    }
}

void RobotPartsMenu::RemoveAllHighlights() {
    HighlightList().clear();
}

std::span<const std::string> RobotPartsMenu::Highlights() {
    // The span looks straight into the shared list; adding or removing a highlight can invalidate
    // it.
    return HighlightList();
}

// Prefers the scroll view's viewport, falls back on the scroll view's own rectangle, and gives 0
// when neither exists.
float RobotPartsMenu::ViewportHeight() const {
    const engine::ui::ScrollView* scroll = Scroll.Get();
    if (scroll == nullptr) {
        return 0.0F;
    }
    if (const engine::ui::RectTransform* viewport = scroll->Viewport.Get()) {
        return viewport->Size().y;
    }
    if (const auto* own = scroll->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        return own->Size().y;
    }
    return 0.0F;
}

void RobotPartsMenu::CenterHighlight(RobotPartsShelf& shelf) {
    engine::ui::ScrollView* scroll = Scroll.Get();
    engine::ui::RectTransform* content = scroll != nullptr ? scroll->Content.Get() : nullptr;
    const auto* rect = shelf.GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (content == nullptr || rect == nullptr) {
        return;
    }
    // For a shelf at anchored y -600 in a viewport 400 high this gives -(-600 + 200) = 400: the
    // list then shows 400 to 800, with 600 in the middle.
    content->AnchoredPosition.y = -(rect->AnchoredPosition.y + ViewportHeight() * 0.5F);
}

RobotPartsShelf* RobotPartsMenu::ScreenPointInsideShelf(const glm::vec2& point) const {
    const engine::render::Camera* camera = engine::render::Camera::Main();
    if (camera == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<RobotPartsShelf>& shelf : shelves) {
        RobotPartsShelf* live = shelf.Get();
        auto* rect = live != nullptr
                         ? live->GetGameObject().GetComponent<engine::ui::RectTransform>()
                         : nullptr;
        if (rect == nullptr) {
            continue;
        }
        // All four corners are projected and tested as a polygon, because a shelf seen at an angle
        // is not an upright rectangle on screen. The first shelf that contains the point wins.
        std::array<glm::vec2, 4> corners{};
        const std::array<glm::vec3, 4> world = rect->GetWorldCorners();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            corners[i] = glm::vec2(camera->WorldToScreenPoint(world[i]));
        }
        if (Utils::NumericExtensions::InsideConvexPolygon(point, corners)) {
            return live;
        }
    }
    return nullptr;
}

// Builds the shelves a few at a time: before each one, a frame that has already spent more than
// its budget waits for the next, unless FinishReloading asked for everything now.
engine::Routine RobotPartsMenu::ReloadRoutine() {
    stopwatch.Restart();
    reloading = true;
    shelves.clear();
    engine::ui::ScrollView* scroll = Scroll.Get();
    engine::ui::RectTransform* content = scroll != nullptr ? scroll->Content.Get() : nullptr;
    if (content == nullptr) {
        Warning("No scroll content to put the shelves into");
    } else {
        engine::Transform& holder = content->GetTransform();
        // Counting down keeps the index valid whether or not Destroy takes the child out of its
        // parent at once. Switching the child off first hides it either way.
        for (std::size_t i = holder.ChildCount(); i > 0; --i) {
            engine::GameObject& child = holder.GetChild(i - 1).GetGameObject();
            child.SetActive(false);
            engine::Destroy(child);
        }
    }
    engine::Ref<RobotPartsShelf> centre;
    // Iterates over a copy because the routine can pause inside the loop, and a change to
    // RobotParts meanwhile would invalidate the iteration.
    for (const std::string& part : std::vector<std::string>(RobotParts)) {
        if (!finishNow && stopwatch.ElapsedMilliseconds() > FRAME_BUDGET_MILLISECONDS) {
            co_await engine::NextFrame{};
            stopwatch.Restart();
        }
        // The scroll view or its content may have been destroyed during the wait, so both are
        // looked up again; without them the build stops.
        content = scroll != nullptr && Scroll.Get() != nullptr ? scroll->Content.Get() : nullptr;
        if (content == nullptr) {
            break;
        }
        engine::GameObject* copy =
            engine::InstantiateTemplate(ShelfPrefab, content->GetTransform());
        auto* shelf = copy != nullptr ? copy->GetComponent<RobotPartsShelf>() : nullptr;
        if (shelf == nullptr) {
            Error("The shelf template '" + ShelfPrefab + "' makes no shelf");
            if (copy != nullptr) {
                copy->SetActive(false);
                engine::Destroy(*copy);
            }
            // The same template serves every part, so going on would only repeat the error.
            break;
        }
        shelves.emplace_back(*shelf);
        shelf->SpawnPart(part);
        if (!focus.empty() && part == focus) {
            centre = engine::Ref<RobotPartsShelf>(*shelf);
        }
        const std::vector<std::string>& list = HighlightList();
        if (std::find(list.begin(), list.end(), part) != list.end()) {
            shelf->Highlight();
        }
    }
    // The spacer is added after the shelves so that it ends the list. The layout is then rebuilt
    // at once, because UpdateVisibility below needs the final positions.
    if (content != nullptr) {
        if (!SpacerPrefab.empty()) {
            engine::InstantiateTemplate(SpacerPrefab, content->GetTransform());
        }
        engine::ui::RebuildLayoutImmediate(*content);
    }
    UpdateVisibility();
    if (centre) {
        // Centring waits some frames, and the shelf may be gone by then, so a checked reference is
        // captured.
        CallAfterFrames(CENTER_DELAY_FRAMES, [this, centre] {
            if (RobotPartsShelf* live = centre.Get()) {
                CenterHighlight(*live);
            }
        });
    }
    stopwatch.Reset();
    finishNow = false;
    reloading = false;
    reload = {};
}

// A shelf shows while its middle, measured down from the top of the content, lies within the
// visible part of the list: nothing clips the parts, so a shelf shown above or below the list
// would put its part over the room. How far the list is scrolled is the content's anchored y,
// which is 0 at rest whatever the pivots of the viewport and content.
void RobotPartsMenu::UpdateVisibility() {
    const engine::ui::ScrollView* scroll = Scroll.Get();
    const engine::ui::RectTransform* content = scroll != nullptr ? scroll->Content.Get() : nullptr;
    if (content == nullptr) {
        return;
    }
    // Taken once for all shelves; a height of 0 leaves visible only a shelf whose middle is
    // exactly at the scroll offset.
    const float height = ViewportHeight();
    const float scrolled = content->AnchoredPosition.y;
    for (const engine::Ref<RobotPartsShelf>& shelf : shelves) {
        RobotPartsShelf* live = shelf.Get();
        if (live == nullptr) {
            continue;
        }
        const auto* rect = live->GetGameObject().GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const engine::ui::UiRect area = rect->Rect();
        // With a centred pivot, Min.y -50, height 100 and local y -250 give -50 + 250 + 50 = 250.
        // Scrolled by 100 in a viewport 400 high, the range is 100 to 500, so that shelf shows.
        const float middle =
            area.Min.y - live->GetTransform().LocalPosition().y + area.Size.y * 0.5F;
        live->SetVisible(middle >= scrolled && middle <= scrolled + height);
    }
}

}  // namespace Pim

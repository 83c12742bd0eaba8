#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerRaycaster.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine::ui {

class Button;
class Canvas;
class InputField;

// The keys the interface answers, as the input bridge hands them over.
enum class UiKey { Left, Right, Up, Down, Tab, Return, Space, Escape, Backspace, Delete };

// One reading of one pointer, as the input service hands it over each frame. A pointer that is
// not in a frame's samples keeps its state (held where it was, or hovering).
struct PointerSample {
    int PointerId = 0;
    // Screen pixels, origin lower-left, y up.
    glm::vec2 Position{0.0F};
    // It went down since the last sample.
    bool Pressed = false;
    // It went up since the last sample (with Pressed: a tap inside one frame).
    bool Released = false;
};

// Turns pointer samples into pointer events on the user interface (PointerHandlers.h): the
// topmost raycast target under the pointer is hit (later canvases by SortOrder, then later in
// draw order: children over parents, later siblings over earlier ones; a scroll view's viewport
// clips), and each event goes to the nearest receiver above it. World-space canvases lie under
// the screen's, the nearest first, and are hit where the pointer's ray through their camera meets
// their plane; a canvas with HitTesting off is never hit. Where no screen canvas graphic is under
// the pointer, the pointer raycasters (PointerRaycaster.h: the 3D objects cameras show) are
// asked, and the object they hit is treated the same way, unless a world-space canvas's graphic
// is nearer along the ray. Per sample, in this order:
// exit/enter as the hovered object changes; down (a press); begin drag, drag (movement);
// up, click (a release that is no drag), end drag, and exit from everything entered (a lifted
// finger is over nothing).
//
// It also keeps the focused input field, which gets the typed text (InsertText, Backspace,
// Submit): a press on an input field focuses it, a press anywhere else takes the focus away.
//
// The keyboard (KeyDown, KeyUp) moves a selection between the buttons and input fields a finger
// could press now: interactable, active, and the topmost target at their rectangle's centre (so
// a panel's shade hides what lies under it; a scroll view's clip does not, and selecting an entry
// scrolls it into view). Tab and Shift+Tab step through them in draw order, the arrows go to the
// nearest one in their direction; the first key picks the first (Shift+Tab the last). Selecting
// an input field focuses it, selecting a button takes the focus from the field. While a field is
// focused, Left and Right move its caret, Return submits it, Backspace and Delete edit it, and
// Space is typed text. Otherwise Return or Space held on a selected button shows it pressed and
// presses it on the release. Escape cancels (ICancelHandler). A pointer press drops the
// selection, so the focus ring shows only for the keyboard; each canvas draws the ring around
// the selection it holds, FocusRingWidth canvas units wide in FocusRingColor, over its other
// graphics.
//
// A scene-wide singleton: the first live instance is kept, later ones destroy their objects. The
// kept one is current (Current()) from its Awake until it is destroyed; code that runs in scenes
// without one asks HasCurrent() first (a component cannot stand in for a missing one). Samples
// come either at once (Process) or queued for its Update (Enqueue).
class EventSystem : public Component, public ServiceSlot<EventSystem> {
public:
    PIM_REFLECTABLE(EventSystem);
    static constexpr std::string_view SERVICE_NAME = "UI event system";

    // How far, in screen pixels, a pointer must move from where it went down to make a drag.
    float DragThresholdPixels = 10.0F;
    Color FocusRingColor{0.11F, 0.36F, 0.95F, 1.0F};
    float FocusRingWidth = 6.0F;
    // Whether the arrows move the selection. A level drives its robot with them, and a selection
    // picked up on the way would put a focus ring on the home button and let Return leave the
    // level; it turns them off and keeps Tab.
    bool ArrowKeysSelect = true;

    // Handles the samples in order, now.
    void Process(std::span<const PointerSample> samples);
    void Process(const PointerSample& sample) {
        Process(std::span<const PointerSample>(&sample, 1));
    }
    // Keeps the sample for the next Update.
    void Enqueue(const PointerSample& sample) { queued.push_back(sample); }

    // The pointer is known and its last position is over a raycast target of an active canvas (a
    // 3D object under it does not count).
    bool IsPointerOverUI(int pointerId) const;
    bool IsPointerDown(int pointerId) const;

    // The topmost raycast target's object at a screen point, or null.
    GameObject* Raycast(const glm::vec2& screenPoint);
    // What the pointer raycasters find at a screen point (the canvases are not asked), or nothing.
    std::optional<PointerHit> RaycastWorld(const glm::vec2& screenPoint);
    // Every raycast target's object there, topmost first.
    std::vector<GameObject*> RaycastAll(const glm::vec2& screenPoint);

    // The focused input field, or null.
    InputField* FocusedInputField() const;
    void Focus(InputField* field);
    // Text typed on the keyboard (UTF-8), a backspace, and the enter key: to the focused field.
    void InsertText(const std::string& utf8);
    void Backspace();
    void Submit();

    // ---- Keyboard ----
    void KeyDown(UiKey key, bool shift = false);
    void KeyUp(UiKey key);
    // Escape: the focused field's OnCancel, then the nearest cancel receiver (ICancelHandler).
    void Cancel();
    // The keyboard's selection, or null (also while it cannot be pressed).
    GameObject* Selected();
    void Select(GameObject* object);
    // What the keyboard can select now, in draw order.
    std::vector<GameObject*> Selectables();
    // The focus ring of the selection, when it is in `canvas` (Canvas::CollectDrawCommands).
    void AppendFocusRing(const Canvas& canvas, std::vector<UiDrawCommand>& out);

protected:
    void Awake() override;
    void Update() override;

private:
    struct PointerState {
        bool Down = false;
        bool IsDrag = false;
        bool DragStarted = false;
        glm::vec2 Position{0.0F};
        glm::vec2 PressPosition{0.0F};
        Ref<GameObject> Hovered;
        bool HoveredOnCanvas = false;          // else a pointer raycaster found it
        PointerHit WorldHit;                   // where it did
        std::vector<Ref<GameObject>> Entered;  // the hovered object and its ancestors
        Ref<GameObject> PressTarget;           // took the down (and gets the up)
        Ref<GameObject> ClickTarget;           // the click receiver found at the down
        Ref<GameObject> DragTarget;            // the drag receiver found at the down
    };

    void Handle(const PointerSample& sample);
    void UpdateHover(PointerState& state, GameObject* hit, const PointerEventData& event);
    void ExitAll(PointerState& state, const PointerEventData& event);
    PointerEventData MakeEvent(int pointerId, const PointerState& state) const;
    std::vector<GameObject*> Hits(const glm::vec2& screenPoint, bool clipped);
    // When `hit` lies on a world-space canvas: how far along the pointer's ray its plane is
    // (world units from the camera's near plane, as a pointer raycaster measures), else nothing.
    static std::optional<float> WorldCanvasDistance(const GameObject& hit,
                                                    const glm::vec2& screenPoint);
    bool CanSelect(GameObject& object);
    void Navigate(UiKey key, bool shift);
    void ReleaseKeyPress(bool press);

    std::map<int, PointerState> pointers;
    std::vector<PointerSample> queued;
    Ref<InputField> focused;
    Ref<GameObject> selected;
    Ref<Button> keyPressed;
    Ref<GameObject> lastPressed;
    // Set for the kept instance.
    std::optional<ServiceInstall<ServiceSlot<EventSystem>>> installed;
};

}  // namespace engine::ui

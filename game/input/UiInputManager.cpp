/*
 * Routes interface presses to one pointer control unless a 3D object lies under the pointer.
 * OnEnable looks up the control, the canvas and the raycaster, and the event handlers only read
 * what it stored, so a control or main camera that appears later goes unnoticed until the next
 * enable. Events come in directly or through PointerEventForwarder, which calls the same two
 * handlers.
 */
#include "game/input/UiInputManager.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace Pim {

engine::Ref<UiInputManager> UiInputManager::instance;

PIM_REFLECT(UiInputManager, "Pim.InputManager", .Base<Utils::CustomComponent>());
PIM_REFLECT(PointerEventForwarder, "Pim.PointerEventForwarder",
            .Field("ForwardTo", &PointerEventForwarder::ForwardTo));

UiInputManager* UiInputManager::Instance() {
    return instance.Get();
}

void UiInputManager::Awake() {
    instance = this;
}

void UiInputManager::OnDestroy() {
    // A newer manager may have taken the slot by now; clearing it regardless would drop that one.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

void UiInputManager::OnEnable() {
    // Cleared first, so that a control removed since the last enable isn't kept when the search
    // finds nothing.
    joystickController.Reset();
    for (engine::ui::IPointerDownHandler* handler :
         GetGameObject().GetComponents<engine::ui::IPointerDownHandler>()) {
        auto* component = dynamic_cast<engine::Component*>(handler);
        // This manager handles downs and ups too, so without the check against this it could
        // choose itself, and OnPointerDown would call itself without end.
        if (component != nullptr && component != this &&
            dynamic_cast<engine::ui::IPointerUpHandler*>(handler) != nullptr) {
            joystickController = component;
            break;
        }
    }
    canvas = GetGameObject().GetComponentInChildren<engine::ui::Canvas>();
    engine::render::Camera* camera = engine::render::Camera::Main();
    if (engine::ui::Canvas* layer = canvas.Get(); layer != nullptr && camera != nullptr) {
        layer->WorldCamera = &camera->GetGameObject();
    }
    uiRaycaster3D =
        camera != nullptr ? camera->GetComponent<engine::ui::PointerRaycaster>() : nullptr;
}

void UiInputManager::OnPointerDown(const engine::ui::PointerEventData& event) {
    if (engine::ui::PointerRaycaster* raycaster = uiRaycaster3D.Get();
        raycaster != nullptr && raycaster->RaycastPointer(event.Position).has_value()) {
        return;
    }
    // The reference holds a plain component, so the handler interface is recovered by a cast; a
    // null pointer casts to null, which also covers having no control.
    if (auto* control = dynamic_cast<engine::ui::IPointerDownHandler*>(joystickController.Get())) {
        control->OnPointerDown(event);
    }
}

void UiInputManager::OnPointerUp(const engine::ui::PointerEventData& event) {
    if (auto* control = dynamic_cast<engine::ui::IPointerUpHandler*>(joystickController.Get())) {
        control->OnPointerUp(event);
    }
}

void PointerEventForwarder::OnPointerDown(const engine::ui::PointerEventData& event) {
    if (UiInputManager* target = ForwardTo.Get()) {
        target->OnPointerDown(event);
    }
}

void PointerEventForwarder::OnPointerUp(const engine::ui::PointerEventData& event) {
    if (UiInputManager* target = ForwardTo.Get()) {
        target->OnPointerUp(event);
    }
}

}  // namespace Pim

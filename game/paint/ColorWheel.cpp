/*
 * Turns the scroll position of an invisible list into the wheel's rotation, its sound and the
 * colours of a few reused swatches. BuildEntries lays out one child per colour, and Update reads
 * the scrolled offset back, so child index and colour index must stay equal. Update first passes
 * the pointer's hit to the swatches, then rebuilds a stale layout, turns the model, finds the
 * entry in the middle and hands out colours around it. Both methods divide the same viewport
 * height by SwatchesPerViewport; if their arithmetic drifted apart, the wheel would no longer
 * match the entries.
 */
#include "game/paint/ColorWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/input/PlayerInput.h"
#include "game/paint/PaintSwatch.h"

namespace Pim {

engine::GameObject* ColorWheel::PickSwatch(const engine::Ray& ray) const {
    // A picker that has been set replaces the whole search below, including its checks for
    // hittable and active swatches. It has to apply the mask itself.
    if (pick) {
        return pick(ray, SwatchMask);
    }
    engine::GameObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Ref<PaintSwatch>& handle : Swatches) {
        const PaintSwatch* swatch = handle.Get();
        // The handle may be empty, so this test comes before any use of the swatch. Swatches that
        // are switched off are passed over and cannot hide one behind them.
        if (swatch == nullptr || !swatch->Hittable() || !swatch->IsActiveAndEnabled()) {
            continue;
        }
        engine::GameObject& object = swatch->GetGameObject();
        if (!object.InLayerMask(SwatchMask)) {
            continue;
        }
        const auto* mesh = object.GetComponent<engine::render::MeshRenderer>();
        if (mesh == nullptr) {
            continue;
        }
        const std::optional<float> distance = mesh->WorldBounds().IntersectRay(ray);
        // The strict comparison keeps the earlier swatch of the list when two are equally far. A
        // ray that misses the bounds gives no distance and changes nothing.
        if (distance && *distance < nearestDistance) {
            nearestDistance = *distance;
            nearest = &object;
        }
    }
    return nearest;
}

void ColorWheel::SetInputEnabled(bool enabled) {
    inputEnabled = enabled;
    if (engine::ui::ScrollView* view = WheelScrollRect.Get()) {
        view->Vertical = enabled;
    }
}

void ColorWheel::OnEnable() {
    BuildEntries();
}

void ColorWheel::Start() {
    if (const engine::Transform* wheel = WheelModel.Get()) {
        // Update turns the wheel from this rotation on every frame instead of adding to the
        // current one, so rounding errors do not build up.
        startRotation = wheel->LocalRotation();
    }
    // The flag is already false by default, but the scroll view's own setting may not be, and this
    // call brings both into line. It also undoes an enabling call made before Start.
    SetInputEnabled(false);
}

float ColorWheel::ViewportHeight() const {
    engine::ui::ScrollView* view = WheelScrollRect.Get();
    if (view == nullptr) {
        return 0.0F;
    }
    // Without a viewport assigned, the scroll view's own rectangle counts as the visible area. If
    // that is missing too the height is 0, which Update takes as not ready.
    if (const engine::ui::RectTransform* viewport = view->Viewport.Get()) {
        return viewport->Size().y;
    }
    const auto* own = view->GetComponent<engine::ui::RectTransform>();
    return own == nullptr ? 0.0F : own->Size().y;
}

void ColorWheel::BuildEntries() {
    engine::ui::ScrollView* view = WheelScrollRect.Get();
    engine::ui::RectTransform* content = view == nullptr ? nullptr : view->Content.Get();
    if (content == nullptr || SwatchesPerViewport <= 0) {
        Warning("The wheel needs a scroll view with content and at least one swatch per viewport");
        return;
    }
    engine::Transform& holder = content->GetTransform();
    // Going from the last child to the first keeps the remaining indexes valid while children
    // disappear. The removal must be immediate: leftovers would push the new entries away from
    // index 0, and Update would then pick wrong colours.
    for (std::size_t i = holder.ChildCount(); i-- > 0;) {
        engine::DestroyImmediate(holder.GetChild(i).GetGameObject());
    }
    const float viewportHeight = ViewportHeight();
    builtForHeight = viewportHeight;
    const float entry = viewportHeight / static_cast<float>(SwatchesPerViewport);
    const float count = static_cast<float>(Colors.size());
    // Half a viewport before the first entry's middle and after the last one's, so each entry
    // can be scrolled to the middle.
    content->SetAnchorsAndPivot(glm::vec2(0.5F, 1.0F));
    content->AnchorMin = {0.0F, 1.0F};
    content->AnchorMax = {1.0F, 1.0F};
    // With a viewport of 600, 3 swatches per viewport and 8 colours, an entry is 200 tall and the
    // content 600 + 7 x 200 = 2000. That leaves 1400 to scroll, exactly seven entries. The max
    // keeps an empty palette at one viewport's height instead of less.
    content->SizeDelta = {0.0F, viewportHeight + std::max(count - 1.0F, 0.0F) * entry};
    for (std::size_t i = 0; i < Colors.size(); ++i) {
        engine::GameObject& item =
            engine::GameObject::Create("Swatch " + std::to_string(i), holder);
        auto& rect = item.AddComponent<engine::ui::RectTransform>();
        rect.AnchorMin = {0.0F, 1.0F};
        rect.AnchorMax = {1.0F, 1.0F};
        rect.Pivot = {0.5F, 0.5F};
        // In the same example entry 2 lies at -300 - 400 = -700. Scrolled by two entries, y is 400
        // and Update's middle is -300 - 400 = -700 as well, so the two meet.
        rect.AnchoredPosition = {0.0F, -viewportHeight / 2.0F - static_cast<float>(i) * entry};
        rect.SizeDelta = {0.0F, entry};
        if (DebugRenderScrollRect) {
            engine::GameObject& panel = engine::GameObject::Create("Panel", item.GetTransform());
            auto& panelRect = panel.AddComponent<engine::ui::RectTransform>();
            panelRect.AnchorMin = {0.0F, 0.0F};
            panelRect.AnchorMax = {1.0F, 1.0F};
            // With the anchors stretched over the entry, a negative size delta makes the panel 10
            // units smaller each way, which leaves a visible gap between neighbouring entries.
            panelRect.SizeDelta = {-10.0F, -10.0F};
            auto& image = panel.AddComponent<engine::ui::Image>();
            image.Tint = engine::Color(1.0F, 1.0F, 1.0F, 0.75F);
            image.RaycastTarget = false;
            engine::GameObject& label = engine::GameObject::Create("Label", item.GetTransform());
            auto& labelRect = label.AddComponent<engine::ui::RectTransform>();
            labelRect.AnchorMin = {0.0F, 0.0F};
            labelRect.AnchorMax = {1.0F, 1.0F};
            labelRect.SizeDelta = {0.0F, 0.0F};
            auto& text = label.AddComponent<engine::ui::Text>();
            text.Value = std::to_string(i);
            text.FontSize = 12;
        }
    }
}

void ColorWheel::Update() {
    engine::GameObject* hit = nullptr;
    bool inputActive = false;
    const glm::vec2 pointer = Inputs::PlayerInput::GetInputPixel();
    // A pointer position that is not finite counts as no touch. It must not reach the camera,
    // where it would make a meaningless ray.
    if (inputEnabled && std::isfinite(pointer.x) && std::isfinite(pointer.y)) {
        inputActive = true;
        if (const engine::render::Camera* camera = engine::render::Camera::Main()) {
            hit = PickSwatch(camera->ScreenPointToRay(pointer));
        }
    }
    // This runs before the early return below, so swatches hear about input even while the wheel
    // has no usable layout. They still carry the Disabled flags of the previous frame here.
    for (const engine::Ref<PaintSwatch>& handle : Swatches) {
        if (PaintSwatch* swatch = handle.Get()) {
            swatch->UpdateSwatch(inputActive, hit);
        }
    }

    engine::ui::ScrollView* view = WheelScrollRect.Get();
    engine::ui::RectTransform* content = view == nullptr ? nullptr : view->Content.Get();
    const float viewportHeight = ViewportHeight();
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    // Past this point the divisions by the entry height are well defined.
    if (content == nullptr || SwatchesPerViewport <= 0 || !(viewportHeight > 0.0F)) {
        return;
    }
    // Exact comparison is enough, because builtForHeight holds an unchanged copy of an earlier
    // result. A build made in OnEnable while the height was still 0 is replaced here once the real
    // height is known.
    if (viewportHeight != builtForHeight) {
        BuildEntries();
    }
    const float y = content->AnchoredPosition.y;
    const float entry = viewportHeight / static_cast<float>(SwatchesPerViewport);
    // With entries 200 tall, y = 300 is one and a half entries and gives 300 x 45 / 200 = 67.5
    // degrees. Eight entries make a full turn.
    const float angle = y * 45.0F / entry;
    if (engine::Transform* wheel = WheelModel.Get()) {
        wheel->SetLocalRotation(startRotation * engine::math::AngleAxis(angle, RotationAxis));
    }

    const float deltaSeconds = static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    // The absolute change makes both directions equally loud. A turn of 5 degrees since the last
    // frame at a ratio of 0.1 aims for 0.5, and volumeVelocity carries the smoothing from one
    // frame to the next. lastAngle must therefore be updated only after this.
    volume = engine::math::SmoothDamp(volume, std::abs(angle - lastAngle) * WheelSpeedToSoundRatio,
                                      volumeVelocity, SoundSmoothTime, deltaSeconds);
    // A sound that has ended is started again at the current volume, even when the wheel rests.
    // While it plays, only the volume of its groups is changed.
    if (!WheelSound.IsPlaying()) {
        WheelSound.Play3D(WheelModel.Get() != nullptr ? *WheelModel.Get() : GetTransform(), volume);
    } else {
        for (Audio::SingleSoundGroup& group : WheelSound.SoundGroups) {
            group.AdjustVolume(volume, false);
        }
    }
    lastAngle = angle;

    const engine::Transform& holder = content->GetTransform();
    const float middle = -viewportHeight / 2.0F - y;
    float closest = std::numeric_limits<float>::infinity();
    centreEntry = 0;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        const auto* rect =
            holder.GetChild(i).GetGameObject().GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const float distance = std::abs(rect->AnchoredPosition.y - middle);
        if (distance < closest) {
            closest = distance;
            centreEntry = static_cast<int>(i);
        }
    }

    for (const engine::Ref<PaintSwatch>& handle : Swatches) {
        if (PaintSwatch* swatch = handle.Get()) {
            // Clearing all of them first means the loop below only has to enable the ones it
            // needs. Swatches outside the window stay active objects and are merely marked.
            swatch->Disabled = true;
        }
    }
    // The modulo below would divide by zero with an empty list.
    if (Swatches.empty()) {
        return;
    }
    const int colors = static_cast<int>(Colors.size());
    // With 3 per viewport and centre entry 5, first is 3 and end is 7, so colours 3 to 6 are
    // shown. At centre entry 0 the range is cut to colours 0 and 1.
    const int first = std::max(0, centreEntry - SwatchesPerViewport + 1);
    const int end = std::min(colors, centreEntry + SwatchesPerViewport - 1);
    for (int j = first; j < end; ++j) {
        // With eight swatches, colour 8 comes back to swatch 0, just as the wheel has made a full
        // turn. The window spans up to 2 x 3 - 2 = 4 colours at the default setting; with fewer
        // swatches than that, a later colour overwrites an earlier one.
        PaintSwatch* swatch = Swatches[static_cast<std::size_t>(j) % Swatches.size()].Get();
        if (swatch == nullptr) {
            continue;
        }
        swatch->Disabled = false;
        swatch->GetGameObject().SetActive(true);
        swatch->SetColor(Colors[static_cast<std::size_t>(j)]);
    }
}

// Lists the designer-set fields; the running state, such as the angle and the centre entry, is
// left out.
void ColorWheel::Reflect(engine::TypeBuilder<ColorWheel>& type) {
    type.Name("Pim.ColorWheel")
        .Base<Utils::CustomComponent>()
        .Field("DebugRenderScrollRect", &ColorWheel::DebugRenderScrollRect)
        .Field("WheelModel", &ColorWheel::WheelModel)
        .Field("WheelScrollRect", &ColorWheel::WheelScrollRect)
        .Field("SwatchesPerViewport", &ColorWheel::SwatchesPerViewport)
        .Field("RotationAxis", &ColorWheel::RotationAxis)
        .Field("Swatches", &ColorWheel::Swatches)
        .Field("Colors", &ColorWheel::Colors)
        .Field("WheelSound", &ColorWheel::WheelSound)
        .Field("WheelSpeedToSoundRatio", &ColorWheel::WheelSpeedToSoundRatio)
        .Field("SoundSmoothTime", &ColorWheel::SoundSmoothTime)
        .Tooltip("seconds")
        .Field("SwatchMask", &ColorWheel::SwatchMask)
        .Method("SetInputEnabled", &ColorWheel::SetInputEnabled);
}

}  // namespace Pim

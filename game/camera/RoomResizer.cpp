/*
 * Connects sliders to room dimensions and main camera settings, treating each adjustable quantity
 * through the same three steps. ControlOf gives its slider, text and limits, Current reads its
 * value from the scene, and Apply writes one back. OnEnable sets each slider from the scene and
 * then subscribes to it; from there a slider change runs through the listener into Apply and the
 * text. OnDisable ends the subscriptions, using the handles and tokens OnEnable stored.
 */
#include "game/camera/RoomResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/math/Interpolation.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/framework/LogValue.h"

namespace Pim::UI {
namespace {

// Indexed by the numeric value of Quantity, so the order here must follow the enum's.
constexpr std::array<const char*, 5> QUANTITY_NAMES = {"width", "depth", "height", "camera depth",
                                                       "camera field of view"};

}  // namespace

// Collects the pointers and limits anew at each call, so the result is meant for immediate use and
// not for keeping.
RoomResizer::Control RoomResizer::ControlOf(const Quantity quantity) const {
    switch (quantity) {
        case Quantity::Width:
            return {WidthSlider.Get(), WidthIndicatorText.Get(), MinWallX, MaxWallX};
        case Quantity::Depth:
            return {DepthSlider.Get(), DepthIndicatorText.Get(), MinDepth, MaxDepth};
        case Quantity::Height:
            return {HeightSlider.Get(), HeightIndicatorText.Get(), MinHeight, MaxHeight};
        case Quantity::CameraDepth:
            return {CameraDepthSlider.Get(), CameraDepthIndicatorText.Get(), MinCameraDepth,
                    MaxCameraDepth};
        case Quantity::CameraFieldOfView:
            return {CameraFOVSlider.Get(), CameraFOVIndicatorText.Get(), MinCameraFOV,
                    MaxCameraFOV};
    }
    // The cases above all return; this null slider would make OnEnable skip any other value.
    return {nullptr, nullptr, 0.0F, 0.0F};
}

// An empty result means the object to measure is absent, and OnEnable then leaves that slider
// unconnected.
std::optional<float> RoomResizer::Current(const Quantity quantity) const {
    switch (quantity) {
        case Quantity::Width:
            // Both walls must exist, though only the right one is read: Apply places the left at
            // the mirrored x. The value is therefore each wall's distance from the local origin,
            // half the gap between them.
            if (WallLeft && WallRight) {
                return WallRight->LocalPosition().x;
            }
            return std::nullopt;
        case Quantity::Depth:
            return BackWall ? std::optional(BackWall->LocalPosition().z) : std::nullopt;
        case Quantity::Height:
            return Roof ? std::optional(Roof->LocalPosition().y) : std::nullopt;
        case Quantity::CameraDepth: {
            // The main camera is asked for at each call, here and in Apply, so a change goes to
            // whichever camera is main at that moment.
            const engine::render::Camera* camera = engine::render::Camera::Main();
            return camera != nullptr ? std::optional(camera->GetTransform().LocalPosition().z)
                                     : std::nullopt;
        }
        case Quantity::CameraFieldOfView: {
            const engine::render::Camera* camera = engine::render::Camera::Main();
            return camera != nullptr ? std::optional(camera->FieldOfView) : std::nullopt;
        }
    }
    return std::nullopt;
}

void RoomResizer::Apply(const Quantity quantity, const float value) {
    // Replaces one local coordinate (0 is x, 1 is y, 2 is z) and keeps the other two. The null
    // check covers an object that went away after its slider was connected.
    const auto setLocal = [](engine::Transform* transform, int axis, float coordinate) {
        if (transform != nullptr) {
            glm::vec3 position = transform->LocalPosition();
            position[axis] = coordinate;
            transform->SetLocalPosition(position);
        }
    };
    switch (quantity) {
        case Quantity::Width:
            // A value of 3 puts the walls at x = -3 and x = 3.
            setLocal(WallLeft.Get(), 0, -value);
            setLocal(WallRight.Get(), 0, value);
            break;
        case Quantity::Depth:
            setLocal(BackWall.Get(), 2, value);
            break;
        case Quantity::Height:
            setLocal(Roof.Get(), 1, value);
            break;
        case Quantity::CameraDepth:
            if (engine::render::Camera* camera = engine::render::Camera::Main()) {
                setLocal(&camera->GetTransform(), 2, value);
            }
            break;
        case Quantity::CameraFieldOfView:
            if (engine::render::Camera* camera = engine::render::Camera::Main()) {
                camera->FieldOfView = value;
            }
            break;
    }
}

void RoomResizer::OnEnable() {
    for (std::size_t index = 0; index < QUANTITIES; ++index) {
        const auto quantity = static_cast<Quantity>(index);
        const Control control = ControlOf(quantity);
        if (control.Slider == nullptr) {
            continue;
        }
        const std::optional<float> current = Current(quantity);
        if (!current.has_value()) {
            engine::Log::Warning("[" + std::string(ObjectName()) +
                                     ":Pim.UI.RoomResizer] Nothing to change the " +
                                     QUANTITY_NAMES[index] + " of; its slider is left alone",
                                 &GetGameObject());
            continue;
        }
        // Every slider runs from 0 to 1 whatever its quantity; the limits come in only through the
        // conversions below.
        control.Slider->MinValue = 0.0F;
        control.Slider->MaxValue = 1.0F;
        const float span = control.Max - control.Min;
        // The inverse of the listener's interpolation: with limits 2 and 6 a current value of 3
        // gives 0.25, and 0.25 leads back to 3. Equal limits would divide by zero, so they give 0.
        // This runs before the listener is added, so setting the starting value cannot reach Apply
        // through it.
        control.Slider->SetValue(span != 0.0F ? (*current - control.Min) / span : 0.0F);
        if (control.Text != nullptr) {
            // Shows the measured value rather than one worked back from the slider, so a value
            // outside the limits appears as it is.
            control.Text->SetText(Utils::FormatNumber(*current));
        }
        // Remembers the slider actually subscribed to, so OnDisable finds it even if the slider
        // field has been changed since.
        listened[index] = control.Slider;
        // The listener captures this object, so it has to be removed before the object goes away;
        // OnDisable does that with the token.
        tokens[index] = control.Slider->OnValueChanged.AddListener([this, quantity](float v) {
            // Fetched again at each change, so edited limits and a replaced text take effect
            // without enabling again.
            const Control changed = ControlOf(quantity);
            const float value = engine::math::LerpUnclamped(changed.Min, changed.Max, v);
            Apply(quantity, value);
            if (changed.Text != nullptr) {
                changed.Text->SetText(Utils::FormatNumber(value));
            }
        });
    }
}

void RoomResizer::OnDisable() {
    for (std::size_t index = 0; index < QUANTITIES; ++index) {
        // A slider that is already gone reads null here and needs no removal.
        if (engine::ui::Slider* slider = listened[index].Get()) {
            slider->OnValueChanged.RemoveListener(tokens[index]);
        }
        // Emptied so that a quantity skipped at the next enable does not have its old token
        // removed a second time.
        listened[index].Reset();
    }
}

void RoomResizer::Reflect(engine::TypeBuilder<RoomResizer>& type) {
    type.Name("Pim.UI.RoomResizer")
        .Field("WallLeft", &RoomResizer::WallLeft)
        .Field("WallRight", &RoomResizer::WallRight)
        .Field("BackWall", &RoomResizer::BackWall)
        .Field("Roof", &RoomResizer::Roof)
        .Field("WidthSlider", &RoomResizer::WidthSlider)
        .Field("WidthIndicatorText", &RoomResizer::WidthIndicatorText)
        .Field("DepthSlider", &RoomResizer::DepthSlider)
        .Field("DepthIndicatorText", &RoomResizer::DepthIndicatorText)
        .Field("HeightSlider", &RoomResizer::HeightSlider)
        .Field("HeightIndicatorText", &RoomResizer::HeightIndicatorText)
        .Field("CameraDepthSlider", &RoomResizer::CameraDepthSlider)
        .Field("CameraDepthIndicatorText", &RoomResizer::CameraDepthIndicatorText)
        .Field("CameraFOVSlider", &RoomResizer::CameraFOVSlider)
        .Field("CameraFOVIndicatorText", &RoomResizer::CameraFOVIndicatorText)
        .Field("MinWallX", &RoomResizer::MinWallX)
        .Field("MaxWallX", &RoomResizer::MaxWallX)
        .Field("MinDepth", &RoomResizer::MinDepth)
        .Field("MaxDepth", &RoomResizer::MaxDepth)
        .Field("MinHeight", &RoomResizer::MinHeight)
        .Field("MaxHeight", &RoomResizer::MaxHeight)
        .Field("MinCameraDepth", &RoomResizer::MinCameraDepth)
        .Field("MaxCameraDepth", &RoomResizer::MaxCameraDepth)
        .Field("MinCameraFOV", &RoomResizer::MinCameraFOV)
        .Tooltip("degrees")
        .Field("MaxCameraFOV", &RoomResizer::MaxCameraFOV)
        .Tooltip("degrees");
}

}  // namespace Pim::UI

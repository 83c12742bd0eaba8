#pragma once

// RoomResizer: a tuning panel for a test room and its camera. Five sliders, each with a text
// beside it, change the room's width (WallLeft at −w and WallRight at w along local x), depth
// (BackWall's local z), height (Roof's local y), and the main camera's local z and field of
// view.
//
// When enabled, each slider gets the range 0..1 and the value at the current quantity
// ((current − min) ÷ (max − min)), its text shows the current quantity, and the slider's changes
// are listened to: a value v applies lerp(min, max, v) and shows it. The listeners go when the
// panel is disabled, so enabling it again never stacks a second one. A slider whose room piece
// or camera is missing is left alone, reported once per enabling; a text may be left out.

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::UI {

class RoomResizer : public engine::Component {
public:
    engine::Ref<engine::Transform> WallLeft;
    engine::Ref<engine::Transform> WallRight;
    engine::Ref<engine::Transform> BackWall;
    engine::Ref<engine::Transform> Roof;

    engine::Ref<engine::ui::Slider> WidthSlider;
    engine::Ref<engine::ui::Text> WidthIndicatorText;
    engine::Ref<engine::ui::Slider> DepthSlider;
    engine::Ref<engine::ui::Text> DepthIndicatorText;
    engine::Ref<engine::ui::Slider> HeightSlider;
    engine::Ref<engine::ui::Text> HeightIndicatorText;
    engine::Ref<engine::ui::Slider> CameraDepthSlider;
    engine::Ref<engine::ui::Text> CameraDepthIndicatorText;
    engine::Ref<engine::ui::Slider> CameraFOVSlider;
    engine::Ref<engine::ui::Text> CameraFOVIndicatorText;

    float MinWallX = 8.0F;
    float MaxWallX = 15.0F;
    float MinDepth = 0.0F;
    float MaxDepth = 10.0F;
    float MinHeight = 1.5F;
    float MaxHeight = 10.0F;
    float MinCameraDepth = -15.0F;
    float MaxCameraDepth = -7.0F;
    // Degrees.
    float MinCameraFOV = 1.0F;
    float MaxCameraFOV = 179.0F;

    static void Reflect(engine::TypeBuilder<RoomResizer>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Quantity { Width, Depth, Height, CameraDepth, CameraFieldOfView };
    static constexpr std::size_t QUANTITIES = 5;

    struct Control {
        engine::ui::Slider* Slider;
        engine::ui::Text* Text;
        float Min;
        float Max;
    };
    Control ControlOf(Quantity quantity) const;
    // The quantity now, or nothing when what it lives on is missing.
    std::optional<float> Current(Quantity quantity) const;
    void Apply(Quantity quantity, float value);

    std::array<engine::ListenerToken, QUANTITIES> tokens{};
    std::array<engine::Ref<engine::ui::Slider>, QUANTITIES> listened{};
};

}  // namespace Pim::UI

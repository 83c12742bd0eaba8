#pragma once

// ColorWheel: the workshop's paint wheel. A 3D wheel model with a few physical swatches is
// turned by an invisible vertical scroll list that holds one entry per colour of the palette;
// the swatches nearest the wheel's front show the colours of the entries around the scroll
// position.
//
// Building (when the wheel is enabled, and again when the viewport's height changes, as when the
// screen turns): the scroll content is emptied and gets one entry per
// colour, "Swatch <i>" as its i-th child, (viewport height / SwatchesPerViewport) tall; the
// content is laid out so that scrolled to its top the first entry sits in the middle of the
// viewport, and scrolled by k entries the k-th does. DebugRenderScrollRect shows the entries (a
// translucent panel and the entry's number).
//
// Each frame, with y the content's anchored y, H the viewport's height and e = H /
// SwatchesPerViewport:
//   1. with input enabled and a finger down, the ray from the main camera through it picks the
//      object it hits first among the swatches on SwatchMask's layers (PickSwatch);
//   2. every swatch gets UpdateSwatch(input active, hit);
//   3. the wheel model turns y x 45 / e degrees about RotationAxis from its first rotation (one
//      entry of scrolling is 45 degrees);
//   4. WheelSound plays at the wheel at a volume smoothed (SoundSmoothTime) towards the frame's
//      turn in degrees times WheelSpeedToSoundRatio;
//   5. the centre entry c is the one whose anchored y is closest to -H/2 - y (the first on ties);
//   6. every swatch is marked disabled, then for j from max(0, c - SwatchesPerViewport + 1) to
//      min(colours, c + SwatchesPerViewport - 1), exclusive, swatch j modulo the swatch count is
//      enabled, switched on and given colour j.
// Input starts off; SetInputEnabled switches it and the scroll list's vertical scrolling.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Ray.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"
#include "game/paint/IPaintInput.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class ScrollView;
}
}  // namespace engine

namespace Pim {

class PaintSwatch;

class ColorWheel : public Utils::CustomComponent, public IPaintInput {
public:
    // Designer-set.
    bool DebugRenderScrollRect = false;
    engine::Ref<engine::Transform> WheelModel;
    engine::Ref<engine::ui::ScrollView> WheelScrollRect;
    // Entries that fit the viewport's height.
    int SwatchesPerViewport = 3;
    // Local axis the wheel turns about.
    glm::vec3 RotationAxis{0.0F, 0.0F, 1.0F};
    std::vector<engine::Ref<PaintSwatch>> Swatches;
    std::vector<engine::Color> Colors;
    Audio::SoundClip WheelSound;
    // Volume per degree of turn per frame.
    float WheelSpeedToSoundRatio = 0.1F;
    // Seconds.
    float SoundSmoothTime = 0.15F;
    // Layers a touch ray may hit when looking for swatches.
    std::uint32_t SwatchMask = 0xFFFFFFFFU;

    // What the finger's ray hits first among the layers of the mask, or null. By default the
    // nearest hittable swatch whose mesh bounds the ray meets; the scene's 3D physics takes over
    // once colliders answer ray casts.
    using Picker = std::function<engine::GameObject*(const engine::Ray& ray, std::uint32_t mask)>;
    void SetPicker(Picker picker) { pick = std::move(picker); }
    engine::GameObject* PickSwatch(const engine::Ray& ray) const;

    void SetInputEnabled(bool enabled) override;
    bool InputEnabled() const { return inputEnabled; }
    // The wheel's turn this frame, degrees, and the centre entry.
    float Angle() const { return lastAngle; }
    int CentreEntry() const { return centreEntry; }

    PIM_REFLECTABLE(ColorWheel);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void BuildEntries();
    float ViewportHeight() const;

    glm::quat startRotation{1.0F, 0.0F, 0.0F, 0.0F};
    // The viewport height the entries were built for.
    float builtForHeight = -1.0F;
    bool inputEnabled = false;
    float lastAngle = 0.0F;
    float volumeVelocity = 0.0F;
    float volume = 0.0F;
    int centreEntry = 0;
    Picker pick;
};

}  // namespace Pim

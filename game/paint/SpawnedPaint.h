#pragma once

// SpawnedPaint: a blob of paint that follows the finger from a swatch to the robot. At most one
// exists at a time (Current()).
//
// When it is enabled it finds the paint bench (IPaintBench) among its ancestors, turns off the
// robot rotator's input, adds a Draggable on the bench's drag plane (its rotation as the target
// rotation, PaintDragSmoothTime as the smoothing), plays StartDragSound and LoopDragSound at
// itself and starts dragging. When the drag ends it turns the rotator back on, stops
// LoopDragSound, paints and destroys itself.
//
// Painting: dropped nearer to the robot's origin than PaintReach, the part nearest on screen to
// the blob takes its colour and ColorPlaceSound plays; otherwise ColorDropSound plays (both at
// the blob). With a PaintParticleEffect, a copy plays at the blob, its first particle system
// starting in the blob's colour. Without a bench the blob warns and only falls.

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine::particles {
class ParticleSystem;
}

namespace Pim {

class IPaintBench;

class SpawnedPaint : public Utils::CustomComponent {
public:
    Audio::SoundClip StartDragSound;
    Audio::SoundClip LoopDragSound;
    Audio::SoundClip ColorPlaceSound;
    Audio::SoundClip ColorDropSound;
    // Tinted with the blob; may be empty.
    engine::Ref<engine::particles::ParticleSystem> ParticleSystem;

    // The blob's colour: "_Color" of its renderer's own material.
    engine::Color Color() const;
    // Sets it on the blob's material and on its particle system's.
    void SetColor(const engine::Color& color);

    // The blob that is out, or null.
    static SpawnedPaint* Current();
    static void SetCurrent(SpawnedPaint* paint);

    PIM_REFLECTABLE(SpawnedPaint);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void DragEnded();
    void Paint();

    engine::Ref<engine::Object> benchComponent;
    IPaintBench* Bench() const;
};

}  // namespace Pim

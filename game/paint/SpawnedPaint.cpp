/*
 * Carries a blob of paint from the start of its drag to the drop. OnEnable finds the bench, sets
 * up a Draggable and hands it DragEnded as the callback; DragEnded then paints and destroys the
 * blob. The blob that is out is held in one shared reference, which the swatch sets after spawning
 * and OnDestroy clears. The bench is optional throughout, so each use of it is guarded.
 */
#include "game/paint/SpawnedPaint.h"

#include <optional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/paint/IPaintBench.h"
#include "game/workshop/Draggable.h"

namespace Pim {
namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are initialised.
engine::Ref<SpawnedPaint>& CurrentBlob() {
    static engine::Ref<SpawnedPaint> current;
    return current;
}

}  // namespace

SpawnedPaint* SpawnedPaint::Current() {
    return CurrentBlob().Get();
}

void SpawnedPaint::SetCurrent(SpawnedPaint* paint) {
    CurrentBlob() = paint;
}

IPaintBench* SpawnedPaint::Bench() const {
    // The reference holds a plain engine object, so the cast crosses over to the interface; an
    // empty reference gives null.
    return dynamic_cast<IPaintBench*>(benchComponent.Get());
}

engine::Color SpawnedPaint::Color() const {
    return PaintColorOf(GetGameObject());
}

void SpawnedPaint::SetColor(const engine::Color& color) {
    SetPaintColor(GetGameObject(), color);
    if (engine::particles::ParticleSystem* particles = ParticleSystem.Get()) {
        particles->Material().SetColor(PAINT_COLOR_PROPERTY, color);
    }
}

void SpawnedPaint::OnEnable() {
    engine::Component* found = FindPaintBench(GetGameObject());
    // Must be stored before Bench() is called, because Bench() reads this field.
    benchComponent = found;
    IPaintBench* bench = Bench();
    if (bench == nullptr) {
        Warning("No paint bench above the paint");
    } else {
        bench->SetRotatorInputEnabled(false);
    }
    auto& draggable = GetGameObject().GetOrAddComponent<Draggable>();
    if (bench != nullptr) {
        if (engine::Transform* plane = bench->PaintDragPlane()) {
            draggable.PlaneTransform = *plane;
            draggable.TargetRotation = plane->Rotation();
        }
        draggable.SmoothTime = bench->PaintDragSmoothTime();
    }
    StartDragSound.Play3D(GetTransform());
    LoopDragSound.Play3D(GetTransform());
    // Comes last, so the plane, target rotation and smoothing are in place when the drag begins.
    draggable.StartDragging([this] { DragEnded(); });
}

void SpawnedPaint::OnDestroy() {
    // The check keeps a blob that is destroyed late from clearing the reference to a newer one.
    if (Current() == this) {
        SetCurrent(nullptr);
    }
}

void SpawnedPaint::DragEnded() {
    if (IPaintBench* bench = Bench()) {
        bench->SetRotatorInputEnabled(true);
    }
    LoopDragSound.Stop();
    // Painting reads the blob's position and colour, so it has to come before the destruction.
    Paint();
    engine::Destroy(GetGameObject());
}

void SpawnedPaint::Paint() {
    const glm::vec3 at = GetTransform().Position();
    const engine::Color color = Color();
    IPaintBench* bench = Bench();
    IPaintable* target = nullptr;
    if (bench != nullptr) {
        if (const std::optional<glm::vec3> origin = bench->RobotOrigin()) {
            const glm::vec3 offset = at - *origin;
            const float reach = bench->PaintReach();
            // Compares squares to avoid a root: with a reach of 2, an offset of (1, 1, 1) gives 3
            // < 4 and counts as near. A blob at exactly the reach is too far. The target can still
            // be null here, and the drop sound then plays.
            if (glm::dot(offset, offset) < reach * reach) {
                target = bench->ClosestPart(at);
            }
        }
    }
    if (target != nullptr) {
        target->SetColor(color);
        ColorPlaceSound.Play3D(at, 1.0F);
    } else {
        ColorDropSound.Play3D(at, 1.0F);
    }
    if (bench == nullptr) {
        return;
    }
    const std::string effect = bench->PaintParticleEffect();
    if (effect.empty()) {
        return;
    }
    if (engine::GameObject* copy =
            engine::InstantiateTemplate(effect, at, glm::quat(1.0F, 0.0F, 0.0F, 0.0F))) {
        if (auto* particles = copy->GetComponentInChildren<engine::particles::ParticleSystem>()) {
            particles->StartColor = engine::particles::RandomColor::Constant(color);
        }
    }
}

void SpawnedPaint::Reflect(engine::TypeBuilder<SpawnedPaint>& type) {
    type.Name("Pim.SpawnedPaint")
        .Base<Utils::CustomComponent>()
        .Field("StartDragSound", &SpawnedPaint::StartDragSound)
        .Field("LoopDragSound", &SpawnedPaint::LoopDragSound)
        .Field("ColorPlaceSound", &SpawnedPaint::ColorPlaceSound)
        .Field("ColorDropSound", &SpawnedPaint::ColorDropSound)
        .Field("ParticleSystem", &SpawnedPaint::ParticleSystem);
}

}  // namespace Pim

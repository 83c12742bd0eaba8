/*
 * Scrolls the children of an object along their local y, at a rate read each frame from an
 * animator parameter and scaled by UnitsPerSecond and the frame time. Children that leave a band
 * centred on the object's origin come back in at its other end.
 */
#include "game/levels/ElevatorShaft.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace Pim {

void ElevatorShaft::Update() {
    const engine::Animator* elevator = Elevator.Get();
    if (elevator == nullptr) {
        return;
    }
    const float speed = elevator->GetFloat(SpeedParameterName);
    const float step =
        speed * UnitsPerSecond * static_cast<float>(engine::Engine::Current().Time().DeltaTime());
    if (step == 0.0F) {
        return;
    }
    const engine::GameObject& shaft = GetGameObject();
    for (std::size_t i = 0; i < shaft.ChildCount(); ++i) {
        engine::Transform& mark = shaft.GetChild(i).GetTransform();
        glm::vec3 position = mark.LocalPosition();
        position.y += step;
        if (WrapHeight > 0.0F) {
            // Shifting by half lets fmod work on a band that starts at 0. With a height of 12, y =
            // 6.5 becomes 12.5, then 0.5, then -5.5. From y = -6.5 fmod gives -0.5, as it keeps
            // the sign, so 12 is added and the mark ends at 5.5.
            const float half = WrapHeight * 0.5F;
            position.y = std::fmod(position.y + half, WrapHeight);
            if (position.y < 0.0F) {
                position.y += WrapHeight;
            }
            position.y -= half;
        }
        mark.SetLocalPosition(position);
    }
}

void ElevatorShaft::Reflect(engine::TypeBuilder<ElevatorShaft>& type) {
    type.Name("Pim.ElevatorShaft")
        .Field("Elevator", &ElevatorShaft::Elevator)
        .Field("SpeedParameterName", &ElevatorShaft::SpeedParameterName)
        .Field("UnitsPerSecond", &ElevatorShaft::UnitsPerSecond)
        .Tooltip("world units per second at speed 1")
        .Field("WrapHeight", &ElevatorShaft::WrapHeight)
        .Tooltip("world units");
}

}  // namespace Pim

#pragma once

// Interrupts that start when a 3D body bumps into the character.
//
// CollisionInterrupt starts on every collision that enters the character's own colliders from an
// object on a layer of CollisionMask. LabCollisionInterrupt starts only while the character's own
// body is kinematic (the agent walks it) and the other body is not (something thrown or pushed at
// it). Both hear the collisions through the AICollisionRelay on the character's object, added
// when missing; each rebuild of the machine subscribes once.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIInterrupt.h"

namespace engine::physics3d {
class Collision;
}

namespace Pim::AI {

// Passes the 3D collisions that enter its object on to the interrupts that listen.
class AICollisionRelay : public engine::Component {
public:
    engine::Event<const engine::physics3d::Collision&>& Entered() { return entered; }
    PIM_REFLECTABLE(AICollisionRelay);

protected:
    void OnCollisionEnter(const engine::physics3d::Collision& collision) override;

private:
    engine::Event<const engine::physics3d::Collision&> entered;
};

class CollisionInterrupt : public AIInterrupt {
public:
    std::uint32_t CollisionMask = 0xFFFFFFFFU;

    void Initialize() override;
    PIM_REFLECTABLE(CollisionInterrupt);

protected:
    virtual bool CheckCollision(const engine::physics3d::Collision& collision);

private:
    engine::Connection subscription;
};

class LabCollisionInterrupt : public CollisionInterrupt {
public:
    PIM_REFLECTABLE(LabCollisionInterrupt);

protected:
    bool CheckCollision(const engine::physics3d::Collision& collision) override;
};

}  // namespace Pim::AI

#pragma once

// Test.Listener: a scene-event target that writes what reached it into one shared story, as
// "<object> <what>": "Door hears", "Door hears true", "Door hears 4.00", "Door hears Crate" (a
// component, by its object). Tests wire it in scene text exactly as designers wire real targets.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/mechanics/CharacterSeams.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Testing {

std::vector<std::string>& Heard();

class Listener : public engine::Component {
public:
    void Hear();
    void Hear(bool value);
    void Hear(float value);
    // Names the component's object.
    void Hear(engine::Component* component);

    static void Reflect(engine::TypeBuilder<Listener>& type);
};

// Test.Character: a stand-in for the player's robot, as the mechanics see it: "<object> stunned
// 0.25", "<object> warped 0.50" go into the story.
class Character : public engine::Component, public IStunnable, public ITimeWarpListener {
public:
    void Stun(float seconds) override;
    void OnTimeWarp(float currentTimeWarp) override;

    static void Reflect(engine::TypeBuilder<Character>& type);
};

}  // namespace Pim::Testing

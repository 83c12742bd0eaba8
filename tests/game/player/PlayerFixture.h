#pragma once
// A headless level for the player's robot: the physics-and-sound fixture with the input devices,
// cameras, particles and the player's types registered, and a held stick ("Test.HeldStick") whose
// vector a test sets directly, for inputs between the keys' -1, 0 and +1.
//
// ROBOT is a small robot as a level holds it: a 1 x 1 body on two wheels on wheel joints, a head
// above it, a model that turns, three hitboxes, a collision component, and a controller reading
// the first device of the scene. Ground is on layer 8; the controller's GroundLayers is 256.
#include <string>

#include <glm/vec2.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/input/InputTypes.h"
#include "game/input/PlayerInput.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTypes.h"
#include "tests/game/audio/PhysicsAudioFixture.h"

namespace Pim::testing {

class HeldStick : public Inputs::PlayerInput {
public:
    glm::vec2 Held{0.0F, 0.0F};
    glm::vec2 GetRaw() override { return Held; }
    glm::vec2 GetSmoothed() override { return Held; }
    PIM_REFLECTABLE(HeldStick);

protected:
    void FixedUpdate() override {}
};

inline PIM_REFLECT(HeldStick, "Test.HeldStick",
                   .Base<Inputs::PlayerInput>().Field("Held", &HeldStick::Held));

inline const std::string GROUND = R"({"name": "Ground", "layer": 8,
    "transform": {"position": [0, -0.5]},
    "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [200, 1], "Friction": 1}]})";

// The children every robot of these stories has: a head above its centre, the model that turns,
// and the three hitboxes (the middle one on).
inline const std::string HEAD_MODEL_AND_HITBOXES =
    R"({"name": "Head", "transform": {"position": [0, 0.5]}},
    {"name": "Model"},
    {"name": "HitboxLeft", "active": false},
    {"name": "HitboxMiddle"},
    {"name": "HitboxRight", "active": false})";

// The controller's references to those children.
inline const std::string CONTROLLER_REFERENCES = R"("Head": {"ref": "Robot/Head"},
     "CharacterModel": {"ref": "Robot/Model"}, "HitboxLeft": {"ref": "Robot/HitboxLeft"},
     "HitboxMiddle": {"ref": "Robot/HitboxMiddle"}, "HitboxRight": {"ref": "Robot/HitboxRight"})";

inline const std::string STICK = R"({"name": "Stick", "components": [{"type": "Test.HeldStick"}]})";

// The robot at `position` with extra controller fields (`fields`, starting with a comma) and
// extra body fields (`bodyFields`, likewise).
inline std::string Robot(const std::string& position = "[0, 1.2]", const std::string& fields = "",
                         const std::string& bodyFields = "") {
    return R"({"name": "Robot", "transform": {"position": )" + position + R"(},
  "components": [
    {"type": "engine.physics2d.Body2D", "Mass": 5, "AngularDrag": 0, "LinearDrag": 0)" +
           bodyFields + R"(},
    {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]},
    {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Robot/WheelLeft"},
     "Anchor": [-0.4, -0.6], "Suspension": {"Frequency": 8}, "Motor": {"MaxMotorTorque": 20}},
    {"type": "engine.physics2d.WheelJoint2D", "ConnectedBody": {"ref": "Robot/WheelRight"},
     "Anchor": [0.4, -0.6], "Suspension": {"Frequency": 8}, "Motor": {"MaxMotorTorque": 20}},
    {"type": "Pim.CharacterCollision"},
    {"type": "Pim.PlayerController", "GroundLayers": 256, )" +
           CONTROLLER_REFERENCES + fields + R"(}],
  "children": [
    )" + HEAD_MODEL_AND_HITBOXES +
           R"(,
    {"name": "WheelLeft", "transform": {"position": [-0.4, -0.6]}, "components": [
      {"type": "engine.physics2d.Body2D", "Mass": 0.5, "AngularDrag": 0},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3, "Friction": 1}]},
    {"name": "WheelRight", "transform": {"position": [0.4, -0.6]}, "components": [
      {"type": "engine.physics2d.Body2D", "Mass": 0.5, "AngularDrag": 0},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3, "Friction": 1}]}]})";
}

class PlayerFixture : public Audio::testing::PhysicsAudioFixture {
public:
    PlayerFixture() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::RegisterAnimTypes(types);
        engine::particles::RegisterParticleTypes(types);
        engine::render::RegisterRenderTypes(types);
        Inputs::RegisterInputTypes(types);
        RegisterCameraTypes(types);
        RegisterPlayerTypes(types);
        types.Register<HeldStick>();
    }

    PlayerController& Player() { return Get<PlayerController>("Robot"); }
    engine::physics2d::Body2D& Body(const std::string& name = "Robot") {
        return Get<engine::physics2d::Body2D>(name);
    }
    HeldStick& Stick() { return Get<HeldStick>("Stick"); }
    // Holds the stick at `held` for `steps` physics steps.
    void Hold(glm::vec2 held, int steps) {
        Stick().Held = held;
        Step(steps);
    }
};

}  // namespace Pim::testing

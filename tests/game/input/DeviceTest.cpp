/*
 * Runs the input devices inside a real engine and checks the vectors they report or the bodies
 * they move. Keys and touches are queued on the fixture's input service and take effect at the
 * next step, so a test queues first, steps, then reads. Buttons of the on-screen pad are called
 * directly, without that queue. The tests for dragging, the ball and the walker go further: they
 * place a camera, colliders or a second device in the scene and follow the input through to a drag
 * vector, a velocity or a position.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/input/BallInput.h"
#include "game/input/DragCharacter.h"
#include "game/input/InputTypes.h"
#include "game/input/OnScreenControls.h"
#include "game/input/SimpleControls.h"
#include "game/input/StandardInput.h"
#include "tests/game/input/InputFeed.h"

namespace Pim::Inputs {
namespace {

using engine::input::KeyCode;

// An engine whose frames read the test's input service.
class Devices : public engine::testing::EngineFixture {
protected:
    // The input service joins the engine's systems so that each step advances it along with the
    // scene. Pointer state in PlayerInput is static and would otherwise carry over from an earlier
    // test. The types are registered here because scene text names components by their registered
    // names.
    Devices() {
        GetEngine().AddSystem(*input);
        PlayerInput::ResetPointerState();
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::render::RegisterRenderTypes(types);
        engine::physics3d::RegisterPhysics3DTypes(types);
        RegisterInputTypes(types);
    }

    // The roots of a scene text, built as a scene file would be.
    std::vector<engine::Ref<engine::GameObject>> Load(const std::string& objects) {
        // The argument is the inside of the objects array: objects separated by commas, without
        // the outer brackets. The roots come back in the order the tests index them, so roots[1]
        // is the second object written.
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/devices.scene.json", nullptr});
        EXPECT_EQ(result.WarningCount, 0U);
        return result.Roots;
    }

    testing::CurrentInput input;
};

// Right gives x = 1 and S gives y = -1 in the raw vector at once, while the smoothed one only has
// to have started moving the same way and to match the service's own axis.
TEST_F(Devices, StandardInputReadsTheNamedAxes) {
    auto& device = engine::GameObject::Create("Robot").AddComponent<StandardInput>();
    input->QueueKey(KeyCode::Right, true);
    input->QueueKey(KeyCode::S, true);
    Step();
    EXPECT_EQ(device.GetRaw(), glm::vec2(1.0F, -1.0F));
    EXPECT_FLOAT_EQ(device.GetSmoothed().x, input->GetAxis("Horizontal"));
    EXPECT_GT(device.GetSmoothed().x, 0.0F);
    EXPECT_LT(device.GetSmoothed().y, 0.0F);
    // Both keys are still down during this half second, so a device that fed its own smoothing
    // would have moved this field away from zero.
    StepSeconds(0.5);
    EXPECT_EQ(device.RawInput(), glm::vec2(0.0F, 0.0F)) << "its own smoothing does nothing";

    // The keys stay down here too, so the zeros can only come from the switch.
    device.InputEnabled = false;
    EXPECT_EQ(device.GetRaw(), glm::vec2(0.0F, 0.0F));
    EXPECT_EQ(device.GetSmoothed(), glm::vec2(0.0F, 0.0F));
}

TEST_F(Devices, OnScreenButtonsSetAndClearTheirAxis) {
    auto& device = engine::GameObject::Create("Pad").AddComponent<OnScreenControls>();
    struct Row {
        const char* name;
        std::function<void(OnScreenControls&)> press;
        glm::vec2 expected;
    };
    // The rows share one device and run in order, each starting from the vector the last one left.
    // Releasing up while down is the pressed one turns (1, -1) into (1, 0): a release clears its
    // whole axis, whichever of the two buttons was pressed last.
    const std::vector<Row> rows = {
        {"up", &OnScreenControls::UpButtonPressed, {0, 1}},
        {"and right", &OnScreenControls::RightButtonPressed, {1, 1}},
        {"down replaces up", &OnScreenControls::DownButtonPressed, {1, -1}},
        {"releasing up clears y too", &OnScreenControls::UpButtonReleased, {1, 0}},
        {"left replaces right", &OnScreenControls::LeftButtonPressed, {-1, 0}},
        {"releasing right clears x too", &OnScreenControls::RightButtonReleased, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.press(device);
        EXPECT_EQ(device.GetRaw(), row.expected);
    }
    device.RightButtonPressed();
    device.InputEnabled = false;
    EXPECT_EQ(device.GetRaw(), glm::vec2(0, 0));
    device.InputEnabled = true;
    // InputEnabled is true again before the component is switched off and on, so the zero read
    // afterwards shows that the pressed button was forgotten and not merely hidden.
    device.SetEnabled(false);
    device.SetEnabled(true);
    EXPECT_EQ(device.GetRaw(), glm::vec2(0, 0)) << "enabling clears the buttons";
}

// The camera shows 10 world units over 720 pixels, 72 pixels a unit, with world x 0 at pixel 640.
// The box's left edge at -7.5 is therefore at 640 - 540 = 100, and its right edge lies beyond the
// screen. Pixel y 0 is world y -5, inside the box's height of 20.
TEST_F(Devices, DragMustStartOnTheCharacter) {
    // The character's box spans world x -7.5..47.5: screen x 100 and up.
    const auto roots = Load(R"(
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
        {"name": "Robot", "transform": {"position": [20, 0, 0]}, "components": [
            {"type": "engine.physics3d.BoxCollider", "Size": [55, 20, 1]},
            {"type": "Pim.Inputs.DragCharacter", "Radius": 50,
             "Character": {"ref": "Robot"}}]})");
    ASSERT_EQ(roots.size(), 2U);
    auto& device = *roots[1]->GetComponent<DragCharacter>();
    ASSERT_NE(device.Character.Get(), nullptr);
    Step();  // start-up

    std::vector<glm::vec2> story;
    // Events are queued before the step and the vector is read after it, so every call adds
    // exactly one entry to the story.
    const auto frame = [&](const std::function<void()>& events) {
        events();
        Step();
        story.push_back(device.GetRaw());
    };
    frame([&] { input->QueueTouchDown(0, {50, 0}); });   // misses
    frame([&] { input->QueueTouchMove(0, {120, 0}); });  // slides onto it: still no drag
    frame([&] { input->QueueTouchUp(0, {120, 0}); });
    frame([] {});
    frame([&] { input->QueueTouchDown(0, {110, 0}); });    // on the character
    // The drag is measured from where the finger went down, in units of Radius: 25 pixels / 50
    // gives 0.5. The next move is (0, 200) from the start, length 4 in those units, and is cut
    // back to length 1, giving (0, 1).
    frame([&] { input->QueueTouchMove(0, {135, 0}); });    // half way
    frame([&] { input->QueueTouchMove(0, {110, 200}); });  // far beyond: clamped
    frame([&] { input->QueueTouchUp(0, {110, 200}); });    // the ended frame still reads
    frame([] {});
    // One entry per frame above. The first four belong to the press that missed, the fifth is the
    // new press before it has moved.
    const std::vector<glm::vec2> expected = {{0, 0},   {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                             {0.5, 0}, {0, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(story, expected);
}

// At speed 2 an unsmoothed walk would cover 2 units in the second. The smoothed vector has to
// climb from zero first, so the distance must fall short of 2, yet pass 1. Screen x maps to world
// x, and the walker turns its forward axis to match.
TEST_F(Devices, SimpleControlsWalksAlongTheSmoothedVectorAndFacesIt) {
    auto& pad = engine::GameObject::Create("Pad").AddComponent<OnScreenControls>();
    auto& walker = engine::GameObject::Create("Walker").AddComponent<SimpleControls>();
    walker.Speed = 2.0F;
    walker.Input = &pad;
    pad.RightButtonPressed();
    StepSeconds(1.0);
    const glm::vec3 position = walker.GetTransform().Position();
    EXPECT_GT(position.x, 1.0F);
    EXPECT_LT(position.x, 2.0F);
    EXPECT_FLOAT_EQ(position.y, 0.0F);
    EXPECT_FLOAT_EQ(position.z, 0.0F);
    const glm::vec3 forward = walker.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0F, 1e-5F);
    EXPECT_NEAR(forward.z, 0.0F, 1e-5F);

    pad.RightButtonReleased();
    // The smoothed vector needs a moment to fall back after the release. The position is taken
    // after that, and the exact comparison below then allows no remaining drift.
    StepSeconds(0.1);
    const glm::vec3 still = walker.GetTransform().Position();
    StepSeconds(0.5);
    EXPECT_EQ(walker.GetTransform().Position(), still);
    EXPECT_NEAR(walker.GetTransform().Forward().x, 1.0F, 1e-5F) << "keeps facing";
}

TEST_F(Devices, BallIsPushedOncePerPressAwayFromTheHitPoint) {
    // A weightless 2 kg ball of radius 5 at the origin covers screen x 280..1000 on the
    // 1280 x 720 screen. One push of 4 N for one 0.02 s step adds 0.04 m/s.
    engine::physics3d::PhysicsWorld world(GetEngine());
    const auto roots = Load(R"(
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
        {"name": "Ball", "components": [
            {"type": "engine.physics3d.Rigidbody", "Mass": 2, "UseGravity": false,
             "AllowSleep": false},
            {"type": "engine.physics3d.SphereCollider", "Radius": 5}]},
        {"name": "Player", "components": [
            {"type": "Pim.BallInput", "Ball": {"ref": "Ball"}, "HitMagnitude": 4}]})");
    ASSERT_EQ(roots.size(), 3U);
    auto& ball = *roots[2]->GetComponent<BallInput>();
    const auto& body = *roots[1]->GetComponent<engine::physics3d::Rigidbody>();
    Step();

    input->QueueTouchDown(0, {640, 360});  // the middle: straight into the screen
    // Half a second holds about 25 physics steps. A push in each would bring the ball to about 1
    // m/s, so 0.04 shows that just one was given.
    StepSeconds(0.5);                      // held for many physics steps
    EXPECT_NEAR(body.Velocity().x, 0.0F, 1e-5F);
    EXPECT_NEAR(body.Velocity().z, 0.04F, 1e-5F);
    input->QueueTouchUp(0, {640, 360});
    StepSeconds(0.1);
    EXPECT_FALSE(ball.IsPointerDown());

    // Pixel 150 is left of the ball's edge at 280. The later move to the middle is a hit by
    // position, but the press began outside, so the velocity must stay at 0.04.
    input->QueueTouchDown(0, {150, 360});  // misses, and sliding onto the ball does not count
    Step(2);
    input->QueueTouchMove(0, {640, 360});
    StepSeconds(0.2);
    EXPECT_NEAR(body.Velocity().z, 0.04F, 1e-5F);
    input->QueueTouchUp(0, {640, 360});
    StepSeconds(0.1);

    // A new press pushes again, away from where it struck: 2.5 units left of the middle.
    input->QueueTouchDown(0, {460, 360});
    // Pixel 460 is (460 - 640) / 72 = -2.5 units from the middle, half the radius. The direction
    // from the hit point to the centre is then (0.5, 0, sqrt(0.75)), and the push adds 0.02 to x
    // and about 0.035 to z, on top of the 0.04 from the first press. The ball's slow drift along z
    // does not change this, as the camera's rays run parallel to it.
    StepSeconds(0.1);
    EXPECT_NEAR(body.Velocity().x, 0.04F * 0.5F, 1e-5F);
    EXPECT_NEAR(body.Velocity().y, 0.0F, 1e-5F);
    EXPECT_NEAR(body.Velocity().z, 0.04F + 0.04F * std::sqrt(0.75F), 1e-5F);
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(Devices, ABallWithoutABodyIsStruckButNotPushedAndSaysSoOnce) {
    engine::physics3d::PhysicsWorld world(GetEngine());
    Load(R"(
        {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
        {"name": "Ball", "components": [{"type": "engine.physics3d.SphereCollider", "Radius": 5}]},
        {"name": "Player", "components": [
            {"type": "Pim.BallInput", "Ball": {"ref": "Ball"}, "HitMagnitude": 4}]})");
    // Both presses strike the collider and find no body. The second one is there to show that the
    // warning is not repeated.
    for (int press = 0; press < 2; ++press) {
        input->QueueTouchDown(0, {640, 360});
        StepSeconds(0.1);
        input->QueueTouchUp(0, {640, 360});
        StepSeconds(0.1);
    }
    EXPECT_EQ(WarningCount(), 1U);
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Warning, "no rigid body"));
}

TEST(InputTypes, EveryDeviceIsRegisteredUnderItsFullName) {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    RegisterInputTypes(types);
    // The registry is one shared instance that the fixtures fill again for every test, so a second
    // registration must leave all the names findable.
    RegisterInputTypes(types);
    std::vector<const char*> names = {"Pim.Inputs.PlayerInput",
                                      "Pim.Inputs.StandardInput",
                                      "Pim.Inputs.OnScreenControls",
                                      "Pim.Inputs.DragCharacter",
                                      "Pim.SimpleControls",
                                      "Pim.BallInput",
                                      "Pim.Inputs.VirtualJoystick.JoystickPosition",
                                      "Pim.Inputs.VirtualJoystick"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(types.Find(name), nullptr);
    }
    const engine::TypeInfo* drag = types.Find("Pim.Inputs.DragCharacter");
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(drag, nullptr);
    EXPECT_NE(drag->FindField("Radius"), nullptr);
    EXPECT_NE(drag->FindField("Character"), nullptr);
    EXPECT_NE(types.Find("Pim.BallInput")->FindField("Ball"), nullptr);
    EXPECT_NE(drag->FindField("Gravity"), nullptr) << "the base's fields are reachable";
}

}  // namespace
}  // namespace Pim::Inputs

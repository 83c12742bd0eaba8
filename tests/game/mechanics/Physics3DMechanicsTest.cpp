// The mechanics that live in the 3D world, through the templates of content/templates/mechanics:
// the crate whose collision raises a scene event and keeps its frozen turns, and the lever the
// finger pulls down.
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/input/InputTypes.h"
#include "game/input/PlayerInput.h"
#include "game/mechanics/CollisionEvent.h"
#include "game/mechanics/FixBodyConstraints.h"
#include "game/mechanics/PointerEvent.h"
#include "game/mechanics/PullableLever.h"
#include "tests/game/mechanics/MechanicsFixture.h"

namespace Pim::Testing {
namespace {

using Strings = std::vector<std::string>;
using engine::physics3d::Rigidbody;

// A 3D floor whose top is at y = 0, on layer 3.
const std::string FLOOR_3D = R"({"name": "Floor3D", "layer": 3,
    "transform": {"position": [0, -0.5, 0]},
    "components": [{"type": "engine.physics3d.BoxCollider", "Size": [20, 1, 20]}]})";

// The mechanics fixture with a 3D world, the game's content for templates, and an input service
// for the finger.
class Mechanics3D : public MechanicsFixture {
protected:
    Mechanics3D() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::render::RegisterRenderTypes(types);
        engine::ui::RegisterUiTypes(types);
        engine::physics3d::RegisterPhysics3DTypes(types);
        Inputs::RegisterInputTypes(types);
        Inputs::PlayerInput::ResetPointerState();
        GetEngine().AddSystem(input);
        world3d = std::make_unique<engine::physics3d::PhysicsWorld>(GetEngine());
        content = std::make_unique<engine::Content>(engine::ContentSettings{PIM_CONTENT_ROOT});
    }
    void TearDown() override {
        world3d.reset();
        GetEngine().RemoveSystem(input);
        MechanicsFixture::TearDown();
    }

    // Loads scene text whose objects may use the game's templates; warnings are the test's to
    // read.
    void LoadWithTemplates(const std::string& objects) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/mechanics3d.scene.json", &content->Catalogue()});
        ASSERT_TRUE(result.Parsed);
    }

    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> inputInstalled{input};
    std::unique_ptr<engine::physics3d::PhysicsWorld> world3d;
    std::unique_ptr<engine::Content> content;
};

TEST_F(Mechanics3D, ACrateLandingRaisesItsCollisionEventOnlyForTheLayersInItsMask) {
    struct Row {
        const char* name;
        std::uint32_t mask;
        Strings heard;
    };
    const Row rows[] = {
        {"every layer", 0xFFFFFFFFU, {"Bell hears"}},
        {"the floor's layer", 1U << 3U, {"Bell hears"}},
        {"another layer", 1U << 4U, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadWithTemplates(FLOOR_3D + R"(, {"template": "ImpactCrate", "name": "Crate",
            "transform": {"position": [0, 2, 0]}, "components": [
            {"type": "Pim.Events.CollisionEvent", "TriggerMask": )" +
                          std::to_string(row.mask) + R"(, "OnCollisionEnterEvent": )" +
                          HeardBy("Bell") + "}]}" + Listeners({"Bell"}));
        EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
        // It lands and settles: one enter, however long it rests there.
        Step(100);
        EXPECT_EQ(Heard(), row.heard);
        ClearScene();
    }
}

TEST_F(Mechanics3D, ACollisionEventHandsTheCollisionToCodeAndWarnsWhenTheSceneWiredNothing) {
    LoadWithTemplates(FLOOR_3D + R"(, {"template": "ImpactCrate", "name": "Crate",
        "transform": {"position": [0, 2, 0]}})");
    EXPECT_EQ(Warnings(),
              Strings{"[Crate:Pim.Events.CollisionEvent] No listeners hooked up to event"});
    auto& event = Get<Events::CollisionEvent>("Crate");
    std::vector<std::string> others;
    float speed = 0.0F;
    event.OnCollisionEnterEvent.AddListener([&](const engine::physics3d::Collision& collision) {
        others.push_back(collision.GetGameObject()->Name());
        speed = collision.RelativeVelocity().y;
    });
    Step(100);
    EXPECT_EQ(others, Strings{"Floor3D"});
    // Fallen 1.6 m: the floor meets it at about 5.6 m/s, upwards as the crate sees it.
    EXPECT_NEAR(speed, std::sqrt(2.0F * 9.81F * 1.6F), 0.4F);
}

TEST_F(Mechanics3D, FixBodyConstraintsPutsFrozenTurnsBackAndKeepsTheRotationAUnitOne) {
    // Turned 30 degrees about y when enabled; its turns about x and z are frozen.
    LoadWithTemplates(R"({"template": "ImpactCrate", "name": "Crate",
        "transform": {"position": [0, 5, 0], "rotation": [0, 30, 0]},
        "components": [{"type": "engine.physics3d.Rigidbody", "UseGravity": false,
                        "Constraints": 80}]})");
    auto& body = Get<Rigidbody>("Crate");
    const glm::quat atEnable = Get<FixBodyConstraints>("Crate").RotationAtEnable();
    EXPECT_NEAR(glm::angle(atEnable), glm::radians(30.0F), 1e-5F);

    // Something tips it 40 degrees about x and turns it on about y.
    body.SetRotation(glm::angleAxis(glm::radians(40.0F), glm::vec3(1, 0, 0)) *
                     glm::angleAxis(glm::radians(50.0F), glm::vec3(0, 1, 0)));
    Step();
    const glm::quat mended = Object("Crate")->GetTransform().Rotation();
    EXPECT_NEAR(glm::length(mended), 1.0F, 1e-6F);
    EXPECT_NEAR(mended.x, 0.0F, 1e-6F);
    EXPECT_NEAR(mended.z, 0.0F, 1e-6F);
    // Its turn about y is what it had, 50 degrees.
    EXPECT_NEAR(glm::degrees(2.0F * std::atan2(mended.y, mended.w)), 50.0F, 1e-3F);
    // Upright again: its up is the world's.
    const glm::vec3 up = mended * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0F, 1e-5F);

    // Without a body it says so once and does nothing.
    LogSink().Clear();
    engine::GameObject& loose = engine::GameObject::Create("Loose");
    loose.AddComponent<FixBodyConstraints>();
    Step(3);
    EXPECT_EQ(LogSink().Count(engine::LogLevel::Warning), 1U);
}

class PullableLeverTest : public Mechanics3D {
protected:
    void SetUp() override {
        LoadWithTemplates(R"({"name": "Eye", "tag": "MainCamera",
            "transform": {"position": [0, 0, -10]},
            "components": [{"type": "engine.render.Camera", "OrthographicSize": 3}]},
            {"template": "PullableLever", "name": "Lever", "components": [{"type": "Pim.PullableLever",
             "OnLeverPulled": )" +
                          HeardBy("Box") + R"(, "OnLeverReset": )" + HeardBy("Reset") +
                          R"(, "OnLeverCantBePulled": )" + HeardBy("Locked") + "}]}" +
                          Listeners({"Box", "Reset", "Locked"}));
        ASSERT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
        Step();
    }

    PullableLever& Lever() { return Get<PullableLever>("Lever"); }
    float HandleAngle() {
        const glm::quat turn = Object("Lever/Handle")->GetTransform().LocalRotation();
        return glm::degrees(2.0F * std::atan2(turn.x, turn.w));
    }
    // The screen point of the track's front at `degrees` up from level.
    glm::vec2 OnTrack(float degrees) {
        const float radians = glm::radians(degrees);
        const glm::vec3 world(0.0F, 1.2F * std::sin(radians), -1.2F * std::cos(radians));
        return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(world));
    }
    // A press on the handle, as the 3D pointer router delivers it, with the finger down there.
    void PressHandle() {
        input.QueueTouchDown(0, OnTrack(80.0F));
        Step();
        Get<Events::PointerEvent>("Lever/Handle").PointerDown();
    }
    void DragTo(float degrees, int frames = 30) {
        input.QueueTouchMove(0, OnTrack(degrees));
        Step(frames);
    }
};

TEST_F(PullableLeverTest, ALockedLeverStopsHalfwayAndSaysSoEveryFrameTheFingerStaysLow) {
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Idle);
    EXPECT_FALSE(Lever().Pullable);
    EXPECT_NEAR(HandleAngle(), 80.0F, 1e-3F);
    PressHandle();
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Pulling);

    DragTo(50.0F);
    EXPECT_NEAR(HandleAngle(), 50.0F, 0.5F);
    EXPECT_TRUE(Heard().empty());

    DragTo(12.0F, 10);
    EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "Locked hears"), 10);
    DragTo(12.0F, 40);
    EXPECT_NEAR(HandleAngle(), 35.0F, 0.5F);
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Pulling);

    // Let go: back to the top, reset once.
    input.QueueTouchUp(0, OnTrack(12.0F));
    ASSERT_TRUE(StepUntilHeard("Reset hears", 200));
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Idle);
    EXPECT_NEAR(HandleAngle(), 80.0F, 0.5F);
    EXPECT_EQ(std::count(Heard().begin(), Heard().end(), "Box hears"), 0);
}

TEST_F(PullableLeverTest, APullableLeverPulledToTheBottomStaysDownUntilResetToUp) {
    Lever().Pullable = true;
    PressHandle();
    DragTo(5.0F, 40);  // below the bottom: held at DownAngle
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Pulled);
    EXPECT_EQ(Heard(), Strings{"Box hears"});
    EXPECT_NEAR(HandleAngle(), 10.0F, 0.5F);

    // Let go: it stays down; a new press does not start another pull.
    input.QueueTouchUp(0, OnTrack(5.0F));
    Step(30);
    Lever().StartPulling();
    Step(30);
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Pulled);
    EXPECT_NEAR(HandleAngle(), 10.0F, 0.5F);

    Lever().ResetToUp();
    Step();
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::AnimatingBack);
    Lever().StartPulling();  // ignored on the way back
    ASSERT_TRUE(StepUntilHeard("Reset hears", 200));
    EXPECT_EQ(Heard(), (Strings{"Box hears", "Reset hears"}));
    EXPECT_NEAR(HandleAngle(), 80.0F, 0.5F);
}

TEST_F(PullableLeverTest, AFingerAboveOrBelowTheTrackTakesTheLeverToTheEnd) {
    Lever().Pullable = true;
    PressHandle();
    DragTo(40.0F);
    // Far below the track, on the area below it.
    input.QueueTouchMove(
        0, glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint({0, -1.8F, 0})));
    Step(40);
    EXPECT_EQ(Lever().CurrentState(), PullableLever::State::Pulled);
    EXPECT_EQ(Heard(), Strings{"Box hears"});
}

}  // namespace
}  // namespace Pim::Testing

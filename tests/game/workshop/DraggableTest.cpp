#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "game/workshop/DragHandle.h"
#include "game/workshop/Draggable.h"
#include "tests/game/testing/Notebook.h"
#include "tests/game/workshop/WorkshopFixture.h"

namespace Pim::Testing {
namespace {

// A side-on camera 10 units in front of the plane z = 0, 72 pixels a unit on the 1280 x 720
// screen (the screen's centre is the world's origin), and a blob at the origin. `blob` adds to
// the blob's Draggable fields; `more` adds objects.
std::string Bench(const std::string& blob, const std::string& more = "") {
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
      {"name": "Blob", "components": [{"type": "Pim.Draggable")" +
           blob + R"(}]})" + more + R"(
    ]})";
}

// The screen point over the world point (x, y) of the plane z = 0.
glm::vec2 Over(float x, float y) {
    return {640.0F + 72.0F * x, 360.0F + 72.0F * y};
}

class DraggableTest : public WorkshopFixture {
protected:
    DraggableTest() { engine::TypeRegistry::Instance().Register<Notebook>(); }

    static Draggable& Blob() { return *Object("Blob").GetComponent<Draggable>(); }
    static glm::vec3 Where() { return Object("Blob").GetTransform().Position(); }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float within = 0.01F) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}

TEST_F(DraggableTest, TheObjectFollowsTheFingerOnThePlaneUntilItLifts) {
    Load(Bench(""));
    int ended = 0;
    Down(Over(2.0F, 0.0F));
    Blob().StartDragging([&ended] { ++ended; });
    EXPECT_TRUE(Blob().Dragging());
    EXPECT_TRUE(Draggable::CurrentlyDragging);

    // It eases after the finger: part of the way after a frame, there after two seconds.
    Hold(1);
    EXPECT_GT(Where().x, 0.0F);
    EXPECT_LT(Where().x, 1.0F);
    Hold(40);
    ExpectNear(Where(), {2.0F, 0.0F, 0.0F});

    Move((Over(-1.0F, 1.0F) - finger) / 4.0F, 4);
    Hold(40);
    ExpectNear(Where(), {-1.0F, 1.0F, 0.0F});
    EXPECT_EQ(ended, 0);

    Up();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Blob().Dragging());
    EXPECT_FALSE(Draggable::CurrentlyDragging);
    ExpectNear(Where(), {-1.0F, 1.0F, 0.0F}, 0.05F);
    Hold(10);
    EXPECT_EQ(ended, 1) << "the completion runs once";
}

TEST_F(DraggableTest, StartingADragThatIsRunningOnlyWarns) {
    Load(Bench(""));
    int first = 0;
    int second = 0;
    Down(Over(1.0F, 0.0F));
    Blob().StartDragging([&first] { ++first; });
    Blob().StartDragging([&second] { ++second; });
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{"[Blob:Pim.Draggable] Already dragging"});
    Up();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(DraggableTest, TheSceneGivesThePlaneTheRotationAndTheEndOfTheDrag) {
    // A plane 3 units behind z = 0, the blob turned a quarter round about y while dragged, and
    // the end of the drag switching on a marker.
    Load(Bench(R"(, "PlaneTransform": {"ref": "Plane"}, "TargetRotation": [0, 90, 0],
                  "OnDragEnded": [{"Target": {"ref": "Notebook"}, "Component": "Test.Notebook",
                                   "Method": "Note", "Argument": "dropped"}])",
               R"(, {"name": "Plane", "transform": {"position": [0, 0, 3]}},
                    {"name": "Notebook", "components": [{"type": "Test.Notebook"}]})"));
    Down(Over(2.0F, -1.0F));
    Blob().StartDragging();
    Hold(40);
    ExpectNear(Where(), {2.0F, -1.0F, 3.0F});
    const glm::quat turned = engine::math::AngleAxis(90.0F, glm::vec3(0.0F, 1.0F, 0.0F));
    EXPECT_NEAR(
        glm::degrees(glm::angle(Object("Blob").GetTransform().Rotation() * glm::inverse(turned))),
        0.0F, 0.5F);
    auto& notes = Object("Notebook").GetComponent<Notebook>()->Notes;
    EXPECT_TRUE(notes.empty());
    Up();
    EXPECT_EQ(notes, std::vector<std::string>{"dropped"});
}

TEST_F(DraggableTest, ADraggableDisabledWhileDraggingFreesTheDragForOthers) {
    Load(Bench(""));
    int ended = 0;
    Down(Over(1.0F, 0.0F));
    Blob().StartDragging([&ended] { ++ended; });
    Hold(2);
    Blob().SetEnabled(false);
    EXPECT_FALSE(Draggable::CurrentlyDragging);
    EXPECT_FALSE(Blob().Dragging());
    Up();
    EXPECT_EQ(ended, 0) << "a drag that was cut off drops nothing";
}

TEST_F(DraggableTest, ADragHandleShowsItsRendererExactlyWhileAsked) {
    Load(Bench("", R"(, {"name": "Handle", "components": [
                          {"type": "engine.render.ShapeRenderer"},
                          {"type": "Pim.DragHandle"}]})"));
    auto& renderer = *Object("Handle").GetComponent<engine::render::Renderer>();
    auto& handle = *Object("Handle").GetComponent<DragHandle>();
    EXPECT_FALSE(renderer.Enabled()) << "hidden by default";
    handle.ShowDragHandle = true;
    Step();
    EXPECT_TRUE(renderer.Enabled());
    handle.ShowDragHandle = false;
    Step();
    EXPECT_FALSE(renderer.Enabled());
}

}  // namespace
}  // namespace Pim::Testing

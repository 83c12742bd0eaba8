/*
 * Loads rails, cameras, followers and panels from scene text, moves objects or queues touches,
 * steps the engine and compares the poses that result. Time is counted in steps of 0.02 s, so
 * Step(150) lets three seconds pass, enough for the smoothing to settle before an exact position
 * is checked. Level extends THREE_RAILS with a robot, a rig and an aim target, so the rail tests
 * and the level camera tests share one geometry. Tests that load several scenes clear the active
 * one before each load, because objects are looked up by path.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraAim.h"
#include "game/camera/CameraAimTarget.h"
#include "game/camera/CameraRail.h"
#include "game/camera/CharacterCamera.h"
#include "game/camera/DragToPan.h"
#include "game/camera/HorizontalFOV.h"
#include "game/camera/RoomResizer.h"
#include "tests/game/camera/CameraFixture.h"
#include "tests/game/input/InputFeed.h"

namespace Pim {
namespace {

using Testing::CameraFixture;
using Testing::ExpectNear;

using Rails = CameraFixture;

// One rail, 4 wide and 2 high, centred at (1, 1, 5); the second row turns it a quarter about z.
TEST_F(Rails, TheClosestPointIsClampedIntoTheRectangleOnItsPlane) {
    struct Row {
        const char* name;
        const char* transform;
        glm::vec3 point;
        glm::vec3 closest;
    };
    // Unturned, the rail spans x -1 to 3 and y 0 to 2, so (10, -10) is clamped to the corner (3,
    // 0). Turned a quarter it spans x 0 to 2 and y -1 to 3, and (10, 10) ends at (2, 3). The z of
    // the answer is 5, the rail's own, whatever the point's z.
    const std::vector<Row> rows = {
        {"inside: the point itself on the rail's plane", "", {2, 1.5F, -3}, {2, 1.5F, 5}},
        {"beyond a corner: the corner", "", {10, -10, 0}, {3, 0, 5}},
        {"beyond a side: straight across", "", {-5, 1.5F, 0}, {-1, 1.5F, 5}},
        {"turned a quarter: 2 wide and 4 high in the world",
         R"(, "rotation": [0, 0, 90])",
         {10, 10, 0},
         {2, 3, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        // The row's fragment goes inside the transform object, behind the position, which is why
        // it starts with a comma.
        Load(std::string(R"({"objects": [{"name": "Rail", "transform": {"position": [1, 1, 5])") +
             row.transform + R"(}, "components": [
               {"type": "Pim.CameraRail", "RailWidth": 4, "RailHeight": 2}]}]})");
        ExpectNear(Get<CameraRail>("Rail").ClosestPoint(row.point), row.closest);
    }
}

// With both sizes 0 the clamp leaves only the rail's centre. Two queries are made but one warning
// is expected, so asking again must not report again.
TEST_F(Rails, ARailOfNoSizeIsOnePointAndIsReportedOnce) {
    Load(R"({"objects": [{"name": "Spot", "transform": {"position": [3, 4, -10]}, "components": [
               {"type": "Pim.CameraRail", "RailWidth": 0, "RailHeight": 0}]}]})");
    auto& spot = Get<CameraRail>("Spot");
    for (const glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(50, -2, 1)}) {
        ExpectNear(spot.ClosestPoint(point), {3, 4, -10});
    }
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[Spot:Pim.CameraRail] RailWidth and RailHeight needs to be >= 0"});
}

// Three rails along a level, and a viewpoint the middle one pins the camera to.
constexpr const char* THREE_RAILS = R"({"objects": [
  {"name": "Low", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Pim.CameraRail", "RailWidth": 10, "RailHeight": 0}]},
  {"name": "High", "transform": {"position": [0, 6, -10]},
   "components": [{"type": "Pim.CameraRail", "RailWidth": 10, "RailHeight": 0}]},
  {"name": "Tower", "transform": {"position": [20, 3, -10]},
   "components": [{"type": "Pim.CameraRail", "RailWidth": 2, "RailHeight": 2,
                   "RestrictCameraToTarget": {"ref": "Viewpoint"}}]},
  {"name": "Viewpoint", "transform": {"position": [18, 8, -14], "rotation": [20, -10, 0]}}
]})";

// Distance is measured in x and y alone, to the clamped point of each rail. A rail that pins the
// camera still competes with its own rectangle; its viewpoint replaces the closest point only once
// it has won.
TEST_F(Rails, TheNearestRailInTheWorldPlaneWins) {
    Load(THREE_RAILS);
    struct Row {
        const char* name;
        glm::vec3 point;
        const char* rail;
        glm::vec3 closest;
    };
    // Low and High span x -5 to 5 at heights 0 and 6. The point (1, 2) is 2 from Low and 4 from
    // High, (-1, 4) is 4 and 2, and (2, 3) is 3 from both. Tower covers x 19 to 21 and y 2 to 4,
    // so (21, 3) lies on its edge at distance 0.
    const std::vector<Row> rows = {
        {"nearer the low one", {1, 2, 0}, "Low", {1, 0, -10}},
        {"nearer the high one; z never counts", {-1, 4, -500}, "High", {-1, 6, -10}},
        {"half way: the first enabled wins the tie", {2, 3, 0}, "Low", {2, 0, -10}},
        {"by the tower: its viewpoint", {21, 3, 0}, "Tower", {18, 8, -14}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        glm::vec3 closest{0.0F};
        const CameraRail* rail = CameraRail::ClosestPointInAllRails(row.point, closest);
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->ObjectName(), row.rail);
        ExpectNear(closest, row.closest);
    }

    // Inactive rails drop out of the search, which leaves it with no candidate at all.
    for (const char* name : {"Low", "High", "Tower"}) {
        Object(name)->SetActive(false);
    }
    // Starts at zero so that the last check proves a write: without a rail the call returns null
    // and hands the asked point back as the closest.
    glm::vec3 closest{0.0F};
    EXPECT_EQ(CameraRail::ClosestPointInAllRails({7, 8, 9}, closest), nullptr);
    ExpectNear(closest, {7, 8, 9});
}

// The level camera: a rig with its camera and aim below it, following the robot along THREE_RAILS.
// `extra` adds objects to the scene.
std::string Level(const glm::vec3& robot, const std::string& rigFields = "",
                  const std::string& extra = "") {
    std::string text = THREE_RAILS;
    // Cuts the list's closing brackets off so that more objects can follow. The search runs from
    // the end because the same two characters also occur earlier, after the viewpoint's rotation
    // for one.
    text.erase(text.rfind("]}"));
    // `rigFields` is spliced into the CharacterCamera component and `extra` into the list of
    // objects; each has to start with its own comma, and each may be empty.
    return text + R"(,
  {"name": "Robot", "transform": {"position": [)" +
           std::to_string(robot.x) + ", " + std::to_string(robot.y) + ", " +
           std::to_string(robot.z) + R"(]}},
  {"name": "Rig", "components": [{"type": "Pim.CharacterCamera", "Robot": {"ref": "Robot"})" +
           rigFields + R"(}],
   "children": [{"name": "Camera", "components": [{"type": "engine.render.Camera"},
                                                  {"type": "Pim.CameraAim"}]}]},
  {"name": "Target", "transform": {"position": [0, 0, 30]},
   "components": [{"type": "Pim.CameraAimTarget"}]})" +
           extra + R"(
]})";
}

using LevelCamera = CameraFixture;

// The first placement and later moves differ: the rig is put straight onto the rail point, and
// only from then on is it smoothed towards a new goal.
TEST_F(LevelCamera, TheRigStartsOnTheRailAndSmoothsAfterTheRobot) {
    Load(Level({-2, 1, 0}));
    engine::Transform& rig = Object("Rig")->GetTransform();
    engine::Transform& robot = Object("Robot")->GetTransform();
    auto& camera = Get<CharacterCamera>("Rig");
    // Holds before any frame has run: loading the scene is enough to make the camera below the rig
    // the current one.
    EXPECT_EQ(CharacterCamera::CurrentCamera(), &Get<engine::render::Camera>("Rig/Camera"));
    Step();
    // The robot at (-2, 1) is 1 from Low and 5 from High, so the rig takes Low's closest point,
    // which has the robot's x and the rail's own y and z.
    ExpectNear(rig.Position(), {-2, 0, -10});
    EXPECT_EQ(camera.CurrentRail(), &Get<CameraRail>("Low"));
    EXPECT_FALSE(camera.IsGliding());

    // Five units along the same rail: the goal moves but the rail does not change, so this is
    // smoothing alone, without a glide.
    robot.SetPosition({3, 1, 0});
    Step();
    EXPECT_GT(rig.Position().x, -2.0F);
    EXPECT_LT(rig.Position().x, -1.5F) << "smoothed over half a second, not jumped";
    Step(150);
    ExpectNear(rig.Position(), {3, 0, -10}, 0.01F);

    // No robot: the rig stays.
    engine::DestroyImmediate(*Object("Robot"));
    Step(50);
    ExpectNear(rig.Position(), {3, 0, -10}, 0.01F);

    // The current camera is reached through a static call, so a rig that is switched off has to
    // withdraw it; otherwise callers would keep a camera that is no longer in use.
    Object("Rig")->SetActive(false);
    EXPECT_EQ(CharacterCamera::CurrentCamera(), nullptr);
}

// The robot climbs from the low rail's reach into the high one's: the rig glides over 0.5 s
// instead of jumping, and then settles on the high rail.
TEST_F(LevelCamera, ChangingRailsGlidesInsteadOfJumping) {
    // A second rig beside it that does not glide, to measure the glide against.
    Load(Level({0, 1, 0}, "", R"(,
  {"name": "Direct", "components": [{"type": "Pim.CharacterCamera", "Robot": {"ref": "Robot"},
                                     "TransitionBetweenRailsTime": 0}]})"));
    engine::Transform& direct = Object("Direct")->GetTransform();
    engine::Transform& rig = Object("Rig")->GetTransform();
    auto& camera = Get<CharacterCamera>("Rig");
    // Settles both rigs on the low rail first, so that they start the change from the same place.
    Step(5);
    ExpectNear(rig.Position(), {0, 0, -10});

    // At height 5 the robot is 5 from Low and 1 from High, so the nearest rail changes and the
    // goal rises by 6 units at once.
    Object("Robot")->GetTransform().SetPosition({0, 5, 0});
    std::vector<float> heights;
    std::vector<bool> gliding;
    for (int step = 0; step < 30; ++step) {
        Step();
        heights.push_back(rig.Position().y);
        gliding.push_back(camera.IsGliding());
        // Steps 1 to 24 lie within the glide. Step 0 is left out because both rigs have only just
        // begun to move, and after the glide both head for the same goal, so the gap closes.
        if (step > 0 && step < 25) {
            EXPECT_LT(rig.Position().y, direct.Position().y - 0.05F)
                << "step " << step << ": the glide holds the goal back";
        }
    }
    EXPECT_EQ(camera.CurrentRail(), &Get<CameraRail>("High"));
    // The rise is 6 units in all. Never falling and staying under 0.4 a step rules out both a jump
    // to the new rail and a swing back towards the old one.
    for (std::size_t i = 1; i < heights.size(); ++i) {
        EXPECT_GE(heights[i], heights[i - 1]) << "step " << i;
        EXPECT_LT(heights[i] - heights[i - 1], 0.4F) << "step " << i << ": no jump";
    }
    // The glide starts in the first step and lasts 0.5 s, 25 steps of 0.02 s.
    EXPECT_TRUE(gliding[0]);
    EXPECT_TRUE(gliding[24]);
    EXPECT_FALSE(gliding[25]);
    EXPECT_LT(heights[24], 6.0F) << "still catching up through the smoothing";
    // The glide only moves the goal; the smoothing behind it still needs these four seconds to
    // bring the rig to the rail's height.
    Step(200);
    ExpectNear(rig.Position(), {0, 6, -10}, 0.01F);
}

// A rail with a viewpoint holds the rig there and turns the camera to its rotation; back on a
// free rail the camera aims at the target again.
TEST_F(LevelCamera, APinnedRailHoldsTheCameraAtItsViewpoint) {
    // The robot stands on the edge of Tower's rectangle, so the pinned rail is the nearest from
    // the first frame on. The shorter smoothing time makes the way back quicker.
    Load(Level({21, 3, 0}, R"(, "SmoothTime": 0.1)"));
    engine::Transform& rig = Object("Rig")->GetTransform();
    engine::Transform& camera = Object("Rig/Camera")->GetTransform();
    auto& aim = Get<CameraAim>("Rig/Camera");
    Step();
    ExpectNear(rig.Position(), {18, 8, -14});  // it starts at the viewpoint
    EXPECT_EQ(aim.RotationTarget(), &Object("Viewpoint")->GetTransform());
    Step(250);
    // Compared as an angle and not by components, since a quaternion and its negative stand for
    // the same rotation.
    EXPECT_LT(
        engine::math::Angle(camera.Rotation(), Object("Viewpoint")->GetTransform().Rotation()),
        0.1F);

    // Taken before the robot leaves, while the camera still has the viewpoint's turn; the end of
    // the test expects this same sideways axis.
    const glm::vec3 right = camera.Right();
    // From (0, 1) the low rail is 1 away and Tower about 19, so the rig has to let go of the
    // viewpoint.
    Object("Robot")->GetTransform().SetPosition({0, 1, 0});
    Step();
    // The release takes two steps: in the first the aim still holds the viewpoint of the rail that
    // was current, and in the second it sees the low rail. Changing the order in which rig and aim
    // update would shift this.
    EXPECT_NE(aim.RotationTarget(), nullptr) << "the aim follows the rail that was current";
    Step();
    EXPECT_EQ(aim.RotationTarget(), nullptr) << "the low rail pins nothing";
    Step(400);
    ExpectNear(rig.Position(), {0, 0, -10}, 0.01F);
    // Aiming only pitches: the camera keeps the viewpoint's sideways turn and looks along the
    // way to the target with its sideways part taken out.
    const glm::vec3 toTarget = glm::vec3(0, 0, 30) - camera.Position();
    ExpectNear(camera.Right(), right, 1e-3F);
    ExpectNear(camera.Forward(), glm::normalize(toTarget - right * glm::dot(right, toTarget)),
               1e-3F);
    EXPECT_EQ(WarningCount(), 0U);
}

using Aim = CameraFixture;

// The camera pitches towards the target and never turns sideways.
TEST_F(Aim, TheCameraOnlyPitchesTowardsTheTarget) {
    Load(R"({"objects": [
  {"name": "Camera", "components": [{"type": "Pim.CameraAim", "SmoothTime": 0.2}]},
  {"name": "Balloon", "transform": {"position": [3, 4, 8]},
   "components": [{"type": "Pim.CameraAimTarget"}]}
]})");
    engine::Transform& camera = Object("Camera")->GetTransform();
    Step();
    // One step is enough to see the direction: the target is above the camera, so the view has to
    // start tilting upwards.
    const float firstPitch = camera.Forward().y;
    EXPECT_GT(firstPitch, 0.0F);
    Step(200);
    // The camera stands at the origin with x as its sideways axis. Dropping the 3 from (3, 4, 8)
    // leaves (0, 4, 8), a pitch of about 26.6 degrees, while the right axis stays (1, 0, 0).
    ExpectNear(camera.Forward(), glm::normalize(glm::vec3(0, 4, 8)), 1e-3F);
    ExpectNear(camera.Right(), {1, 0, 0}, 1e-3F);

    // A target straight to the side gives nothing to pitch to: the camera stays.
    Object("Balloon")->GetTransform().SetPosition(camera.Position() + camera.Right() * 5.0F);
    // With the target on the camera's own right axis, taking the sideways part out leaves a vector
    // of length zero, which has no direction to normalise. The rotation is kept here to show that
    // nothing turns over the next 20 steps.
    const glm::quat before = camera.Rotation();
    Step(20);
    EXPECT_LT(engine::math::Angle(before, camera.Rotation()), 0.01F);
}

// Ten frames run without a target but a single warning is expected, so the aim must not complain
// every frame. The pitch of 10 degrees from the scene stays as it was.
TEST_F(Aim, WithoutAnAimTargetTheCameraStaysAndSaysSo) {
    Load(R"({"objects": [{"name": "Camera", "transform": {"rotation": [10, 0, 0]},
                         "components": [{"type": "Pim.CameraAim"}]}]})");
    Step(10);
    ExpectNear(Object("Camera")->GetTransform().EulerAngles(), {10, 0, 0}, 1e-3F);
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[Camera:Pim.CameraAim] No camera aim target for CameraAim to aim at"});
}

// The instance is a single static slot. Enabling a target takes the slot and warns if another
// holds it; disabling empties the slot only if that target is the one in it.
TEST_F(Aim, ASecondAimTargetIsReportedAndTheLastEnabledWins) {
    Load(R"({"objects": [
  {"name": "First", "components": [{"type": "Pim.CameraAimTarget"}]},
  {"name": "Second", "components": [{"type": "Pim.CameraAimTarget"}]}
]})");
    // The sink is not cleared during the test, so each call returns all warnings so far and the
    // expected lists grow.
    const auto warnings = [this] { return LogSink().Messages(engine::LogLevel::Warning); };
    const std::string second =
        "[Second:Pim.CameraAimTarget] Multiple CameraAimTarget instances detected";
    const std::string first =
        "[First:Pim.CameraAimTarget] Multiple CameraAimTarget instances detected";
    EXPECT_EQ(CameraAimTarget::Instance(), &Get<CameraAimTarget>("Second"));
    EXPECT_EQ(warnings(), std::vector<std::string>{second});

    Object("First")->SetActive(false);
    EXPECT_EQ(CameraAimTarget::Instance(), &Get<CameraAimTarget>("Second"))
        << "another one going leaves the instance";
    Object("Second")->SetActive(false);
    EXPECT_EQ(CameraAimTarget::Instance(), nullptr);
    // The slot is empty at this point, so Second takes it without a warning and frees it again.
    Object("Second")->SetActive(true);
    Object("Second")->SetActive(false);
    EXPECT_EQ(warnings(), std::vector<std::string>{second}) << "one at a time is no second";

    // Two again; the instance goes first, so the other one finds no instance when it goes.
    Object("First")->SetActive(true);
    Object("Second")->SetActive(true);
    Object("Second")->SetActive(false);
    Object("First")->SetActive(false);
    // First takes the empty slot silently, then Second replaces it and warns. Second leaves and
    // empties the slot, although First is still enabled. When First goes it finds the slot empty
    // instead of itself, which brings its own warning.
    EXPECT_EQ(warnings(), (std::vector<std::string>{second, second, first}));
}

// Buttons in a scene hold the camera to a view and let it go again.
TEST_F(Aim, SceneEventsSetAndUnsetTheRotationTarget) {
    // The probes stand in for buttons: firing OnFire calls the named method on the named
    // component, with the view's transform as the argument for SetRotation and none for
    // UnsetRotation.
    Load(R"({"objects": [
  {"name": "Camera", "components": [{"type": "Pim.CameraAim"}]},
  {"name": "View", "transform": {"rotation": [0, 30, 0]}},
  {"name": "Target", "transform": {"position": [0, 0, 10]},
   "components": [{"type": "Pim.CameraAimTarget"}]},
  {"name": "Hold", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Camera"}, "Component": "Pim.CameraAim", "Method": "SetRotation",
      "Argument": {"ref": "View"}}]}]},
  {"name": "Free", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Camera"}, "Component": "Pim.CameraAim", "Method": "UnsetRotation"}]}]}
]})");
    auto& aim = Get<CameraAim>("Camera");
    // The target is set within the call itself, with no frame in between; only the turn towards it
    // takes time.
    Get<reflect_test::Probe>("Hold").OnFire.Invoke();
    EXPECT_EQ(aim.RotationTarget(), &Object("View")->GetTransform());
    Step(200);
    // Held to a view the camera takes over the whole rotation, sideways turn included, unlike
    // aiming at a target, which only pitches.
    EXPECT_NEAR(Object("Camera")->GetTransform().EulerAngles().y, 30.0F, 0.01F);
    Get<reflect_test::Probe>("Free").OnFire.Invoke();
    EXPECT_EQ(aim.RotationTarget(), nullptr);
    EXPECT_EQ(WarningCount(), 0U);
}

using Helpers = CameraFixture;

// A follower trails the offset in its target's own space on the axes it follows, and goes back
// to where it woke once the target is gone.
TEST_F(Helpers, SmoothFollowTrailsTheOffsetOnItsAxes) {
    Load(R"({"objects": [
  {"name": "Kite", "transform": {"position": [2, 0, 0], "rotation": [0, 90, 0]}},
  {"name": "Eye", "transform": {"position": [0, 0, -7]},
   "components": [{"type": "Pim.SmoothFollow", "Target": {"ref": "Kite"}}]}
]})");
    engine::Transform& eye = Object("Eye")->GetTransform();
    // The goal lies 12 units away in x, so after one frame the eye must still be near its start.
    Step();
    EXPECT_LT(eye.Position().x, 1.0F) << "smoothed, not jumped";
    // Two seconds to settle. The turned offset is added to the kite's position, so x ends at 2 +
    // 10 = 12, while z keeps the eye's own -7.
    Step(100);
    // (0, 5, 10) turned a quarter about up is (10, 5, 0); z does not follow by default.
    ExpectNear(eye.Position(), {12, 5, -7}, 0.01F);

    // Moved away on all three axes before the target goes. The way back uses the followed axes
    // alone: x and y return to the 0 they had on waking, while z stays at the 3 set here and not
    // at the original -7.
    eye.SetPosition({3, 3, 3});
    engine::DestroyImmediate(*Object("Kite"));
    Step(100);
    ExpectNear(eye.Position(), {0, 0, 3}, 0.01F);
}

TEST_F(Helpers, HorizontalFieldOfViewKeepsTheViewAcrossScreenShapes) {
    struct Row {
        const char* name;
        float horizontal;
        glm::vec2 screen;
        float vertical;
    };
    // The field of view of 33 in the scene text is a marker: it should survive only in the last
    // row, where the component leaves the camera alone.
    const std::vector<Row> rows = {
        {"16:9", 60, {1920, 1080}, 44.25F},
        {"4:3", 60, {1024, 768}, 52.41F},
        {"square", 60, {800, 800}, 60.0F},
        {"past a right angle: the camera keeps its own", 120, {1920, 1080}, 33.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        Load(R"({"objects": [{"name": "Camera", "components": [
           {"type": "engine.render.Camera", "Projection": "Perspective", "FieldOfView": 33},
           {"type": "Pim.Utils.HorizontalFOV", "HorizontalFieldOfView": )" +
             std::to_string(row.horizontal) + "}]}]}");
        auto& camera = Get<engine::render::Camera>("Camera");
        // Replaces the screen size the camera would otherwise use, so that one headless engine can
        // try every shape. It has to be set before the step that computes the angle.
        camera.SetScreenSizeOverride(row.screen);
        Step();
        EXPECT_NEAR(camera.FieldOfView, row.vertical, 0.01F);
    }
}

// Drag to pan, with a finger on a 1280 × 720 screen.
class Panning : public CameraFixture {
protected:
    Panning() {
        // Makes the engine's frames read the test's input, so that a queued touch takes effect in
        // the Step that follows it.
        GetEngine().AddSystem(*input);
        Load(R"({"objects": [
  {"name": "Diorama", "components": [{"type": "Pim.DragToPan"}]},
  {"name": "TurnHome", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Diorama"}, "Component": "Pim.DragToPan", "Method": "SetHomeRotation",
      "Argument": [0, 30, 0]}]}]},
  {"name": "ResetHome", "components": [{"type": "Test.Probe", "OnFire": [
     {"Target": {"ref": "Diorama"}, "Component": "Pim.DragToPan",
      "Method": "SetDefaultHomeRotation"}]}]}
]})");
        // Lets the scene wake and take its resting view as home before a test sends its first
        // touch.
        Step();
    }

    float Yaw() { return Wrapped(Object("Diorama")->GetTransform().EulerAngles().y); }
    // Measured from the component's current home and not from zero, so it stays right when the
    // home changes.
    float FromHome() {
        return engine::math::Angle(Get<DragToPan>("Diorama").HomeRotation(),
                                   Object("Diorama")->GetTransform().Rotation());
    }
    // Brings an angle between 0 and 360 into -180 to 180: 357.5 becomes -2.5, so a turn to the
    // other side shows up as a negative yaw.
    static float Wrapped(float degrees) { return degrees > 180.0F ? degrees - 360.0F : degrees; }

    Inputs::testing::CurrentInput input;
};

TEST_F(Panning, AQuarterScreenDragTurnsTwoAndAHalfDegreesAndReleaseGoesHome) {
    // The press gets a frame of its own, so that the move that follows is measured from this
    // point.
    input->QueueTouchDown(0, {100, 300});
    Step();
    // From 100 to 420 is 320 of 1280 pixels, a quarter of the width. At 10 degrees for a full
    // width that is 2.5 degrees; the height does not change, so there is no pitch.
    input->QueueTouchMove(0, {420, 300});
    Step();
    // The view is smoothed towards the dragged angle, so it gets 0.6 s with the finger held still.
    Step(30);
    EXPECT_NEAR(Yaw(), 2.5F, 0.01F) << "turned about its up axis, rightwards";
    EXPECT_NEAR(FromHome(), 2.5F, 0.01F);

    input->QueueTouchUp(0, {420, 300});
    Step(25);  // half a second: on the way back
    EXPECT_GT(FromHome(), 0.0F);
    Step(100);
    EXPECT_LT(FromHome(), 0.01F);
}

TEST_F(Panning, NoDragTakesTheViewBeyondMaxAngleFromHome) {
    input->QueueTouchDown(0, {0, 0});
    Step();
    float x = 0.0F;
    // Sixty screen widths ask for 600 degrees in all, far past the limit of 40. The limit is
    // checked after each frame, so the view may not overshoot and come back either.
    for (int frame = 0; frame < 60; ++frame) {
        x += 1280.0F;  // a whole screen width each frame: 10 degrees
        input->QueueTouchMove(0, {x, 600});
        Step();
        EXPECT_LE(FromHome(), 40.0F + 1e-2F) << "frame " << frame;
    }
    // Guards the loop above against passing for the wrong reason: a drag that did nothing would
    // also stay below 40.
    EXPECT_GT(FromHome(), 39.0F);
}

// No finger is down in this test. Changing the home is enough to make the view travel there, and
// the three seconds give the smoothing time to arrive.
TEST_F(Panning, ANewHomeIsWhereTheViewRestsUntilTheDefaultComesBack) {
    Get<reflect_test::Probe>("TurnHome").OnFire.Invoke();
    Step(150);
    EXPECT_NEAR(Yaw(), 30.0F, 0.01F);
    Get<reflect_test::Probe>("ResetHome").OnFire.Invoke();
    Step(150);
    EXPECT_NEAR(Yaw(), 0.0F, 0.01F);
}

// A test room 10 wide, 4 deep and 3 high, seen by the main camera at z −10; its panel has a
// slider and a text for each quantity but the camera depth's text.
constexpr const char* ROOM = R"({"objects": [
  {"name": "Room", "children": [
     {"name": "Left", "transform": {"position": [-10, 0, 0]}},
     {"name": "Right", "transform": {"position": [10, 0, 0]}},
     {"name": "Back", "transform": {"position": [0, 0, 4]}},
     {"name": "Roof", "transform": {"position": [0, 3, 0]}}]},
  {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
   "components": [{"type": "engine.render.Camera", "Projection": "Perspective",
                   "FieldOfView": 60}]},
  {"name": "Panel", "children": [
     {"name": "Width", "components": [{"type": "engine.ui.Slider"}, {"type": "engine.ui.Text"}]},
     {"name": "Depth", "components": [{"type": "engine.ui.Slider"}, {"type": "engine.ui.Text"}]},
     {"name": "Height", "components": [{"type": "engine.ui.Slider"}, {"type": "engine.ui.Text"}]},
     {"name": "Zoom", "components": [{"type": "engine.ui.Slider"}]},
     {"name": "Lens", "components": [{"type": "engine.ui.Slider"}, {"type": "engine.ui.Text"}]}],
   "components": [{"type": "Pim.UI.RoomResizer",
     "WallLeft": {"ref": "Room/Left"}, "WallRight": {"ref": "Room/Right"},
     "BackWall": {"ref": "Room/Back"}, "Roof": {"ref": "Room/Roof"},
     "WidthSlider": {"ref": "Panel/Width"}, "WidthIndicatorText": {"ref": "Panel/Width"},
     "DepthSlider": {"ref": "Panel/Depth"}, "DepthIndicatorText": {"ref": "Panel/Depth"},
     "HeightSlider": {"ref": "Panel/Height"}, "HeightIndicatorText": {"ref": "Panel/Height"},
     "CameraDepthSlider": {"ref": "Panel/Zoom"},
     "CameraFOVSlider": {"ref": "Panel/Lens"}, "CameraFOVIndicatorText": {"ref": "Panel/Lens"},
     "MaxDepth": 8}]}
]})";

TEST_F(Helpers, TheRoomResizerShowsAndChangesTheRoomAndItsCamera) {
    Load(ROOM);
    struct Row {
        const char* slider;
        float startValue;   // the slider's value once the panel is enabled
        const char* start;  // its text then ("" for none)
        float moveTo;
        const char* shown;
    };
    // A slider runs from 0 to 1 over the range of its quantity. Width goes from 8 to 15, so 10
    // shows as 2/7 and the middle is 11.5. Height goes from 1.5 to 10, so 3 shows as 1.5/8.5.
    // Depth ends at the MaxDepth of 8, and the lens goes from 1 to 179 degrees, with 90 in the
    // middle.
    const std::vector<Row> rows = {
        {"Width", 2.0F / 7.0F, "10", 0.5F, "11.5"}, {"Depth", 0.5F, "4", 1.0F, "8"},
        {"Height", 1.5F / 8.5F, "3", 0.0F, "1.5"},  {"Zoom", 0.625F, "", 1.0F, ""},
        {"Lens", 59.0F / 178.0F, "60", 0.5F, "90"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slider);
        const std::string path = std::string("Panel/") + row.slider;
        auto& slider = Get<engine::ui::Slider>(path);
        EXPECT_EQ(slider.MinValue, 0.0F);
        EXPECT_EQ(slider.MaxValue, 1.0F);
        EXPECT_NEAR(slider.Value(), row.startValue, 1e-6F);
        // Zoom has no text component, so its row skips both text checks.
        if (auto* text = Object(path)->GetComponent<engine::ui::Text>()) {
            EXPECT_EQ(text->Value, row.start);
        }
        // The change is passed on within the call: the text is read right after it, with no frame
        // in between.
        slider.SetValue(row.moveTo);
        if (auto* text = Object(path)->GetComponent<engine::ui::Text>()) {
            EXPECT_EQ(text->Value, row.shown);
        }
    }
    // The width is the distance of each wall from the middle, so one slider moves both walls in
    // opposite directions.
    EXPECT_EQ(Object("Room/Left")->GetTransform().LocalPosition().x, -11.5F);
    EXPECT_EQ(Object("Room/Right")->GetTransform().LocalPosition().x, 11.5F);
    EXPECT_EQ(Object("Room/Back")->GetTransform().LocalPosition().z, 8.0F);
    EXPECT_EQ(Object("Room/Roof")->GetTransform().LocalPosition().y, 1.5F);
    // The camera's z runs from -15 to -7, which is why -10 showed as 0.625 and the slider's end
    // brings it to -7.
    EXPECT_EQ(Object("Eye")->GetTransform().LocalPosition().z, -7.0F);
    EXPECT_EQ(Get<engine::render::Camera>("Eye").FieldOfView, 90.0F);
    EXPECT_EQ(WarningCount(), 0U);
}

// Enabling the panel again listens once, not twice; while it is off the sliders change nothing.
TEST_F(Helpers, TheRoomResizerListensOnlyWhileEnabled) {
    Load(ROOM);
    auto& panel = Get<UI::RoomResizer>("Panel");
    auto& width = Get<engine::ui::Slider>("Panel/Width");
    panel.SetEnabled(false);
    // If the panel still listened, the slider's end would put the wall at 15 instead of leaving it
    // at 10.
    width.SetValue(1.0F);
    EXPECT_EQ(Object("Room/Right")->GetTransform().LocalPosition().x, 10.0F);

    panel.SetEnabled(true);
    // The room is the source of truth when the panel is enabled: the 1 set while it was off is
    // overwritten with the value for the unchanged width of 10.
    EXPECT_NEAR(width.Value(), 2.0F / 7.0F, 1e-6F) << "set again from the room";
    int calls = 0;
    width.OnValueChanged.AddListener([&](float) { ++calls; });
    // Counted with the test's own listener included. A panel that failed to stop listening, or
    // listened twice, would leave a higher count after going off and on.
    const std::size_t before = width.OnValueChanged.ListenerCount();
    panel.SetEnabled(false);
    panel.SetEnabled(true);
    EXPECT_EQ(width.OnValueChanged.ListenerCount(), before);
    width.SetValue(0.0F);
    EXPECT_EQ(Object("Room/Left")->GetTransform().LocalPosition().x, -8.0F);
    // One call in all: the move to 0 is heard once, and switching the panel off and on told the
    // listener nothing.
    EXPECT_EQ(calls, 1);
}

TEST_F(Helpers, TheRoomResizerLeavesASliderWithNothingToChange) {
    std::string text = ROOM;
    const std::string roof = R"("Roof": {"ref": "Room/Roof"},)";
    // The piece removed includes its trailing comma, so the rest stays valid JSON. If ROOM's
    // wording changes and the piece is not found, erase throws std::out_of_range, so the test
    // cannot silently run with the roof in place.
    text.erase(text.find(roof), roof.size());
    Load(text);
    // With the roof wired this slider would start at 1.5/8.5, so 0 shows that the panel did not
    // write to it.
    EXPECT_EQ(Get<engine::ui::Slider>("Panel/Height").Value(), 0.0F) << "not set from the room";
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{"[Panel:Pim.UI.RoomResizer] Nothing to change the height "
                                       "of; its slider is left alone"});
}

}  // namespace
}  // namespace Pim

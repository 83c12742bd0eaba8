#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/LocalBounds.h"
#include "game/robot/RobotAnimationLayer.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"
#include "tests/game/robot/RobotFixture.h"
#include "tests/game/robot/RobotRig.h"

namespace Pim::Robots::testing {

// Stands in for the robot's animation: records the mood layers it is given.
class MoodRecorder : public Utils::CustomComponent, public IRobotAnimation {
public:
    std::vector<int> Layers;
    void SetLayer(int layer) override { Layers.push_back(layer); }
    PIM_REFLECTABLE(MoodRecorder);
};
PIM_REFLECT(MoodRecorder, "Test.MoodRecorder", .Base<Utils::CustomComponent>());

namespace {

using PartType = RobotPart::PartType;
using Blueprint = Users::User::RobotBlueprint;

class RobotModels : public RobotFixture {
protected:
    RobotModels() { engine::TypeRegistry::Instance().Register<MoodRecorder>(); }

    RobotModel& LoadRig(const std::string& extraComponents = "") {
        const auto roots = LoadScene(RigScene(extraComponents));
        robot = roots.at(1);
        return *robot->GetComponent<RobotModel>();
    }
    // "head/body/legs" as identifiers, "-" for an empty slot.
    static std::string Slots(const RobotModel& model) {
        std::string text;
        for (PartType type : {PartType::Head, PartType::Body, PartType::Legs}) {
            const RobotPart* part = model.GetPart(type);
            text += (text.empty() ? "" : "/") + (part != nullptr ? part->PartId() : "-");
        }
        return text;
    }

    engine::Ref<engine::GameObject> robot;
};

// Parts go to their own bones, at the bone's origin whatever pose they had; a second head
// replaces the first, which goes with its sounds switched off.
TEST_F(RobotModels, PartsFillTheirSlotsAndReplaceWhatWasThere) {
    RobotModel& model = LoadRig();
    EXPECT_EQ(model.SetPart(nullptr), nullptr);
    EXPECT_EQ(Slots(model), "-/-/-");

    RobotPart* legs = RobotPart::LoadRobotPart("mekko_robot1_legs");
    legs->GetTransform().SetPosition(glm::vec3(7.0F, 1.0F, 2.0F));
    legs->GetTransform().SetLocalScale(glm::vec3(3.0F));
    EXPECT_EQ(model.SetPart(legs), legs);
    EXPECT_EQ(legs->GetTransform().Parent(), model.GetBone(PartType::Legs));
    EXPECT_EQ(legs->GetTransform().Position(), glm::vec3(0.0F, -0.5F, 0.0F));
    EXPECT_EQ(legs->GetTransform().LocalScale(), glm::vec3(1.0F));

    RobotPart* firstHead = model.LoadPart("mekko_robot1_head", engine::Color::Red());
    ASSERT_NE(firstHead, nullptr);
    EXPECT_EQ(firstHead->Color, engine::Color::Red());
    model.LoadPart("mekko_robot1_body", engine::Color::Blue());
    EXPECT_EQ(Slots(model), "mekko_robot1_head/mekko_robot1_body/mekko_robot1_legs");
    EXPECT_TRUE(model.IsComplete());

    model.ActivateSounds();
    const engine::Ref<engine::GameObject> oldSounds = firstHead->SoundContainer;
    const engine::Ref<RobotPart> oldHead = firstHead;
    EXPECT_TRUE(oldSounds->ActiveInHierarchy());
    model.LoadPart("mekko_robot3_head", engine::Color::White());
    EXPECT_FALSE(oldSounds->ActiveSelf());
    EXPECT_EQ(Slots(model), "mekko_robot3_head/mekko_robot1_body/mekko_robot1_legs");
    Step();
    EXPECT_FALSE(oldHead);

    // An identifier that loads nothing leaves the slot as it was.
    EXPECT_EQ(model.LoadPart("", engine::Color::Red()), nullptr);
    EXPECT_EQ(model.LoadPart("mekko_robot9_body", engine::Color::Red()), nullptr);
    EXPECT_EQ(Slots(model), "mekko_robot3_head/mekko_robot1_body/mekko_robot1_legs");

    model.RemoveAllParts();
    EXPECT_EQ(Slots(model), "-/-/-");
    EXPECT_FALSE(model.IsComplete());
}

// A part's mood reaches the robot's animation when it is fitted; a part without one leaves
// the mood as it was.
TEST_F(RobotModels, FittedPartsGiveTheirMoods) {
    RobotModel& model = LoadRig(R"({"type": "Test.MoodRecorder"})");
    for (const char* part :
         {"mekko_robot1_head", "mekko_robot1_body", "mekko_robot3_head", "mekko_robot2_legs"}) {
        model.LoadPart(part, engine::Color::White());
    }
    EXPECT_EQ(robot->GetComponent<MoodRecorder>()->Layers,
              (std::vector<int>{static_cast<int>(RobotLayer::Happy),
                                static_cast<int>(RobotLayer::Angry)}));
}

// A dropped part flies to its bone with the scene's curve and lands there; a body sets off one
// effect at each joint, a head one at its own bone.
TEST_F(RobotModels, DroppedPartsAnimateIntoPlaceWithTheirEffects) {
    AddTemplate("Sparkle", R"({"name": "Sparkle"})");
    RobotModel& model = LoadRig();
    const CurveAndDuration half(engine::AnimationCurve::Linear(0, 0, 1, 1), 0.5F);
    std::vector<std::string> story;
    const auto sparkles = [] {
        std::string where;
        for (engine::GameObject* object : engine::FindAllObjects()) {
            if (object->Name() == "Sparkle") {
                where += " y=" + std::to_string(object->GetTransform().Position().y).substr(0, 4);
            }
        }
        return where;
    };

    RobotPart* body = RobotPart::LoadRobotPart("mekko_robot2_body");
    body->GetTransform().SetPosition(glm::vec3(2.0F, 0.0F, 0.0F));
    model.AnimateSetPart(body, half, "Sparkle", [&] { story.push_back("body in" + sparkles()); });
    Step();
    story.push_back("frame 1 x=" + std::to_string(body->GetTransform().Position().x).substr(0, 3));
    Step();
    EXPECT_EQ(body->GetTransform().Parent(), model.GetBone(PartType::Body));

    RobotPart* head = RobotPart::LoadRobotPart("mekko_robot2_head");
    model.AnimateSetPart(head, half, "Sparkle", [&] { story.push_back("head in" + sparkles()); });
    Step(2);
    model.AnimateSetPart(nullptr, half, "Sparkle", [&] { story.push_back("never"); });
    Step(2);
    EXPECT_EQ(story, (std::vector<std::string>{"frame 1 x=1.0", "body in y=0.50 y=-0.5",
                                               "head in y=0.50 y=-0.5 y=0.50"}));
    EXPECT_EQ(Slots(model), "mekko_robot2_head/mekko_robot2_body/-");
}

// The nearest part as the camera sees it: head and legs count from four times their bones'
// distance from the body's, ties go to the head, then the body, and an empty slot answers none.
TEST_F(RobotModels, ClosestPartOnScreen) {
    RobotModel& model = LoadRig();
    for (const char* part : {"mekko_robot1_head", "mekko_robot1_body", "mekko_robot1_legs"}) {
        model.LoadPart(part, engine::Color::White());
    }
    Step();
    struct Row {
        float y;
        const char* expected;
    };
    // The head's reference is 2 m above the body's bone, the legs' 2 m below.
    const std::vector<Row> rows{
        {3.0F, "mekko_robot1_head"}, {1.0F, "mekko_robot1_head"},  {0.99F, "mekko_robot1_body"},
        {0.0F, "mekko_robot1_body"}, {-1.0F, "mekko_robot1_body"}, {-1.01F, "mekko_robot1_legs"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        const RobotPart* part = model.GetClosestPart(glm::vec3(0.3F, row.y, 0.0F));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->PartId(), row.expected);
    }
    model.RemovePart(PartType::Legs);
    EXPECT_EQ(model.GetClosestPart(glm::vec3(0.0F, -3.0F, 0.0F)), nullptr);
}

// Blueprints: saving past the end appends empty ones (colours all zero), an empty slot saves as
// "" and opaque white, and a blueprint with a gap rebuilds a model with that gap.
TEST_F(RobotModels, SavingAndRebuildingBlueprints) {
    RobotModel& model = LoadRig();
    Users::User& user = Users::UserData::CurrentUser();
    const Blueprint first{"mekko_robot1_head",  "mekko_robot1_body",    "mekko_robot1_legs",
                          engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};
    user.BuiltRobots = {first};

    model.LoadPart("mekko_robot2_head", engine::Color::Yellow());
    model.LoadPart("mekko_robot4_legs", engine::Color::Cyan());
    model.SaveRobot(3);
    const Blueprint empty{
        "", "", "", engine::Color::Clear(), engine::Color::Clear(), engine::Color::Clear()};
    const Blueprint saved{"mekko_robot2_head",    "",
                          "mekko_robot4_legs",    engine::Color::Yellow(),
                          engine::Color::White(), engine::Color::Cyan()};
    EXPECT_EQ(user.BuiltRobots, (std::vector<Blueprint>{first, empty, empty, saved}));

    model.LoadSavedRobot(0);
    EXPECT_EQ(Slots(model), "mekko_robot1_head/mekko_robot1_body/mekko_robot1_legs");
    EXPECT_EQ(model.GetPart(PartType::Body)->Color, engine::Color::Green());
    model.LoadSavedRobot(3);
    EXPECT_EQ(Slots(model), "mekko_robot2_head/-/mekko_robot4_legs");
    EXPECT_FALSE(model.IsComplete());
    model.LoadSavedRobot(4);
    EXPECT_EQ(Slots(model), "-/-/-");
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

// Content changed between versions: a saved identifier that no longer loads is reported, its
// slot stays empty, and saving the model gives the profile the identifier back untouched until
// the child puts another part there.
TEST_F(RobotModels, APartThatNoLongerLoadsKeepsItsSavedIdentifier) {
    RobotModel& model = LoadRig();
    Users::User& user = Users::UserData::CurrentUser();
    const engine::Color gold(1.0F, 0.8F, 0.1F);
    user.BuiltRobots = {{"mekko_retired_head", "mekko_robot1_body", "mekko_robot1_legs", gold,
                         engine::Color::Green(), engine::Color::Blue()}};
    const Blueprint before = user.BuiltRobots[0];

    model.LoadSavedRobot(0);
    Step();
    EXPECT_EQ(Slots(model), "-/mekko_robot1_body/mekko_robot1_legs");
    ASSERT_EQ(ErrorCount(), 1U);
    EXPECT_EQ(Messages(engine::LogLevel::Error)[0].rfind(
                  "Couldn't find robot part mekko_retired_head", 0),
              0U);
    model.SaveRobot(0);
    Users::UserData::SaveAllUsers();
    EXPECT_EQ(user.BuiltRobots[0], before);
    EXPECT_NE(Users::UserData::Backend().Get("User " + user.Id).find("mekko_retired_head"),
              std::string::npos);

    model.LoadPart("mekko_robot2_head", engine::Color::Red());
    model.SaveRobot(0);
    EXPECT_EQ(user.BuiltRobots[0].Head, "mekko_robot2_head");
    EXPECT_EQ(user.BuiltRobots[0].HeadColor, engine::Color::Red());
}

// The model's bounds take in every part under it, in the model's own space.
TEST_F(RobotModels, ModelBoundsCoverAllItsParts) {
    RobotModel& model = LoadRig();
    model.LoadPart("mekko_robot1_head", engine::Color::White());
    model.LoadPart("mekko_robot1_legs", engine::Color::White());
    const engine::Bounds bounds = model.Bounds();
    // The head stands 0.6 m on the top bone; the feet reach 0.62 m below the bottom one.
    EXPECT_NEAR(bounds.Max().y, 1.1F, 1e-5F);
    EXPECT_NEAR(bounds.Min().y, -1.12F, 1e-5F);

    // Hidden with its box, the model measures the same; a part switched off inside it does not
    // count.
    robot->SetActive(false);
    const engine::Bounds hidden = GenerateLocalBounds(model.GetTransform());
    EXPECT_EQ(hidden.Min(), bounds.Min());
    EXPECT_EQ(hidden.Max(), bounds.Max());
    model.GetPart(PartType::Legs)->GetGameObject().SetActive(false);
    EXPECT_NEAR(GenerateLocalBounds(model.GetTransform()).Min().y, 0.5F, 1e-5F);
}

// A damaged or outdated profile names, in one slot, something that is not a part of that slot:
// the slot stays empty, nothing lands in another slot, and saving gives the entry back as read.
TEST_F(RobotModels, ASavedSlotNamingSomethingElseStaysEmptyAndIsKept) {
    AddTemplate("plain_crate", R"({"name": "plain_crate"})");
    struct Row {
        const char* name;
        Blueprint saved;
        const char* slots;
    };
    const engine::Color pink(1.0F, 0.4F, 0.7F);
    const std::vector<Row> rows{
        {"legs saved as the head",
         {"mekko_robot2_legs", "mekko_robot1_body", "", pink, pink, engine::Color::White()},
         "-/mekko_robot1_body/-"},
        {"a template that is no part",
         {"mekko_robot1_head", "plain_crate", "mekko_robot1_legs", pink, pink, pink},
         "mekko_robot1_head/-/mekko_robot1_legs"},
        {"a head in every slot",
         {"mekko_robot3_head", "mekko_robot3_head", "mekko_robot3_head", pink, pink, pink},
         "mekko_robot3_head/-/-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RobotModel& model = LoadRig();
        Users::User& user = Users::UserData::CurrentUser();
        user.BuiltRobots = {row.saved};
        model.LoadSavedRobot(0);
        Step();
        EXPECT_EQ(Slots(model), row.slots);
        model.SaveRobot(0);
        EXPECT_EQ(user.BuiltRobots[0], row.saved);
        engine::DestroyImmediate(*robot);
    }
    EXPECT_EQ(engine::FindByName("plain_crate", engine::IncludeInactive::Yes), nullptr);
    EXPECT_EQ(engine::FindByName("mekko_robot2_legs", engine::IncludeInactive::Yes), nullptr);
}

}  // namespace
}  // namespace Pim::Robots::testing

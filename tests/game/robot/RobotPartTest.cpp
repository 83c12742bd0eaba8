#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/Template.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/FacialExpressions.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {
namespace {

using PartType = RobotPart::PartType;
using RobotParts = RobotFixture;

engine::Color Tint(const RobotPart& part) {
    auto* renderer = part.GetGameObject().GetComponent<engine::render::MeshRenderer>();
    return renderer != nullptr ? renderer->SubMeshMaterial(0)->GetColor(RobotPart::TintColorName)
                               : engine::Color::Clear();
}

// The loader's four outcomes, and what each leaves behind in the scene and the log.
TEST_F(RobotParts, LoadingByIdentifierGivesThePartOrOneErrorAndNoLeftovers) {
    AddTemplate("plain_crate", R"({"name": "plain_crate", "children": [{"name": "Lid"}]})");
    struct Row {
        const char* name;
        const char* identifier;
        bool loads;
        const char* error;  // the start of the one error expected, or null for none
    };
    const std::vector<Row> rows{
        {"empty", "", false, nullptr},
        {"white space", " \t ", false, nullptr},
        {"no such template", "mekko_robot9_head", false,
         "Couldn't find robot part mekko_robot9_head"},
        {"not a part", "plain_crate", false, "plain_crate does not have a RobotPart component!"},
        {"a part", "mekko_robot1_head", true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t errorsBefore = ErrorCount();
        RobotPart* part = RobotPart::LoadRobotPart(row.identifier);
        Step();
        const std::vector<std::string> errors = Messages(engine::LogLevel::Error);
        if (row.error == nullptr) {
            EXPECT_EQ(ErrorCount(), errorsBefore);
        } else {
            ASSERT_EQ(ErrorCount(), errorsBefore + 1);
            EXPECT_EQ(errors.back().rfind(row.error, 0), 0U) << errors.back();
        }
        EXPECT_EQ(part != nullptr, row.loads);
        if (part != nullptr) {
            EXPECT_EQ(part->PartId(), row.identifier);
            EXPECT_EQ(part->Type, PartType::Head);
            EXPECT_EQ(part->GhostVersion, "mekko_robot1_head_ghost");
        }
    }
    // The copy without a part is gone by the end of its frame.
    EXPECT_EQ(engine::FindByName("plain_crate", engine::IncludeInactive::Yes), nullptr);
    EXPECT_EQ(WarningCount(), 0U);
}

// Every part the content ships loads by its name, fills the slot its name says, and has a ghost
// that loads too, a "_Tint" to paint and a switched-off sound holder.
TEST_F(RobotParts, EveryShippedPartLoadsWithGhostTintAndSounds) {
    int parts = 0;
    for (const std::string& name : content->Catalogue().Names(engine::AssetKind::Template)) {
        if (name.rfind("mekko_", 0) != 0 || name.ends_with("_ghost")) {
            continue;
        }
        SCOPED_TRACE(name);
        ++parts;
        RobotPart* part = RobotPart::LoadRobotPart(name);
        ASSERT_NE(part, nullptr);
        const PartType expected = name.ends_with("_head")   ? PartType::Head
                                  : name.ends_with("_body") ? PartType::Body
                                                            : PartType::Legs;
        EXPECT_EQ(part->Type, expected);
        EXPECT_GT(part->Bounds().Size().y, 0.1F);
        ASSERT_NE(content->Catalogue().FindTemplate(part->GhostVersion), nullptr);
        EXPECT_EQ(content->Catalogue()
                      .FindTemplate(part->GhostVersion)
                      ->Root()
                      .dump()
                      .find("Pim.RobotPart"),
                  std::string::npos);
        ASSERT_NE(part->SoundContainer.Get(), nullptr);
        EXPECT_FALSE(part->SoundContainer->ActiveInHierarchy());
        part->ActivateSounds();
        EXPECT_TRUE(part->SoundContainer->ActiveInHierarchy());
        part->Color = engine::Color(0.5F, 0.25F, 1.0F);
        Step();
        EXPECT_EQ(Tint(*part), engine::Color(0.5F, 0.25F, 1.0F));
    }
    EXPECT_GE(parts, 12);
    for (const char* slot : {"head", "body", "legs"}) {
        EXPECT_NE(content->Catalogue().FindTemplate(std::string("mekko_robot1_") + slot), nullptr);
    }
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

// Paint reaches the part's own material in the frame it is set; another copy of the same
// template, and a scene object drawn with the same material asset, keep their colours.
TEST_F(RobotParts, PaintTintsOnlyThatCopy) {
    const auto roots = LoadScene(R"({"objects": [
      {"template": "mekko_robot2_head", "name": "Painted",
       "components": [{"type": "Pim.RobotPart", "Color": "#FF0000"}]},
      {"template": "mekko_robot2_head", "name": "Plain"},
      {"name": "Floor", "components": [
        {"type": "engine.render.MeshFilter", "Model": "models/box.obj"},
        {"type": "engine.render.MeshRenderer", "Materials": ["RobotPart"]}]}
    ]})");
    ASSERT_EQ(roots.size(), 3U);
    auto* painted = roots[0]->GetComponent<RobotPart>();
    auto* plain = roots[1]->GetComponent<RobotPart>();
    auto* floor = roots[2]->GetComponent<engine::render::MeshRenderer>();
    Step();
    EXPECT_EQ(Tint(*painted), engine::Color::Red());
    const engine::Color plainTint = Tint(*plain);

    painted->Color = engine::Color::Green();
    Step();
    EXPECT_EQ(Tint(*painted), engine::Color::Green());
    EXPECT_EQ(Tint(*plain), plainTint);
    EXPECT_EQ(floor->SubMeshMaterial(0)->GetColor(RobotPart::TintColorName),
              engine::Color::White());
}

// The first robot's head shows a face screen: its face starts on the sheet's first cell, an
// expression moves the cell on that copy's own face material only, and paint leaves the face
// as it is.
TEST_F(RobotParts, TheFirstHeadsFaceShowsOneCellOfTheSheet) {
    const auto roots = LoadScene(R"({"objects": [
      {"template": "mekko_robot1_head", "name": "Smiling",
       "components": [{"type": "Pim.RobotPart", "Color": "#FF0000"}]},
      {"template": "mekko_robot1_head", "name": "Other"}]})");
    ASSERT_EQ(roots.size(), 2U);
    Step();
    const auto cell = [](engine::GameObject& head) {
        const engine::render::Material* face = head.GetTransform()
                                                   .Find("Face")
                                                   ->GetGameObject()
                                                   .GetComponent<engine::render::MeshRenderer>()
                                                   ->SubMeshMaterial(0);
        return face->GetFloatArray(FacialExpressions::SCALE_OFFSET);
    };
    EXPECT_EQ(cell(*roots[0]), (std::vector<float>{0.5F, 0.125F, 0.0F, 0.875F}));
    roots[0]->GetComponent<FacialExpressions>()->SetExpression(5);  // third row, right
    Step();
    EXPECT_EQ(cell(*roots[0]), (std::vector<float>{0.5F, 0.125F, 0.5F, 0.625F}));
    EXPECT_EQ(cell(*roots[1]), (std::vector<float>{0.5F, 0.125F, 0.0F, 0.875F}));
    const engine::render::Material* face = roots[0]
                                               ->GetTransform()
                                               .Find("Face")
                                               ->GetGameObject()
                                               .GetComponent<engine::render::MeshRenderer>()
                                               ->SubMeshMaterial(0);
    EXPECT_EQ(face->Shader(), "face");
    EXPECT_EQ(face->GetColor(RobotPart::TintColorName), engine::Color::White())
        << "the face is not painted";
    EXPECT_EQ(WarningCount() + ErrorCount(), 0U);
}

// Unlocked: AlwaysUnlocked for anyone, else the exact identifier in the current profile's list;
// a new profile owns the three parts of the first robot.
TEST_F(RobotParts, UnlockedFollowsTheProfileExactly) {
    AddTemplate("Mekko_Robot1_Head",
                R"({"name": "Mekko_Robot1_Head", "components": [{"type": "Pim.RobotPart"}]})");
    AddTemplate("gift_head", R"({"name": "gift_head",
      "components": [{"type": "Pim.RobotPart", "AlwaysUnlocked": true}]})");
    struct Row {
        const char* identifier;
        bool unlockedForNewProfile;
        bool unlockedForEmptyList;
    };
    const std::vector<Row> rows{
        {"mekko_robot1_head", true, false},  {"mekko_robot1_legs", true, false},
        {"mekko_robot2_head", false, false}, {"Mekko_Robot1_Head", false, false},
        {"gift_head", true, true},
    };
    Users::User& user = Users::UserData::CurrentUser();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        RobotPart* part = RobotPart::LoadRobotPart(row.identifier);
        ASSERT_NE(part, nullptr);
        user.UnlockedRobotParts = Users::User::DefaultUnlockedParts();
        EXPECT_EQ(part->IsUnlocked(), row.unlockedForNewProfile);
        user.UnlockedRobotParts.clear();
        EXPECT_EQ(part->IsUnlocked(), row.unlockedForEmptyList);
    }
}

// Bounds come from every mesh vertex of the part and its active children, mapped into the
// part's own space; a part without meshes has the empty box at its origin.
TEST_F(RobotParts, BoundsCoverTheMeshesOfThePartAndItsChildren) {
    const auto roots = LoadScene(R"({"objects": [
      {"name": "Antenna", "transform": {"position": [10, 0, 0], "scale": 2, "rotation": 90},
       "components": [
         {"type": "engine.render.MeshFilter", "Vertices": [[0, 0, 0], [1, 0.5, 0], [0, 0, -1]],
          "Triangles": [0, 1, 2]},
         {"type": "Pim.RobotPart", "Type": "Head"}],
       "children": [
         {"name": "Tip", "transform": {"position": [0, 2, 0], "scale": 0.5},
          "components": [{"type": "engine.render.MeshFilter", "Vertices": [[1, 1, 1]],
                          "Triangles": []}]},
         {"name": "Hidden", "active": false,
          "components": [{"type": "engine.render.MeshFilter", "Vertices": [[50, 50, 50]],
                          "Triangles": []}]}]},
      {"name": "Empty", "transform": {"position": [3, 3, 3]},
       "components": [{"type": "Pim.RobotPart"}]}
    ]})");
    ASSERT_EQ(roots.size(), 2U);
    RobotPart& antenna = *roots[0]->GetComponent<RobotPart>();
    const engine::Bounds bounds = antenna.GenerateBounds();
    EXPECT_NEAR(bounds.Min().x, 0.0F, 1e-5F);
    EXPECT_NEAR(bounds.Min().y, 0.0F, 1e-5F);
    EXPECT_NEAR(bounds.Min().z, -1.0F, 1e-5F);
    EXPECT_NEAR(bounds.Max().x, 1.0F, 1e-5F);
    EXPECT_NEAR(bounds.Max().y, 2.5F, 1e-5F);
    EXPECT_NEAR(bounds.Max().z, 0.5F, 1e-5F);
    // Cached: moving a child later does not change what Bounds answers.
    EXPECT_EQ(antenna.Bounds(), bounds);
    antenna.GetTransform().GetChild(0).SetLocalPosition(glm::vec3(0.0F, 20.0F, 0.0F));
    EXPECT_EQ(antenna.Bounds(), bounds);
    EXPECT_NE(antenna.GenerateBounds(), bounds);

    EXPECT_EQ(roots[1]->GetComponent<RobotPart>()->GenerateBounds(), engine::Bounds());
}

// Enabling a part switches its sounds off, whatever the template left them at.
TEST_F(RobotParts, EnablingSwitchesTheSoundsOff) {
    const auto roots = LoadScene(R"({"objects": [
      {"name": "Loud", "components": [
        {"type": "Pim.RobotPart", "SoundContainer": {"ref": "Loud/Sounds"}}],
       "children": [{"name": "Sounds"}]}]})");
    RobotPart& part = *roots[0]->GetComponent<RobotPart>();
    EXPECT_FALSE(part.SoundContainer->ActiveInHierarchy());
    part.ActivateSounds();
    EXPECT_TRUE(part.SoundContainer->ActiveInHierarchy());
    part.SetEnabled(false);
    part.SetEnabled(true);
    EXPECT_FALSE(part.SoundContainer->ActiveInHierarchy());
}

// Fitting a part into a bone: over a one-second linear curve it flies from where it is, shrunk
// under some other parent, onto the bone, then becomes the bone's child with the bone's pose.
TEST_F(RobotParts, FittingIntoABoneFollowsTheCurveAndEndsOnTheBone) {
    const auto roots = LoadScene(R"({"objects": [
      {"name": "Shelf", "transform": {"position": [4, 0, 0], "scale": 0.5},
       "children": [{"template": "mekko_robot1_legs", "name": "Legs"}]},
      {"name": "Rig", "transform": {"position": [0, 2, 0], "rotation": 90},
       "children": [{"name": "Bottom"}]}
    ]})");
    RobotPart& legs =
        *roots[0]->GetTransform().GetChild(0).GetGameObject().GetComponent<RobotPart>();
    engine::Transform& bone = roots[1]->GetTransform().GetChild(0);
    std::vector<std::string> story;
    const auto note = [&](const std::string& what) {
        const glm::vec3 p = legs.GetTransform().Position();
        story.push_back(what + " x=" + std::to_string(static_cast<int>(std::lround(p.x * 100))) +
                        " scale=" +
                        std::to_string(static_cast<int>(
                            std::lround(legs.GetTransform().LocalScale().x * 100))));
    };
    legs.FitInModel(bone, CurveAndDuration(engine::AnimationCurve::Linear(0, 0, 1, 1), 1.0F),
                    [&] { note("done"); });
    note("start");
    for (int frame = 1; frame <= 5; ++frame) {
        Step();
        note("frame " + std::to_string(frame));
    }
    const std::vector<std::string> expected{"start x=400 scale=50",   "frame 1 x=300 scale=63",
                                            "frame 2 x=200 scale=75", "frame 3 x=100 scale=88",
                                            "done x=0 scale=100",     "frame 4 x=0 scale=100",
                                            "frame 5 x=0 scale=100"};
    EXPECT_EQ(story, expected);
    EXPECT_EQ(legs.GetTransform().Parent(), &bone);
    EXPECT_NEAR(glm::length(legs.GetTransform().LocalPosition()), 0.0F, 1e-5F);
    EXPECT_NEAR(std::abs(glm::dot(legs.GetTransform().Rotation(), bone.Rotation())), 1.0F, 1e-5F);
    // The temporary target is gone.
    EXPECT_EQ(bone.ChildCount(), 1U);
}

}  // namespace
}  // namespace Pim::Robots::testing

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTypes.h"
#include "game/robot/ScrollingRoller.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {
namespace {

class Rollers : public RobotFixture {
protected:
    Rollers() { engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance()); }

    // A six-sided roller, tilted 10 degrees to start with, beside a canvas with a scroll view
    // whose content holds one stale entry.
    void LoadRoller(int sides) {
        AddTemplate("ShelfEntry", R"({"name": "ShelfEntry", "components": [
            {"type": "engine.ui.RectTransform", "SizeDelta": [300, 50]}]})");
        LoadScene(R"({"objects": [
          {"name": "Roller", "transform": {"rotation": [10, 0, 0]},
           "components": [{"type": "Pim.RollerShelfModel"}]},
          {"name": "Canvas", "components": [{"type": "engine.ui.Canvas"}], "children": [
            {"name": "Shelf", "components": [{"type": "engine.ui.RectTransform"},
               {"type": "engine.ui.ScrollView", "Content": {"ref": "Canvas/Shelf/Content"},
                "Horizontal": false}],
             "children": [{"name": "Content", "components": [{"type": "engine.ui.RectTransform"}],
               "children": [{"name": "Stale", "components": [
                 {"type": "engine.ui.RectTransform"}]}]}]}]},
          {"name": "Turner", "components": [{"type": "Pim.ScrollingRoller",
             "ShelfModel": {"ref": "Roller"}, "ShelfUIPrefab": "ShelfEntry", "ShelfCount": 4,
             "RollerSides": )" +
                  std::to_string(sides) + R"(,
             "ShelfScrollRect": {"ref": "Canvas/Shelf:engine.ui.ScrollView"}}]}]})");
        Step();
        Step();
    }
    static float TiltDegrees() {
        const glm::quat rotation = engine::FindByName("Roller")->GetTransform().LocalRotation();
        return glm::degrees(2.0F * std::atan2(rotation.x, rotation.w));
    }
    static engine::ui::RectTransform& Content() {
        return *engine::FindByName("Content")->GetComponent<engine::ui::RectTransform>();
    }
};

// The roller turns one side per shelf height scrolled, from where it stood; the content holds
// the shelves, each a canvas tall, and nothing of what it held before.
TEST_F(Rollers, ScrollingOneShelfTurnsOneSide) {
    LoadRoller(6);
    const auto* roller = engine::FindByName("Turner")->GetComponent<ScrollingRoller>();
    const float height = roller->ShelfHeight();
    ASSERT_GT(height, 0.0F);
    engine::Transform& entries = Content().GetTransform();
    ASSERT_EQ(entries.ChildCount(), 4U);
    for (std::size_t i = 0; i < entries.ChildCount(); ++i) {
        const auto* entry =
            entries.GetChild(i).GetGameObject().GetComponent<engine::ui::RectTransform>();
        EXPECT_EQ(entry->SizeDelta, glm::vec2(300.0F, height));
        EXPECT_EQ(entries.GetChild(i).GetGameObject().Name(), "ShelfEntry");
    }
    EXPECT_NEAR(TiltDegrees(), 10.0F, 1e-3F);

    struct Row {
        float shelves;
        float tilt;
    };
    for (const Row& row : {Row{1.0F, 70.0F}, Row{0.5F, 40.0F}, Row{-1.0F, -50.0F}}) {
        SCOPED_TRACE(row.shelves);
        Content().AnchoredPosition.y = row.shelves * height;
        Step();
        EXPECT_NEAR(TiltDegrees(), row.tilt, 1e-2F);
    }
}

// A roller of no sides has no turn to divide: it stays as it stood.
TEST_F(Rollers, ARollerWithoutSidesStaysPut) {
    LoadRoller(0);
    Content().AnchoredPosition.y = 200.0F;
    Step();
    EXPECT_NEAR(TiltDegrees(), 10.0F, 1e-3F);
}

}  // namespace
}  // namespace Pim::Robots::testing

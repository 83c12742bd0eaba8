/*
 * Loads one scene text that sets fields on the robot components, then compares the loaded values
 * with what the text says. The fixture's scene loader turns load warnings into test failures, so a
 * field name must be recognised as well as hold the right value. Each component is then found
 * again by its object's name, and references are checked by the object they lead to. No frame is
 * stepped between loading and checking, so the values are seen as the loader left them.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotDisplay.h"
#include "game/robot/RobotPart.h"
#include "game/robot/RobotRotator.h"
#include "game/robot/ScrollingRoller.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {
namespace {

class RobotFields : public RobotFixture {
protected:
    // The base fixture's constructor has already registered the robot types in this same registry;
    // the UI types are not among those it adds, so they join here, before a scene is loaded.
    RobotFields() { engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance()); }
    // Inactive objects must be included in the search, since all but Wheel and Rotator are
    // switched off in the scene. The result is dereferenced unchecked, so both the name and the
    // component have to exist.
    template <class T>
    static T& On(const char* name) {
        return *engine::FindByName(name, engine::IncludeInactive::Yes)->GetComponent<T>();
    }
};

// Every field a designer sets on the robot components reads from scene text (an unknown or
// misspelt field would be reported, and the load would fail the test).
TEST_F(RobotFields, EveryDesignerFieldReadsFromSceneText) {
    // References take several forms here: "Wheel:Test.CallCounter" picks a component on an object,
    // "Part/Sounds" walks to a child, and plain "Part" names the object.
    LoadScene(R"({"objects": [
      {"name": "Wheel", "components": [{"type": "Test.CallCounter"}]},
      {"name": "Part", "active": false, "components": [
        {"type": "engine.render.MeshRenderer"},
        {"type": "Pim.RobotPart", "GhostVersion": "Part_ghost", "AlwaysUnlocked": true,
         "Type": "Body", "RobotMood": "Curious", "Color": "#336699",
         "RendererToColor": {"ref": "Part:engine.render.MeshRenderer"},
         "SoundContainer": {"ref": "Part/Sounds"}}],
       "children": [{"name": "Sounds"}]},
      {"name": "Rotator", "components": [{"type": "Pim.RobotRotator",
         "ColorWheel": {"ref": "Wheel:Test.CallCounter"}, "SmoothTime": 0.4, "Sensitivity": 2,
         "TouchAreaSize": [1, 2, 3]}]},
      {"name": "Menu", "active": false, "components": [{"type": "Pim.RobotBoxMenu",
         "BoxSwitchingAnimation": {"Duration": 0.5}, "BoxPrefab": "RobotBox",
         "ModelPrefab": "RobotModel", "BoxCount": 3,
         "RobotRotator": {"ref": "Rotator:Pim.RobotRotator"}}]},
      {"name": "DisplayBox", "active": false, "components": [{"type": "Pim.RobotDisplayBox",
         "DisplayIndex": 4, "FlyawayTrigger": "away"}]},
      {"name": "Display", "active": false, "components": [{"type": "Pim.RobotDisplay",
         "ModelPrefab": "RobotModel",
         "RobotContainers": [{"ref": "DisplayBox:Pim.RobotDisplayBox"}]}]},
      {"name": "Roller", "active": false, "components": [{"type": "Pim.ScrollingRoller",
         "ShelfModel": {"ref": "Part"}, "ShelfUIPrefab": "Entry", "ShelfCount": 3,
         "RollerSides": 8}]}]})");

    const auto& part = On<RobotPart>("Part");
    EXPECT_EQ(part.GhostVersion, "Part_ghost");
    EXPECT_TRUE(part.AlwaysUnlocked);
    // Enum fields are written by name in the scene, here "Body" and "Curious".
    EXPECT_EQ(part.Type, RobotPart::PartType::Body);
    EXPECT_EQ(part.RobotMood, RobotLayer::Curious);
    // "#336699" is read as one byte per channel over 255: 0x33 is 51, giving 0.2, then 0.4 and
    // 0.6.
    EXPECT_EQ(part.Color, engine::Color(0x33 / 255.0F, 0x66 / 255.0F, 0x99 / 255.0F));
    EXPECT_NE(part.RendererToColor.Get(), nullptr);
    EXPECT_EQ(part.SoundContainer->Name(), "Sounds");

    const auto& rotator = On<RobotRotator>("Rotator");
    EXPECT_EQ(rotator.ColorWheel.Get(), &On<CallCounter>("Wheel"));
    EXPECT_FLOAT_EQ(rotator.SmoothTime, 0.4F);
    EXPECT_FLOAT_EQ(rotator.Sensitivity, 2.0F);
    EXPECT_EQ(rotator.TouchAreaSize, glm::vec3(1.0F, 2.0F, 3.0F));

    const auto& menu = On<RobotBoxMenu>("Menu");
    EXPECT_FLOAT_EQ(menu.BoxSwitchingAnimation.Duration, 0.5F);
    EXPECT_EQ(menu.BoxPrefab, "RobotBox");
    EXPECT_EQ(menu.ModelPrefab, "RobotModel");
    EXPECT_EQ(menu.BoxCount, 3);
    // Comparing addresses proves the reference leads to the scene's own rotator, not to an equal
    // copy.
    EXPECT_EQ(menu.RobotRotator.Get(), &rotator);

    const auto& box = On<RobotDisplayBox>("DisplayBox");
    EXPECT_EQ(box.DisplayIndex, 4);
    EXPECT_EQ(box.FlyawayTrigger, "away");
    const auto& display = On<RobotDisplay>("Display");
    // Stops the test on a wrong size, before element 0 is read.
    ASSERT_EQ(display.RobotContainers.size(), 1U);
    EXPECT_EQ(display.RobotContainers[0].Get(), &box);

    const auto& roller = On<ScrollingRoller>("Roller");
    EXPECT_EQ(roller.ShelfUIPrefab, "Entry");
    EXPECT_EQ(roller.ShelfCount, 3);
    EXPECT_EQ(roller.RollerSides, 8);
    // The text names just the object, while the field holds something attached to it, hence the
    // step through GetGameObject.
    EXPECT_EQ(roller.ShelfModel->GetGameObject().Name(), "Part");
}

}  // namespace
}  // namespace Pim::Robots::testing

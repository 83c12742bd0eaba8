/*
 * Checks that a menu described wholly in JSON works like one built in code. The loader creates the
 * components by their registered names and resolves the button's listener; a tap sent through the
 * event system then has to reach the toggle. A second test asks the registry for the UI types one
 * name at a time. Registration must come before loading, which the fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// A menu written as content: a canvas, an event system, and a button whose click turns on a
// toggle through a persistent listener.
constexpr const char* MENU = R"({
  "objects": [
    {"name": "EventSystem", "components": [{"type": "engine.ui.EventSystem"}]},
    {
      "name": "Canvas",
      "components": [
        {"type": "engine.ui.Canvas", "ScaleMode": "ConstantPixelSize", "ScaleFactor": 2}
      ],
      "children": [
        {
          "name": "Play",
          "components": [
            {"type": "engine.ui.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0],
             "Pivot": [0, 0], "AnchoredPosition": [10, 10], "SizeDelta": [100, 50]},
            {"type": "engine.ui.Image", "Color": "#FF0000"},
            {"type": "engine.ui.Button",
             "OnClick": [{"Target": {"ref": "Canvas/Sound"}, "Component": "engine.ui.Toggle",
                          "Method": "SetIsOn", "Argument": true}]}
          ]
        },
        {
          "name": "Sound",
          "components": [
            {"type": "engine.ui.RectTransform", "AnchorMin": [1, 1], "AnchorMax": [1, 1],
             "Pivot": [1, 1], "SizeDelta": [40, 40]},
            {"type": "engine.ui.Toggle"}
          ]
        }
      ]
    }
  ]
})";

class UiContentTest : public testing::UiFixture {
protected:
    // Runs before the body of each test, so the type names in the menu are known when it is
    // loaded.
    UiContentTest() { RegisterUiTypes(TypeRegistry::Instance()); }
};

TEST_F(UiContentTest, AMenuFromContentLaysOutAndWiresItsButton) {
    const SceneLoadResult result = LoadSceneFromText(MENU, GetEngine().Scenes().ActiveScene());
    ASSERT_TRUE(result.Parsed);
    // A warning here would mean that the loader took the menu with reservations, even though it
    // parsed.
    EXPECT_EQ(result.WarningCount, 0U);
    SetUiScreenSize({800, 600});

    GameObject* play = FindByName("Play");
    ASSERT_NE(play, nullptr);
    // Canvas scale 2: the button's 100 x 50 at (10, 10) covers 200 x 100 pixels from (20, 20).
    EXPECT_EQ(play->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{20, 20}, {200, 100}}));

    ASSERT_TRUE(EventSystem::HasCurrent());
    // The point lies inside the button, which spans 20 to 220 across and 20 to 120 up. The click
    // runs the listener from the content, which calls SetIsOn with true on the toggle of
    // "Canvas/Sound".
    Tap(EventSystem::Current(), {100, 50});
    EXPECT_TRUE(FindObjectOfType<Toggle>()->IsOn());
    // Asked again after the tap, so that warnings raised while the click ran its listener count
    // too.
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(UiContentTest, EveryUiComponentCanBeCreatedByName) {
    // The constructor has registered the types already, so this second call also shows that
    // registering twice leaves the names usable.
    RegisterUiTypes(TypeRegistry::Instance());
    for (const char* name :
         {"engine.ui.RectTransform", "engine.ui.Canvas", "engine.ui.VerticalLayoutGroup",
          "engine.ui.HorizontalLayoutGroup", "engine.ui.Image", "engine.ui.Text",
          "engine.ui.Button", "engine.ui.Toggle", "engine.ui.Slider", "engine.ui.InputField",
          "engine.ui.ScrollView", "engine.ui.PointerEvents", "engine.ui.EventSystem"}) {
        SCOPED_TRACE(name);
        // The list is written out by hand, so a newly registered type is covered once its name is
        // added to it.
        EXPECT_NE(TypeRegistry::Instance().Create(name), nullptr);
    }
    // Create answers null for a name it cannot make an object of, and content must not be able to
    // create this one by itself.
    EXPECT_EQ(TypeRegistry::Instance().Create("engine.ui.Graphic"), nullptr);
}

}  // namespace
}  // namespace engine::ui

/*
 * Drives a material swapper through scenes written as JSON text and checks what it leaves on the
 * mesh renderers, the mark objects, the reload counter and the log. The fixture's constructor
 * registers the component types and writes three materials to a temporary folder; Load then builds
 * a scene and runs a frame, so a test's first checks see the state after start. Swaps come from
 * Remote objects, whose hook calls a component with an argument stored in the scene, or from
 * direct SetMaterial calls. Slot and Marks turn the outcome into short strings to compare.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/paint/IMaterialReloader.h"
#include "game/paint/MaterialSwapper.h"
#include "game/paint/PaintTypes.h"

namespace Pim::Testing {
namespace {

using Utils::MaterialSwapper;

// The scene's buttons: each hook's listeners carry the argument they call with.
class Remote : public engine::Component {
public:
    // Takes no arguments itself; Invoke runs the listeners that the scene's "Press" list bound by
    // target, component and method name.
    engine::EventHook<> Press;
    PIM_REFLECTABLE(Remote);
};

PIM_REFLECT(Remote, "Test.Remote", .Field("Press", &Remote::Press));

// Stands in for the lighting that rebuilds itself from a renderer's materials.
class Reloads : public engine::Component, public Utils::IMaterialReloader {
public:
    // Goes up by one per ReloadMaterial call: the tests expect 1 after start, 2 after one swap,
    // and no rise for a refused index.
    int Count = 0;
    void ReloadMaterial() override { ++Count; }
    PIM_REFLECTABLE(Reloads);
};

PIM_REFLECT(Reloads, "Test.Reloads");

// A listener list that calls `method` on the swapper of `target` with `argument`.
std::string Call(const char* target, const char* component, const char* method,
                 const char* argument) {
    // The argument is pasted in without quotes, so the caller picks its JSON type: "1" becomes a
    // number and "true" a bool. Call("Button", "Pim.Utils.MaterialSwapper", "SetMaterial", "1")
    // gives [{"Target": {"ref": "Button"}, "Component": "Pim.Utils.MaterialSwapper", "Method":
    // "SetMaterial", "Argument": 1}].
    return std::string(R"([{"Target": {"ref": ")") + target + R"("}, "Component": ")" + component +
           R"(", "Method": ")" + method + R"(", "Argument": )" + argument + "}]";
}

// The static helpers find objects by bare name, so a name has to be unique within a test's scene
// for them to reach the intended one.
class MaterialSwapperTest : public engine::testing::EngineFixture {
protected:
    // The order matters: types are registered before a scene names them, and the material files
    // are on disk before the Content is built over their folder.
    MaterialSwapperTest() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        Utils::RegisterFrameworkTypes(types);
        engine::render::RegisterRenderTypes(types);
        RegisterPaintTypes(types);
        types.Register<Remote, Reloads>();
        for (const char* name : {"Ready", "Greyed", "Lit"}) {
            // The colour is picked by the name's first letter: Ready is red, Greyed is grey and
            // any other name, here Lit, is yellow. A new name starting with R or G would share a
            // colour.
            Write(std::string("data/materials/") + name + ".json",
                  std::string(R"({"Shader": "unlit", "Colors": [{"Name": "_Color", "Value": ")") +
                      (name[0] == 'R'   ? "#FF0000"
                       : name[0] == 'G' ? "#808080"
                                        : "#FFFF00") +
                      R"("}]})");
        }
        content.emplace(engine::ContentSettings{folder.Path()});
    }

    // Creates missing parent folders first, because an output stream does not. The stream is a
    // temporary, so the file is flushed and closed before Write returns.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Takes the scene's objects as comma-separated JSON without the enclosing brackets, which are
    // added here. The assertion needs a void function: on a failed parse it leaves Load before the
    // frame runs.
    void Load(const std::string& objects) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/test.scene.json", &content->Catalogue()});
        ASSERT_TRUE(result.Parsed);
        Step();  // everything starts
    }

    // Inactive objects must be included: marks are switched off while another look is on, and one
    // swapper sits under an inactive parent. The result is dereferenced, so the name has to exist
    // in the scene.
    static engine::GameObject& Object(const char* name) {
        return *engine::FindByName(name, engine::IncludeInactive::Yes);
    }
    static MaterialSwapper& Swapper(const char* name) {
        return *Object(name).GetComponent<MaterialSwapper>();
    }
    static void Press(const char* remote) { Object(remote).GetComponent<Remote>()->Press.Invoke(); }
    // The material in slot `slot` of the named object's mesh renderer, by its asset's name.
    static std::string Slot(const char* name, int slot) {
        // Holds the list in a local so that the reference to its element stays valid until the
        // name is read. A slot beyond the list makes at() throw, and so does a negative one, since
        // the cast turns it into a huge index.
        const auto list =
            Object(name).GetComponent<engine::render::MeshRenderer>()->SharedMaterials();
        const auto& material = list.at(static_cast<std::size_t>(slot));
        return material == nullptr ? "none" : material->Name();
    }
    // Which of the button's marks are on.
    static std::string Marks() {
        // Joins the marks that are on with spaces, in the fixed order of the loop. Two marks left
        // on would read "Ready Lit", so comparing with a single name also proves that the others
        // are off.
        std::string on;
        for (const char* mark : {"Ready", "Greyed", "Lit"}) {
            if (Object((std::string("Mark") + mark).c_str()).ActiveSelf()) {
                on += on.empty() ? mark : std::string(" ") + mark;
            }
        }
        return on;
    }

    // Declared before the content, so it is destroyed after it: the folder outlives the Content
    // built over it.
    engine::testing::TempFolder folder{"pim-swapper"};
    std::optional<engine::Content> content;
};

// A button whose second material slot is swapped between three looks, each with its mark, and
// the remotes that press it with a number or a bool.
std::string Button(const std::string& swapper = "") {
    // Text passed in lands inside the swapper's own braces after "Objects", so it has to begin
    // with a comma. With three materials the valid indices are 0 to 2, which puts the remotes Five
    // and MinusOne outside on either side.
    return R"({"name": "Button", "components": [
        {"type": "engine.render.MeshRenderer", "Materials": ["Ready", "Ready"]},
        {"type": "Test.Reloads"},
        {"type": "Pim.Utils.MaterialSwapper", "MaterialIndex": 1,
         "Materials": ["Ready", "Greyed", "Lit"],
         "Objects": [{"ref": "Button/MarkReady"}, {"ref": "Button/MarkGreyed"},
                     {"ref": "Button/MarkLit"}])" +
           swapper + R"(}],
       "children": [{"name": "MarkReady"}, {"name": "MarkGreyed"}, {"name": "MarkLit"}]},
      {"name": "One", "components": [{"type": "Test.Remote", "Press": )" +
           Call("Button", "Pim.Utils.MaterialSwapper", "SetMaterial", "1") + R"(}]},
      {"name": "Five", "components": [{"type": "Test.Remote", "Press": )" +
           Call("Button", "Pim.Utils.MaterialSwapper", "SetMaterial", "5") + R"(}]},
      {"name": "MinusOne", "components": [{"type": "Test.Remote", "Press": )" +
           Call("Button", "Pim.Utils.MaterialSwapper", "SetMaterial", "-1") + R"(}]},
      {"name": "Off", "components": [{"type": "Test.Remote", "Press": )" +
           Call("Button", "Pim.Utils.MaterialSwapper", "SetMaterial", "false") + R"(}]},
      {"name": "On", "components": [{"type": "Test.Remote", "Press": )" +
           Call("Button", "Pim.Utils.MaterialSwapper", "SetMaterial", "true") + R"(}]})";
}

// Numbers and bools go through the same method name, so this also covers how a listener's argument
// picks its meaning.
TEST_F(MaterialSwapperTest, SceneEventsSwapTheSlotAndItsMark) {
    Load(Button());
    ASSERT_EQ(WarningCount() + ErrorCount(), 0U)
        << ::testing::PrintToString(LogSink().Messages(engine::LogLevel::Warning));
    // Start applies material 0 to slot 1 of its own renderer; slot 0 keeps its own.
    EXPECT_EQ(Slot("Button", 1), "Ready");
    EXPECT_EQ(Marks(), "Ready");
    // Slot compares names; this compares the two material handles themselves.
    EXPECT_EQ(Object("Button").GetComponent<engine::render::MeshRenderer>()->SharedMaterials()[1],
              Swapper("Button").Materials()[0])
        << "the swapper's own material, shared";
    // The one reload comes from the swap at start.
    EXPECT_EQ(Object("Button").GetComponent<Reloads>()->Count, 1);

    Press("One");
    EXPECT_EQ(Slot("Button", 1), "Greyed");
    EXPECT_EQ(Slot("Button", 0), "Ready");
    EXPECT_EQ(Marks(), "Greyed");
    EXPECT_EQ(Object("Button").GetComponent<Reloads>()->Count, 2);

    // A bool selects one of the first two materials: false is index 0, true is index 1.
    Press("Off");
    EXPECT_EQ(Slot("Button", 1), "Ready");
    EXPECT_EQ(Marks(), "Ready");
    Press("On");
    EXPECT_EQ(Slot("Button", 1), "Greyed");
    EXPECT_EQ(Marks(), "Greyed");
}

// Moves to index 1 first, so that the state to be kept differs from the one at start. If 5 were
// clamped to the last material the slot would read Lit, and if -1 were clamped to 0 it would read
// Ready.
TEST_F(MaterialSwapperTest, AnIndexOutsideTheMaterialsChangesNothing) {
    Load(Button());
    Press("One");
    Press("Five");
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error),
              std::vector<std::string>{
                  "[Button:Pim.Utils.MaterialSwapper] Index is outside of material count 5"});
    // An index below zero is logged as a warning, while one past the end is an error, hence the
    // two different log levels.
    Press("MinusOne");
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[Button:Pim.Utils.MaterialSwapper] Index is outside of material count -1"});
    EXPECT_EQ(Slot("Button", 1), "Greyed");
    EXPECT_EQ(Marks(), "Greyed");
    // One reload from start and one from One; the two refused indices add none.
    EXPECT_EQ(Object("Button").GetComponent<Reloads>()->Count, 2);
}

// No file is written for "Missing", so that entry stays in the list without a material. The log
// holds one warning for each of the two unusable entries.
TEST_F(MaterialSwapperTest, AnEmptySlotIsReportedAndNeverApplied) {
    Load(R"({"name": "Button", "components": [
              {"type": "engine.render.MeshRenderer", "Materials": ["Ready"]},
              {"type": "Pim.Utils.MaterialSwapper", "Materials": ["Ready", "Missing", ""]}]})");
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "[Button:Pim.Utils.MaterialSwapper] Material is null in MaterialSwapper!",
                  "[Button:Pim.Utils.MaterialSwapper] Material is null in MaterialSwapper!"}));
    // Index 1 is within the list's range, so it passes the range check and is refused for its null
    // entry, with a different message.
    Swapper("Button").SetMaterial(1);
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error),
              std::vector<std::string>{
                  "[Button:Pim.Utils.MaterialSwapper] Material with index 1 is null!"});
    EXPECT_EQ(Slot("Button", 0), "Ready");
}

// Pair has no renderer of its own and works through its list. Short stands between the other two,
// so Right turning Lit proves that the swapper carries on after a renderer that lacks the slot.
TEST_F(MaterialSwapperTest, NamedRenderersShareTheMaterialAndOneWithoutTheSlotIsLeftAlone) {
    Load(R"({"name": "Left", "components": [
              {"type": "engine.render.MeshRenderer", "Materials": ["Ready", "Ready"]}]},
            {"name": "Right", "components": [
              {"type": "engine.render.MeshRenderer", "Materials": ["Ready", "Ready"]}]},
            {"name": "Short", "components": [
              {"type": "engine.render.MeshRenderer", "Materials": ["Ready"]}]},
            {"name": "Pair", "components": [
              {"type": "Pim.Utils.MaterialSwapper", "MaterialIndex": 1, "SetMaterialInStart": false,
               "Materials": ["Ready", "Lit"],
               "Renderers": [{"ref": "Left:engine.render.MeshRenderer"},
                             {"ref": "Short:engine.render.MeshRenderer"},
                             {"ref": "Right:engine.render.MeshRenderer"}]}]})");
    EXPECT_EQ(Slot("Left", 1), "Ready") << "nothing applied at start";
    Swapper("Pair").SetMaterial(1);
    EXPECT_EQ(Slot("Left", 1), "Lit");
    EXPECT_EQ(Slot("Right", 1), "Lit");
    EXPECT_EQ(Object("Left").GetComponent<engine::render::MeshRenderer>()->SharedMaterials()[1],
              Object("Right").GetComponent<engine::render::MeshRenderer>()->SharedMaterials()[1]);
    EXPECT_EQ(Slot("Short", 0), "Ready");
    // Exactly one warning: a swap at start would have met Short as well and logged a second.
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "[Pair:Pim.Utils.MaterialSwapper] The renderer of Short has no material slot 1"});
}

// B lies two levels down under an inactive Box and names its renderer by reference, while A leaves
// the list out and uses the one on its own object. The panel has to reach both.
TEST_F(MaterialSwapperTest, APanelSwapsEverySwapperBelowIt) {
    Load(
        R"({"name": "Panel", "components": [{"type": "Pim.Utils.ActivateAllChildMaterialSwappers"}],
             "children": [
               {"name": "A", "components": [
                 {"type": "engine.render.MeshRenderer", "Materials": ["Ready"]},
                 {"type": "Pim.Utils.MaterialSwapper", "Materials": ["Ready", "Greyed", "Lit"]}]},
               {"name": "Box", "active": false, "children": [
                 {"name": "B", "components": [
                   {"type": "engine.render.MeshRenderer", "Materials": ["Ready"]},
                   {"type": "Pim.Utils.MaterialSwapper", "Renderers": [{"ref": "Panel/Box/B:engine.render.MeshRenderer"}],
                    "Materials": ["Ready", "Greyed", "Lit"]}]}]}]},
            {"name": "Grey", "components": [{"type": "Test.Remote", "Press": )" +
        Call("Panel", "Pim.Utils.ActivateAllChildMaterialSwappers", "ActivateAllSwappers", "true") +
        R"(}]},
            {"name": "Light", "components": [{"type": "Test.Remote", "Press": )" +
        Call("Panel", "Pim.Utils.ActivateAllChildMaterialSwappers", "ActivateAllSwappers", "2") +
        R"(}]})");
    // The panel's method takes a bool or a number as well: true selects index 1, Greyed, and the 2
    // behind Light selects Lit.
    Press("Grey");
    EXPECT_EQ(Slot("A", 0), "Greyed");
    EXPECT_EQ(Slot("B", 0), "Greyed") << "one that is switched off too";
    Press("Light");
    EXPECT_EQ(Slot("A", 0), "Lit");
    EXPECT_EQ(Slot("B", 0), "Lit");
}

}  // namespace
}  // namespace Pim::Testing

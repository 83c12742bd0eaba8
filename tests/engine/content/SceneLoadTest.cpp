/*
 * Loads scenes from JSON text and compares the resulting object tree with what the text describes.
 * The cases build on each other: a plain tree with typed fields and references, then objects made
 * from templates with overrides, then event listeners wired by method name. References are written
 * as name paths and may point to objects further down in the text, so they can be settled only
 * once the objects exist. Each test also requires a warning count of zero, so a field or path that
 * was skipped with a warning fails the test even where no value check covers it.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace {

using engine::GameObject;
using reflect_test::Probe;

class SceneLoad : public content_test::ContentFixture {};

// Lists direct children in sibling order without descending, so comparing the result checks the
// order as well as the names.
std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        names.push_back(object.GetChild(i).Name());
    }
    return names;
}

TEST_F(SceneLoad, BuildsTheTreeWithComponentsFieldsAndReferences) {
    // Several values use short forms: a two-number position leaves z at 0, a single rotation
    // number is degrees about z, and a single scale number applies to all three axes. Buddy and
    // Anchor carry the same path, yet one yields the Probe and the other the Transform, so the
    // field's type picks the component. The ":Test.Probe" suffix names it outright.
    const auto result = Load(R"({"objects": [
      {"name": "Level", "children": [
        {"name": "Door", "tag": "Mechanism", "layer": 8,
         "transform": {"position": [1, 2], "rotation": 90, "scale": 2},
         "components": [{"type": "Test.Probe", "Count": 3, "Label": "door", "Tint": "#FF8000",
                         "Pace": "Turbo", "Turn": [0, 0, 0, 1], "Offset": [0.5, 1.5],
                         "Buddy": {"ref": "Level/Gate"}, "Anchor": {"ref": "Level/Gate"},
                         "Target": {"ref": "Level"},
                         "Points": [[0, 1, 2], [3, 4, 5]],
                         "Ease": {"Duration": 2, "Keys": [0, 0.5, 1]},
                         "Buddies": [{"ref": "Level/Gate:Test.Probe"}, null]}],
         "children": [{"name": "Hinge"}]},
        {"name": "Gate", "active": false,
         "components": [{"type": "Test.Probe", "enabled": false, "Label": "gate"}]},
        {"name": "Wall"}
      ]}
    ]})");

    EXPECT_TRUE(result.Parsed);
    // The streamed message is evaluated only when the comparison fails, so front() is not called
    // on an empty list when there are no warnings.
    EXPECT_EQ(result.WarningCount, 0U) << LogSink().Messages(engine::LogLevel::Warning).front();
    ASSERT_EQ(result.Roots.size(), 1U);
    GameObject& level = *result.Roots.front();
    EXPECT_EQ(ChildNames(level), (std::vector<std::string>{"Door", "Gate", "Wall"}));

    GameObject& door = *FindObject("Level/Door");
    EXPECT_EQ(door.Tag(), "Mechanism");
    EXPECT_EQ(door.Layer(), 8);
    EXPECT_EQ(door.GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(door.GetTransform().LocalEulerAngles().z, 90.0F, 1e-3F);
    EXPECT_EQ(door.GetTransform().LocalScale(), glm::vec3(2));
    EXPECT_EQ(ChildNames(door), std::vector<std::string>{"Hinge"});

    Probe& probe = *door.GetComponent<Probe>();
    Probe& gate = *Find<Probe>("Level/Gate");
    EXPECT_EQ(probe.Count, 3);
    EXPECT_EQ(probe.Label, "door");
    // Hex 80 is 128, hence 128/255 for green; with no alpha digits given, alpha becomes 1.
    EXPECT_EQ(probe.Tint, engine::Color(1.0F, 128.0F / 255.0F, 0.0F, 1.0F));
    EXPECT_EQ(probe.Pace, reflect_test::Mode::Turbo);
    // The text lists x, y, z, w, whereas the glm constructor takes w first; both spell the
    // identity rotation.
    EXPECT_EQ(probe.Turn, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(probe.Offset, glm::vec2(0.5F, 1.5F));
    EXPECT_EQ(probe.Buddy.Get(), &gate);  // a reference to an object later in the file
    EXPECT_EQ(probe.Anchor.Get(), &gate.GetTransform());
    EXPECT_EQ(probe.Target.Get(), &level);
    EXPECT_EQ(probe.Points, (std::vector<glm::vec3>{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(probe.Ease, (reflect_test::Curve{2.0F, {0.0F, 0.5F, 1.0F}}));
    ASSERT_EQ(probe.Buddies.size(), 2U);
    EXPECT_EQ(probe.Buddies[0].Get(), &gate);
    // A null in the list keeps its slot as an empty reference, so later indices do not shift.
    EXPECT_EQ(probe.Buddies[1].Get(), nullptr);

    EXPECT_FALSE(gate.GetGameObject().ActiveSelf());
    EXPECT_FALSE(gate.Enabled());
    EXPECT_EQ(gate.Label, "gate");
    // Awake ran once the tree and its references were complete, and not on the inactive Gate.
    EXPECT_EQ(reflect_test::AwakeStory(),
              std::vector<std::string>{"Awake Door children=1 buddy=Gate"});
}

TEST_F(SceneLoad, TemplateInstancesTakeOverridesAndKeepTheirOwnReferences) {
    const content_test::TempContent files({
        {"templates/Door.template.json", R"({
          "name": "Door", "transform": {"position": [0, 1]},
          "components": [{"type": "Test.Probe", "Count": 1, "Label": "door",
                          "Buddy": {"ref": "Door/Hinge"}}],
          "children": [{"name": "Hinge", "components": [{"type": "Test.Probe"}]}]})"},
        {"templates/Hall.template.json", R"({
          "children": [{"template": "Door", "name": "Inner"},
                       {"name": "Lamp", "components": [
                          {"type": "Test.Probe", "Buddy": {"ref": "Hall/Inner/Hinge"}}]}]})"},
    });
    // Reads the folder written above, so the temporary files have to be created first.
    const engine::AssetCatalogue catalogue(files.Root());

    // FrontDoor changes its template in each possible way: a new name and position, a component
    // entry that matches an existing Probe, a Walker the template lacks, and an extra child. The
    // entry that matches sets just the fields it lists.
    const auto result = Load(R"({"objects": [
      {"template": "Door", "name": "FrontDoor", "transform": {"position": [5, 0]},
       "components": [{"type": "Test.Probe", "Count": 4}, {"type": "Test.Walker"}],
       "children": [{"name": "Sign"}]},
      {"template": "Door"},
      {"template": "Hall"},
      {"name": "Key", "components": [{"type": "Test.Probe", "Buddy": {"ref": "FrontDoor/Hinge"}}]}
    ]})",
                             &catalogue);

    EXPECT_EQ(result.WarningCount, 0U);
    ASSERT_EQ(result.Roots.size(), 4U);
    GameObject& front = *result.Roots[0];
    EXPECT_EQ(front.Name(), "FrontDoor");
    EXPECT_EQ(front.GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    // Children added by the scene come after those from the template.
    EXPECT_EQ(ChildNames(front), (std::vector<std::string>{"Hinge", "Sign"}));
    const Probe& frontProbe = *front.GetComponent<Probe>();
    EXPECT_EQ(frontProbe.Count, 4);       // overridden
    EXPECT_EQ(frontProbe.Label, "door");  // from the template
    EXPECT_NE(front.GetComponent<reflect_test::Walker>(), nullptr);
    // The template's own path "Door/Hinge" still leads into the renamed copy.
    EXPECT_EQ(frontProbe.Buddy.Get(), Find<Probe>("FrontDoor/Hinge"));

    GameObject& plain = *result.Roots[1];
    EXPECT_EQ(plain.Name(), "Door");
    // Without a transform in the scene entry, the template's position stays.
    EXPECT_EQ(plain.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(plain.GetComponent<Probe>()->Buddy.Get(), Find<Probe>("Door/Hinge"));

    GameObject& hall = *result.Roots[2];
    EXPECT_EQ(hall.Name(), "Hall");  // an unnamed template root takes the template's name
    // Templates nest: Hall holds a Door renamed to Inner, and Lamp's path goes through that new
    // name.
    EXPECT_EQ(Find<Probe>("Hall/Lamp")->Buddy.Get(), Find<Probe>("Hall/Inner/Hinge"));
    EXPECT_EQ(Find<Probe>("Key")->Buddy.Get(), Find<Probe>("FrontDoor/Hinge"));
}

TEST_F(SceneLoad, WiredListenersCallTheNamedMethods) {
    // The first listener has no Argument and so receives the invoked value; the other two carry a
    // fixed one, an enum name and an object reference. All three target Door, which comes later in
    // the text.
    const auto result = Load(R"({"objects": [
      {"name": "Lever", "components": [{"type": "Test.Probe", "OnValue": [
        {"Target": {"ref": "Door"}, "Component": "Test.Probe", "Method": "SetSpeed"},
        {"Target": {"ref": "Door"}, "Component": "Test.Probe", "Method": "SetPace",
         "Argument": "Fast"},
        {"Target": {"ref": "Door"}, "Component": "Test.Probe", "Method": "Follow",
         "Argument": {"ref": "Lever"}}]}]},
      {"name": "Door", "components": [{"type": "Test.Probe"}]}
    ]})");
    ASSERT_EQ(result.WarningCount, 0U);
    Probe& lever = *Find<Probe>("Lever");

    // 1.5 reaches SetSpeed alone; SetPace and Follow are called with their stored arguments.
    lever.OnValue.Invoke(1.5F);

    EXPECT_EQ(lever.OnValue.Owner(), &lever);
    EXPECT_EQ(reflect_test::Story(), (std::vector<std::string>{"Speed Door 1.500000", "Pace Door 1",
                                                               "Follow Door Lever"}));
}

}  // namespace

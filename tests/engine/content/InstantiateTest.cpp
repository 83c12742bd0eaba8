/*
 * Checks what copying a live object tree, or building one from a template, has to give: names,
 * field values, references, active and enabled flags, parent and world position. Sources are built
 * in code or from JSON in a temporary content folder; then Instantiate or InstantiateTemplate runs
 * and the result is examined. The central rule is that a reference to something inside the source
 * tree leads to its counterpart in the copy, while a reference to something outside keeps its
 * target. Warnings count as results too, because skipped components and unknown names show up in
 * the log.
 */
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ParentMode;
using engine::PersistentListener;
using engine::Ref;
using engine::Transform;
using reflect_test::Probe;

class Instantiation : public content_test::ContentFixture {};

// Compares per axis with a tolerance, since a world position worked out through a moved and scaled
// parent may carry float rounding.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4F);
    EXPECT_NEAR(actual.y, expected.y, 1e-4F);
    EXPECT_NEAR(actual.z, expected.z, 1e-4F);
}

// Robot and Head refer to each other, so neither copy can be fully wired until both exist.
TEST_F(Instantiation, CopiesPointIntoTheCopyAndOutsideReferencesStay) {
    GameObject& outside = GameObject::Create("Outside");
    Probe& outsideProbe = outside.AddComponent<Probe>();
    GameObject& robot = GameObject::Create("Robot");
    GameObject& head = GameObject::Create("Head", robot.GetTransform());
    GameObject& hat = GameObject::Create("Hat", head.GetTransform());
    hat.SetActive(false);
    Probe& body = robot.AddComponent<Probe>();
    Probe& headProbe = head.AddComponent<Probe>();
    robot.AddComponent<reflect_test::Stranger>();
    robot.AddComponent<reflect_test::Walker>().SetEnabled(false);
    body.Count = 5;
    body.Label = "body";
    body.Buddy = Ref<Probe>(headProbe);
    body.Target = Ref<GameObject>(outside);
    body.Anchor = Ref<Transform>(head.GetTransform());
    // One target inside the tree and one outside share a list, so redirecting or keeping has to be
    // decided per element, not per field.
    body.Buddies = {Ref<Probe>(headProbe), Ref<Probe>(outsideProbe)};
    body.OnFire.AddPersistentListener(
        PersistentListener{Ref<GameObject>(head), "Test.Probe", "Fire", {}});
    headProbe.Buddy = Ref<Probe>(body);
    // Emptied here so that the exact comparison at the end sees the Awake lines of the copy and
    // none from building the originals.
    reflect_test::AwakeStory().clear();

    GameObject& copy = engine::Instantiate(robot);

    EXPECT_EQ(copy.Name(), "Robot");  // exactly: the game finds objects by name
    ASSERT_EQ(copy.ChildCount(), 1U);
    GameObject& copyHead = copy.GetChild(0);
    EXPECT_EQ(copyHead.Name(), "Head");
    ASSERT_EQ(copyHead.ChildCount(), 1U);
    EXPECT_FALSE(copyHead.GetChild(0).ActiveSelf());

    const Probe& copyBody = *copy.GetComponent<Probe>();
    const Probe& copyHeadProbe = *copyHead.GetComponent<Probe>();
    EXPECT_EQ(copyBody.Count, 5);
    EXPECT_EQ(copyBody.Label, "body");
    EXPECT_EQ(copyBody.Buddy.Get(), &copyHeadProbe);
    EXPECT_EQ(copyHeadProbe.Buddy.Get(), &copyBody);
    EXPECT_EQ(copyBody.Anchor.Get(), &copyHead.GetTransform());
    EXPECT_EQ(copyBody.Target.Get(), &outside);
    ASSERT_EQ(copyBody.Buddies.size(), 2U);
    EXPECT_EQ(copyBody.Buddies[0].Get(), &copyHeadProbe);
    EXPECT_EQ(copyBody.Buddies[1].Get(), &outsideProbe);
    ASSERT_EQ(copyBody.OnFire.PersistentListenerCount(), 1U);
    EXPECT_EQ(copyBody.OnFire.PersistentListeners()[0].Target.Get(), &copyHead);
    // The copied event has to belong to the copied component; still naming the original here would
    // mean the owner was carried over with the listeners.
    EXPECT_EQ(copyBody.OnFire.Owner(), &copyBody);

    // The original is untouched.
    EXPECT_EQ(body.Buddy.Get(), &headProbe);

    // An unregistered component is left out, a disabled one stays disabled.
    EXPECT_EQ(copy.GetComponent<reflect_test::Stranger>(), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning,
                                   "[Robot:reflect_test.Stranger] left out of the copy"));
    ASSERT_NE(copy.GetComponent<reflect_test::Walker>(), nullptr);
    EXPECT_FALSE(copy.GetComponent<reflect_test::Walker>()->Enabled());

    // Awake saw the whole copy with its references in place.
    EXPECT_EQ(reflect_test::AwakeStory(),
              (std::vector<std::string>{"Awake Robot children=1 buddy=Head",
                                        "Awake Head children=1 buddy=Robot"}));
}

TEST_F(Instantiation, ACopyMadeUnderItsOriginalDoesNotCopyItself) {
    GameObject& robot = GameObject::Create("Robot");
    GameObject::Create("Arm", robot.GetTransform());

    // The copy becomes a child of the very tree being copied. If the children were read after
    // attaching it, it would meet itself among them and end up with more than Arm.
    GameObject& copy = engine::Instantiate(robot, robot.GetTransform());

    EXPECT_EQ(copy.ChildCount(), 1U);
    // Arm and the new copy.
    EXPECT_EQ(robot.ChildCount(), 2U);
}

TEST_F(Instantiation, EachFormPlacesTheCopy) {
    const content_test::TempContent files(
        {{"templates/Crate.template.json",
          R"({"name": "Crate", "transform": {"position": [1, 2]}})"}});
    const engine::AssetCatalogue catalogue(files.Root());
    const engine::Template& crate = *catalogue.FindTemplate("Crate");
    GameObject& parent = GameObject::Create("Shelf");
    // The shelf is both moved and scaled so that local and world placement give different numbers.
    // Local (1, 2, 0) under it lands at x = 10 + 2 * 1 = 12 and y = 0 + 2 * 2 = 4, while a kept
    // world pose stays at (1, 2, 0).
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    GameObject& original = GameObject::Create("Crate");
    original.GetTransform().SetLocalPosition({1, 2, 0});
    // glm takes w first, so this is no rotation.
    const glm::quat identity(1, 0, 0, 0);
    Transform& shelf = parent.GetTransform();

    using Make = std::function<GameObject*()>;
    struct Row {
        const char* name;
        Make make;
        // Null stands for a copy expected at the top level.
        const Transform* parent;
        glm::vec3 world;
    };
    // The lambdas capture by reference and run one by one in the loop below, not while the table
    // is built. The first five rows copy the live object and the other five build the template,
    // which has the same name and position, so both halves expect the same placements.
    const std::vector<Row> rows = {
        {"copy", [&] { return &engine::Instantiate(original); }, nullptr, {1, 2, 0}},
        {"copy at a pose",
         [&] {
             return &engine::Instantiate(original, {5, 5, 0}, identity);
         },
         nullptr,
         {5, 5, 0}},
        {"copy keeping local values",
         [&] { return &engine::Instantiate(original, shelf); },
         &shelf,
         {12, 4, 0}},
        {"copy keeping the world pose",
         [&] { return &engine::Instantiate(original, shelf, ParentMode::KeepWorld); },
         &shelf,
         {1, 2, 0}},
        {"copy under a parent at a pose",
         [&] {
             return &engine::Instantiate(original, {5, 5, 0}, identity, shelf);
         },
         &shelf,
         {5, 5, 0}},
        {"template", [&] { return engine::Instantiate(crate); }, nullptr, {1, 2, 0}},
        {"template at a pose",
         [&] {
             return engine::Instantiate(crate, {5, 5, 0}, identity);
         },
         nullptr,
         {5, 5, 0}},
        {"template keeping local values",
         [&] { return engine::Instantiate(crate, shelf); },
         &shelf,
         {12, 4, 0}},
        {"template keeping the world pose",
         [&] { return engine::Instantiate(crate, shelf, ParentMode::KeepWorld); },
         &shelf,
         {1, 2, 0}},
        {"template under a parent at a pose",
         [&] {
             return engine::Instantiate(crate, {5, 5, 0}, identity, shelf);
         },
         &shelf,
         {5, 5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* copy = row.make();
        // The template forms return a pointer, so a failed build ends the test here instead of
        // being dereferenced.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name(), "Crate");
        EXPECT_EQ(copy->GetTransform().Parent(), row.parent);
        ExpectNear(copy->GetTransform().Position(), row.world);
    }
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(Instantiation, TemplatesByNameComeFromTheContentFolder) {
    // The file lies in a subfolder and gives its root no name. The lookup goes by "Door" alone,
    // and the root takes that name, which is also the first step of the path "Door/Hinge".
    const content_test::TempContent files({{"templates/parts/Door.template.json", R"({
        "components": [{"type": "Test.Probe", "Label": "door", "Buddy": {"ref": "Door/Hinge"}}],
        "children": [{"name": "Hinge", "components": [{"type": "Test.Probe"}]}]})"}});
    // InstantiateTemplate is given no catalogue, so this has to be set up before the first lookup
    // by name.
    const engine::Content content(engine::ContentSettings{files.Root()});

    GameObject* door = engine::InstantiateTemplate("Door", {3, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Name(), "Door");
    EXPECT_EQ(door->GetComponent<Probe>()->Label, "door");
    EXPECT_EQ(door->GetComponent<Probe>()->Buddy.Get(), door->GetChild(0).GetComponent<Probe>());

    // A copy of that copy still points into itself.
    GameObject& again = engine::Instantiate(*door);
    EXPECT_EQ(again.GetComponent<Probe>()->Buddy.Get(), again.GetChild(0).GetComponent<Probe>());

    // A near miss is not matched to the closest name: the caller gets null and the log gets the
    // name that was asked for.
    EXPECT_EQ(engine::InstantiateTemplate("Dor"), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "unknown template 'Dor'"));
}

}  // namespace

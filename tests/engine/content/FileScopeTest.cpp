/*
 * Checks how written references such as Level/Door:Test.Probe turn into live objects within the
 * scope of one file. The fixture builds a single object tree and lays two scopes over it: a scene
 * scope with several roots, and a template scope whose one root goes by the name written in the
 * template file. Each table row pairs a reference with the object it should reach and the problem
 * text it should leave, and ExpectResolves runs the rows against one of the scopes.
 */
#include <map>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/FileScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace {

using engine::FileScope;
using engine::GameObject;
using engine::Object;

// In the tables a row either names an object and has an empty problem, or names none and gives the
// full message; the problem is compared whole, not as a fragment.
struct ResolveCase {
    const char* name;
    const char* reference;
    const char* expected;  // a name in the fixture's table, or "" for none
    const char* problem;
};

// One scene file made this tree (the first root named "Level" was destroyed since):
//   Level (destroyed)
//   Level            Probe
//     Door           Probe, Runner
//       Hinge
//     Door           Spinner
//   Hall
class FileScopeResolve : public engine::testing::EngineFixture {
protected:
    // Creation order matters: the Door with the Hinge is made before its sibling of the same name,
    // which is what makes it the first match under Level.
    FileScopeResolve() {
        reflect_test::RegisterTestTypes();
        engine::Scene& scene = GetEngine().Scenes().ActiveScene();
        GameObject& gone = GameObject::Create("Level", scene);
        GameObject& level = GameObject::Create("Level", scene);
        GameObject& door = GameObject::Create("Door", level.GetTransform());
        GameObject& hinge = GameObject::Create("Hinge", door.GetTransform());
        GameObject& secondDoor = GameObject::Create("Door", level.GetTransform());
        GameObject& hall = GameObject::Create("Hall", scene);
        // The keys are labels for the tables, not paths. The two objects named Door need different
        // labels, and the destroyed Level has none because no row may reach it.
        objects = {
            {"Level", &level},
            {"Level Probe", &level.AddComponent<reflect_test::Probe>()},
            {"Door", &door},
            {"Door Probe", &door.AddComponent<reflect_test::Probe>()},
            {"Door Runner", &door.AddComponent<reflect_test::Runner>()},
            {"Hinge", &hinge},
            {"second Door Spinner", &secondDoor.AddComponent<reflect_test::Spinner>()},
            {"Hall", &hall},
        };
        // `gone` is put into Roots while it is alive and destroyed only at the end, so the first
        // entry refers to a dead object standing before the live Level. Destroying it earlier
        // would leave nothing valid to make the reference from.
        sceneScope.Roots = {engine::Ref<GameObject>(&gone), engine::Ref<GameObject>(&level),
                            engine::Ref<GameObject>(&hall)};
        templateScope.Roots = {engine::Ref<GameObject>(&level)};
        engine::DestroyImmediate(gone);
    }

    void ExpectResolves(const FileScope& scope, std::span<const ResolveCase> cases) const {
        for (const ResolveCase& row : cases) {
            SCOPED_TRACE(row.name);
            // Fresh for each row, so a message left by a failed lookup cannot show up in the next
            // one.
            std::string problem;
            EXPECT_EQ(scope.Resolve(row.reference, problem), Named(row.expected));
            EXPECT_EQ(problem, row.problem);
        }
    }

    FileScope sceneScope{"scenes/level1.scene.json", ""};
    // As if "Level" were a copy of a template whose root the template file names "Door", renamed
    // where it was used.
    FileScope templateScope{"templates/Door.template.json", "Door"};

private:
    // at() throws for a label that is not in the table, so a misspelt one cannot pass as the null
    // that a failed lookup expects.
    Object* Named(const std::string& name) const {
        return name.empty() ? nullptr : objects.at(name);
    }

    std::map<std::string, Object*> objects;
};

// The search does not go back to try a later sibling: Spinner sits on the second Door, so
// Level/Door:Test.Spinner fails at the first. The type is cut off at the last colon, so
// Level:Door:Test.Probe looks for an object called Level:Door and reports that name.
TEST_F(FileScopeResolve, AScenePathStartsAtALiveRootAndTakesTheFirstChildOfEachName) {
    const ResolveCase cases[] = {
        {"a root, past a destroyed one of its name", "Level", "Level", ""},
        {"another root", "Hall", "Hall", ""},
        {"a child", "Level/Door", "Door", ""},
        {"a grandchild", "Level/Door/Hinge", "Hinge", ""},
        {"a component", "Level/Door:Test.Probe", "Door Probe", ""},
        {"a component of a root", "Level:Test.Probe", "Level Probe", ""},
        {"a component of a derived type", "Level/Door:Test.Walker", "Door Runner", ""},
        {"only the first child of a name is searched", "Level/Door:Test.Spinner", "",
         "'Level/Door' has no Test.Spinner"},
        {"an unknown root", "Attic", "", "no object at 'Attic'"},
        {"an unknown child", "Level/Window", "", "no object at 'Level/Window'"},
        {"a path past a leaf", "Level/Door/Hinge/Pin", "", "no object at 'Level/Door/Hinge/Pin'"},
        {"a trailing slash", "Level/", "", "no object at 'Level/'"},
        {"an empty reference", "", "", "no object at ''"},
        {"an unknown type", "Level:Test.Nope", "",
         "unknown component type 'Test.Nope' in 'Level:Test.Nope'"},
        {"a type that is no component", "Level:Test.Curve", "",
         "unknown component type 'Test.Curve' in 'Level:Test.Curve'"},
        {"a missing object before a type", "Level/Window:Test.Probe", "",
         "no object at 'Level/Window'"},
        {"the last colon starts the type", "Level:Door:Test.Probe", "",
         "no object at 'Level:Door'"},
    };
    ExpectResolves(sceneScope, cases);
}

// The first name stands for the root whatever the live object is called. In Door/Door/Hinge the
// first Door is the object named Level, the second its child and Hinge the grandchild;
// Door:Test.Probe likewise gives the Probe on Level, not the one on the child Door.
TEST_F(FileScopeResolve, ATemplatePathStartsWithTheRootNameOfTheTemplateFile) {
    const ResolveCase cases[] = {
        {"the root by its written name", "Door", "Level", ""},
        {"a child by the written root name", "Door/Door/Hinge", "Hinge", ""},
        {"a component of the root", "Door:Test.Probe", "Level Probe", ""},
        {"the copy's own name", "Level/Door", "",
         "no object at 'Level/Door' (paths in this template begin with 'Door')"},
        {"an unknown child", "Door/Window", "",
         "no object at 'Door/Window' (paths in this template begin with 'Door')"},
    };
    ExpectResolves(templateScope, cases);
}

}  // namespace

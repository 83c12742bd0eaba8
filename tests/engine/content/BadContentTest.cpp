/*
 * Feeds the scene loader faulty text and checks that it warns and carries on instead of giving up.
 * Small text builders wrap one faulty piece in a scene, Load builds that in the active scene, and
 * the log sink then holds the warnings in which a test looks for its fragment. The log outlives a
 * single load, so the tests that loop clear it for each input. One table holds faults inside a
 * scene, which leave the next object built, and another holds documents that build nothing. The
 * last test replaces the chosen faults with random ones.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace {

using engine::LogLevel;
using reflect_test::Probe;

// Gives each test a content folder with two unusable templates. Loop is well-formed JSON, so its
// fault, a child made from Loop itself, shows only when the template is expanded; the text of
// Broken stops after a comma and already fails at parsing.
class BadContent : public content_test::ContentFixture {
protected:
    BadContent()
        : files({{"templates/Loop.template.json",
                  R"({"name": "Loop", "children": [{"template": "Loop"}]})"},
                 {"templates/Broken.template.json", R"({"name": "Broken", )"}}),
          catalogue(files.Root()) {}

    // Joins the warnings into one text, so a row can look for its fragment without knowing which
    // message holds it or how many there are. Other log levels are left out: a problem logged as
    // an error would not satisfy a row. The newline keeps a fragment from matching across two
    // messages.
    std::string Warnings() {
        std::string all;
        for (const std::string& message : LogSink().Messages(LogLevel::Warning)) {
            all += message + "\n";
        }
        return all;
    }

    // Members are initialised in declaration order and the catalogue is constructed from
    // files.Root(), so files has to stay first. Destruction runs the other way, so the catalogue
    // goes before the folder is removed.
    content_test::TempContent files;
    engine::AssetCatalogue catalogue;
};

// `object` goes into a scene before an object called Ok, which must be built whatever happens.
std::string SceneWith(const std::string& object) {
    // Ok comes last and has no components, and the tables rely on both: Roots.back() must be Ok,
    // and a reference to Ok that wants a Test.Probe must find none.
    return R"({"objects": [)" + object + R"(, {"name": "Ok"}]})";
}
// `fields` lands right after the comma behind the type, so it must hold at least one member and no
// comma at either end. With "Small": 300 the component reads {"type": "Test.Probe", "Small": 300}.
std::string DoorWith(const std::string& fields) {
    return SceneWith(R"({"name": "Door", "components": [{"type": "Test.Probe", )" + fields + "}]}");
}
// Makes a one-listener OnFire list to pass to DoorWith. `argument` is pasted directly behind the
// closing quote of the method, so it is either empty or starts with its own comma, as in ,
// "Argument": 2.
std::string Listener(const std::string& method, const std::string& argument) {
    return R"("OnFire": [{"Target": {"ref": "Ok"}, "Component": "Test.Probe", "Method": ")" +
           method + "\"" + argument + "}]";
}

TEST_F(BadContent, EachProblemIsReportedWithFileAndPathAndLoadingGoesOn) {
    struct Row {
        const char* name;
        std::string text;
        // A fragment, not the whole message: a row may leave out the file, the object or the tail,
        // and wording outside the fragment can change without breaking it.
        std::string warning;
    };
    // Indices in the expected paths count from zero: the first vector in Points has three numbers
    // and the second only two, so the warning names Points[1]. The rows built with Listener target
    // Ok, which has no Test.Probe, and still expect the complaint about the method or its
    // argument.
    const std::vector<Row> rows = {
        {"unknown component type", SceneWith(R"({"name": "Level", "children": [
                        {"name": "Door", "components": [{"type": "Test.Dor"}]}]})"),
         "scenes/level1.scene.json: Level/Door: unknown component type 'Test.Dor'"},
        {"unknown field", DoorWith(R"("Spd": 2)"), "Door: Test.Probe has no field 'Spd'"},
        {"value of the wrong type", DoorWith(R"("Count": "three")"),
         "Door: Test.Probe.Count: expected a whole number, got \"three\""},
        {"integer out of range", DoorWith(R"("Small": 300)"),
         "Test.Probe.Small: 300 is out of range (0..255)"},
        {"unknown enum name", DoorWith(R"("Pace": "Warp")"),
         "'Warp' is not a value of Test.Mode (Slow, Fast, Turbo)"},
        {"bad color text", DoorWith(R"("Tint": "#GG0000")"), "Test.Probe.Tint: expected a color"},
        {"vector of the wrong length", DoorWith(R"("Point": [1, 2])"),
         "Test.Probe.Point: expected [x, y, z], got [1,2]"},
        {"bad list element", DoorWith(R"("Points": [[1, 2, 3], [1, 2]])"),
         "Test.Probe.Points[1]: expected [x, y, z]"},
        {"unknown struct field", DoorWith(R"("Ease": {"Length": 1})"),
         "Test.Probe.Ease: Test.Curve has no field 'Length'"},
        {"read-only field", DoorWith(R"("Version": 3)"), "Test.Probe.Version is read-only"},
        {"dangling reference", DoorWith(R"("Buddy": {"ref": "Nowhere/Else"})"),
         "Test.Probe.Buddy: no object at 'Nowhere/Else'"},
        {"reference to an object without the component", DoorWith(R"("Buddy": {"ref": "Ok"})"),
         "Test.Probe.Buddy: 'Ok' has nothing that fits ref Test.Probe"},
        {"reference naming an unknown type", DoorWith(R"("Target": {"ref": "Ok:Test.Nope"})"),
         "unknown component type 'Test.Nope' in 'Ok:Test.Nope'"},
        {"reference in the wrong form", DoorWith(R"("Target": "Ok")"),
         "Test.Probe.Target: expected {\"ref\": \"Object/Path\"} or null"},
        {"listener with an unknown method", DoorWith(Listener("Fier", "")),
         "Test.Probe.OnFire[0]: Test.Probe has no event-callable method 'Fier'"},
        {"listener constant of the wrong type",
         DoorWith(Listener("SetSpeed", R"(, "Argument": "fast")")),
         "Door: Test.Probe.OnFire[0]: Test.Probe.SetSpeed takes float, not a string"},
        {"listener that needs an argument the hook does not carry",
         DoorWith(Listener("SetSpeed", "")),
         "Door: Test.Probe.OnFire[0]: Test.Probe.SetSpeed needs an argument (float)"},
        {"listener whose record parameter the hook does not carry", DoorWith(Listener("Touch", "")),
         "Test.Probe.OnFire[0]: Test.Probe.Touch needs an argument ("},
        {"listener constant for a method without a parameter",
         DoorWith(Listener("Fire", R"(, "Argument": 2)")),
         "Test.Probe.OnFire[0]: Test.Probe.Fire takes no argument; the constant is left out"},
        {"listener without a method",
         DoorWith(R"("OnFire": [{"Target": {"ref": "Ok"}, "Component": "Test.Probe"}])"),
         "a listener needs a Component and a Method"},
        {"component without a type", SceneWith(R"({"name": "Door", "components": [{"Count": 1}]})"),
         "Door: a component is an object with a \"type\""},
        {"struct type used as a component",
         SceneWith(R"({"name": "Door", "components": [{"type": "Test.Curve"}]})"),
         "'Test.Curve' is not a component type"},
        {"the transform as a component",
         SceneWith(R"({"name": "Door", "components": [{"type": "engine.core.Transform"}]})"),
         "every object has its transform"},
        {"component the registry cannot create",
         SceneWith(R"({"name": "Door", "components": [{"type": "Test.Tethered"}]})"),
         "Test.Tethered cannot be created from content"},
        {"components not a list", SceneWith(R"({"name": "Door", "components": {}})"),
         "Door: \"components\" must be a list"},
        {"children not a list", SceneWith(R"({"name": "Door", "children": 3})"),
         "Door: \"children\" must be a list"},
        {"object that is not an object", SceneWith("3"), "an object must be a JSON object"},
        {"unknown object key", SceneWith(R"({"nmae": "Door"})"), "unknown key 'nmae'"},
        {"layer out of range", SceneWith(R"({"name": "Door", "layer": 40})"),
         "Door: \"layer\" must be a whole number 0..31, not 40"},
        {"bad transform value", SceneWith(R"({"name": "Door", "transform": {"position": "here"}})"),
         "Door: transform position: expected [x, y] or [x, y, z]"},
        {"zero quaternion",
         SceneWith(R"({"name": "Door", "transform": {"rotation": [0, 0, 0, 0]}})"),
         "Door: transform rotation: expected"},
        {"missing template", SceneWith(R"({"template": "Robo"})"), "Robo: unknown template 'Robo'"},
        {"template that contains itself", SceneWith(R"({"template": "Loop"})"),
         "Loop: template 'Loop' contains itself"},
        {"malformed template file", SceneWith(R"({"template": "Broken"})"),
         "templates/Broken.template.json: malformed JSON"},
    };
    // Objects of earlier rows are not removed, so roots called Door and Ok pile up in the active
    // scene. The checks therefore use the roots returned by this load and do not search by name.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, a fragment logged by an earlier row could satisfy the current one. It also
        // means that the Broken row passes only if its warning is logged during Load, not while
        // the fixture is set up.
        LogSink().Clear();
        const auto result = Load(row.text, &catalogue);
        // Parsed speaks for the scene text alone: it stays true in the row whose template file is
        // malformed JSON.
        EXPECT_TRUE(result.Parsed);
        EXPECT_NE(Warnings().find(row.warning), std::string::npos) << Warnings();
        // back() needs an element, so this check has to stop the test; the rows after a failing
        // one are then not run.
        ASSERT_FALSE(result.Roots.empty());
        EXPECT_EQ(result.Roots.back()->Name(), "Ok");
    }
}

TEST_F(BadContent, DocumentsThatAreNotScenesBuildNothing) {
    struct Row {
        const char* name;
        std::string text;
        std::string warning;
        // False when the parser rejects the text, true for valid JSON of the wrong shape, such as
        // [1, 2]. The 300 opening brackets are never closed, but the expected warning is about
        // depth, because the limit of 256 levels is passed before the text ends.
        bool parsed;
    };
    const std::vector<Row> rows = {
        {"malformed JSON", R"({"objects": [)", "scenes/level1.scene.json: malformed JSON: ", false},
        {"empty text", "", "malformed JSON", false},
        {"nested too deeply", std::string(300, '['), "nested deeper than 256 levels", false},
        {"not an object", "[1, 2]", "a scene is a JSON object", true},
        {"objects not a list", R"({"objects": 3})", "\"objects\" must be a list", true},
        {"no objects", R"({"objcts": []})", "unknown key 'objcts'", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        const auto result = Load(row.text);
        EXPECT_EQ(result.Parsed, row.parsed);
        EXPECT_TRUE(result.Roots.empty());
        EXPECT_NE(Warnings().find(row.warning), std::string::npos) << Warnings();
        EXPECT_GE(result.WarningCount, 1U);
    }
}

TEST_F(BadContent, GoodFieldsBesideABadOneStillApply) {
    const auto result = Load(
        DoorWith(R"("Count": "three", "Label": "kept", "Buddy": {"ref": "Gone"}, "Speed": 2)"));
    // The two faults are the text in Count and the reference to Gone, which matches no object.
    // Speed is written after both and must still arrive.
    EXPECT_EQ(result.WarningCount, 2U);
    const Probe& door = *Find<Probe>("Door");
    EXPECT_EQ(door.Count, 0);
    EXPECT_EQ(door.Label, "kept");
    EXPECT_EQ(door.Buddy.Get(), nullptr);
    EXPECT_EQ(door.Speed, 2.0F);
    // Object-level warnings point at the object they are about.
    EXPECT_EQ(LogSink().Entries().front().Context.Get(), FindObject("Door"));
}

// Whatever the text, loading returns: truncations at every length and byte-level mutations of
// a scene that uses every feature.
TEST_F(BadContent, ArbitraryTextNeverThrows) {
    // Buddy points forward to Door, which the text defines only later, and the last child pulls in
    // the self-containing Loop template, so the mutations disturb those cases too.
    const std::string scene = R"({"objects": [
      {"name": "Level", "tag": "T", "layer": 3, "active": true,
       "transform": {"position": [1, 2, 3], "rotation": [0, 0, 45], "scale": [1, 2]},
       "components": [{"type": "Test.Probe", "Count": 3, "Tint": "#ff00ff80", "Pace": "Fast",
                       "Buddy": {"ref": "Level/Door:Test.Probe"}, "Ease": {"Keys": [1, 2]},
                       "OnValue": [{"Target": {"ref": "Level"}, "Component": "Test.Probe",
                                    "Method": "SetSpeed", "Argument": 2}]}],
       "children": [{"name": "Door", "components": [{"type": "Test.Probe"}]},
                    {"template": "Loop", "name": "L"}]}]})";
    // The standard fixes the output of mt19937 for a given seed, and the draws below use plain
    // remainders instead of library distributions, so a failing input comes up again on the next
    // run.
    std::mt19937 random(1);
    // JSON punctuation, digits and the letters of true, false, null and ref, so that an edit can
    // leave text that still parses and reaches the code behind the parser.
    const std::string alphabet = "{}[]\":,0123456789.-eE truefalsn\\/ref#";
    std::vector<std::string> inputs;
    // Prefixes of 0, 7, 14 and so on characters, starting with the empty text.
    for (std::size_t length = 0; length <= scene.size(); length += 7) {
        inputs.push_back(scene.substr(0, length));
    }
    for (int i = 0; i < 300; ++i) {
        std::string mutated = scene;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Drawn from the current length, since earlier edits may have added or removed a
            // character; this keeps the index valid for all three kinds of edit. Four erasures at
            // most cannot empty the scene, so the remainder never divides by zero.
            const std::size_t at = random() % mutated.size();
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
                case 0:
                    mutated[at] = c;
                    break;
                case 1:
                    mutated.insert(at, 1, c);
                    break;
                default:
                    mutated.erase(at, 1);
                    break;
            }
        }
        inputs.push_back(mutated);
    }
    for (const std::string& input : inputs) {
        // Declared outside the macro, which wraps its statement in a block of its own. If Load
        // throws, Roots stays empty and the loop below does nothing.
        engine::SceneLoadResult result;
        EXPECT_NO_THROW(result = Load(input, &catalogue)) << input;
        // Mangled scenes can still build objects, which would otherwise stay in the active scene
        // for the following inputs.
        for (const auto& root : result.Roots) {
            if (root) {
                engine::DestroyImmediate(*root);
            }
        }
        LogSink().Clear();
    }
}

}  // namespace

/*
 * Runs an animation whose curve and duration come from scene text and compares the progress values
 * it hands out. The fixture splices a JSON fragment into a one-object scene, loads it and steps
 * the engine; the loaded Glider starts its Slide and records each value as text. The tests cover
 * curves the scene gives, omits, sets to null or gets wrong, and how the record describes its
 * curve field to tools.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/CurveAndDuration.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

// Runs its Slide once it starts and keeps the curved progress of every update.
class Glider : public Utils::CustomComponent {
public:
    CurveAndDuration Slide;
    std::vector<std::string> Updates;

    PIM_REFLECTABLE(Glider);

protected:
    void Start() override {
        // The values are kept as formatted text, so the tests can compare whole runs as lists of
        // strings without float tolerances.
        Animate([this](float t) { Updates.push_back(Utils::FormatNumber(t)); }, Slide);
    }
};

PIM_REFLECT(Glider, "Test.Glider", .Base<Utils::CustomComponent>().Field("Slide", &Glider::Slide));

class CurveAndDurationContent : public FrameworkFixture {
protected:
    // The scene names the component by its registered type, "Test.Glider", so registration has to
    // come before the load.
    CurveAndDurationContent() { engine::TypeRegistry::Instance().Register<Glider>(); }

    // Loads a scene whose one object has a Glider with `slide` as its Slide, and runs the
    // animation to its end (ten frames of a quarter second).
    const Glider& Run(const std::string& slide) {
        // `slide` is pasted in as raw JSON and must be a complete value by itself.
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [{"name": "Sled", "components": [{"type": "Test.Glider", "Slide": )" +
                slide + "}]}]}",
            GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/hill.scene.json", nullptr});
        EXPECT_TRUE(result.Parsed);
        // Ten quarter-second frames make 2.5 seconds, enough for the longest animation here, which
        // lasts two.
        Step(10);
        // The glider comes from this load's own roots; sleds from earlier calls are not removed
        // here, so searching the scene could find an older one.
        return *result.Roots.at(0)->GetComponent<Glider>();
    }
};

// A designer shapes the animation in the scene; what the scene leaves out is the code's default.
TEST_F(CurveAndDurationContent, TheSceneSetsTheCurveTheAnimationFollows) {
    struct Row {
        const char* name;
        const char* slide;
        std::vector<std::string> updates;
    };
    // An animation of D seconds gives 4 * D + 1 updates, the first at progress 0. Ease-in-out at
    // 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Between keys the curve is straight: 0.25 lies
    // halfway from 0 to 1.2, giving 0.6, and values above 1 are not clamped. That row omits
    // Duration, and its five updates show a default of one second.
    const Row rows[] = {
        {"no curve given: ease-in-out",
         R"({"Duration": 1})",
         {"0", "0.15625", "0.5", "0.84375", "1"}},
        {"a linear preset",
         R"({"Curve": {"preset": "linear"}, "Duration": 1})",
         {"0", "0.25", "0.5", "0.75", "1"}},
        {"keys that overshoot",
         R"({"Curve": {"keys": [[0, 0], [0.5, 1.2], [1, 1]]}})",
         {"0", "0.6", "1.2", "1.1", "1"}},
        {"null: the plain progress over two seconds",
         R"({"Curve": null, "Duration": 2})",
         {"0", "0.125", "0.25", "0.375", "0.5", "0.625", "0.75", "0.875", "1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        EXPECT_EQ(Run(row.slide).Updates, row.updates);
        EXPECT_EQ(WarningCount(), 0U);
    }
}

TEST_F(CurveAndDurationContent, ABadCurveIsReportedAndTheDefaultCurveRuns) {
    // The second key's value is text, which the warning locates as keys[1][1], counting from zero.
    // The run below equals the row that gives no curve, so a bad curve does not stop the
    // animation.
    const Glider& sled = Run(R"({"Curve": {"keys": [[0, 0], [1, "one"]]}, "Duration": 1})");
    EXPECT_EQ(sled.Updates, (std::vector<std::string>{"0", "0.15625", "0.5", "0.84375", "1"}));
    const std::vector<std::string> warnings = LogSink().Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_EQ(warnings[0],
              "scenes/hill.scene.json: Sled: Test.Glider.Slide.Curve: not a curve: keys[1][1]: "
              "expected a finite number");
}

TEST_F(CurveAndDurationContent, TheRecordListsItsCurveForTools) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("Pim.CurveAndDuration");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* curve = type->FindField("Curve");
    ASSERT_NE(curve, nullptr);
    // "optional" is what lets a scene write null for the curve, as the last row of the table above
    // does.
    EXPECT_EQ(curve->Type().Describe(), "optional curve");
    EXPECT_FALSE(curve->Annotations().Hidden);
}

}  // namespace
}  // namespace Pim::Testing

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace {

using engine::AnimationCurve;
using engine::LogLevel;
using reflect_test::Shaper;

class CurveFields : public content_test::ContentFixture {
protected:
    std::string Warnings() {
        std::string all;
        for (const std::string& message : LogSink().Messages(LogLevel::Warning)) {
            all += message + "\n";
        }
        return all;
    }
};

// A scene of one object, Bend, whose Test.Shaper has `fields`.
std::string BendWith(const std::string& fields) {
    return R"({"objects": [{"name": "Bend", "components": [{"type": "Test.Shaper", )" + fields +
           "}]}]}";
}

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "0" +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(CurveFields, ScenesSetCurvesInTheCurveJsonForm) {
    const auto result = Load(BendWith(R"("Shape": {"keys": [[0, 1], [2, 3]]},
        "Ease": {"preset": "linear", "end": [4, 8]},
        "Steps": [{"preset": "constant", "value": 0.5}, {"keys": []}])"));
    EXPECT_EQ(result.WarningCount, 0U) << Warnings();
    const Shaper& bend = *Find<Shaper>("Bend");
    // Flat tangents at both keys: halfway is the ease-in-out midpoint.
    EXPECT_FLOAT_EQ(bend.Shape.Evaluate(1.0F), 2.0F);
    EXPECT_FLOAT_EQ(bend.Shape.Evaluate(0.5F), 1.3125F);
    ASSERT_TRUE(bend.Ease.has_value());
    EXPECT_FLOAT_EQ(bend.Ease->Evaluate(1.0F), 2.0F);
    ASSERT_EQ(bend.Steps.size(), 2U);
    EXPECT_FLOAT_EQ(bend.Steps[0].Evaluate(0.3F), 0.5F);
    EXPECT_EQ(bend.Steps[1].KeyCount(), 0U);
}

TEST_F(CurveFields, NullClearsAnOptionalCurveAndLeavingCurvesOutKeepsTheDefaults) {
    const Shaper defaults;
    Load(BendWith(R"("Ease": null, "Speed": 3)"));
    const Shaper& bend = *Find<Shaper>("Bend");
    EXPECT_FALSE(bend.Ease.has_value());
    EXPECT_EQ(bend.Shape, defaults.Shape);
    EXPECT_EQ(WarningCount(), 0U) << Warnings();
}

// Every curve that cannot be read is one warning naming the file, the object and the field, and
// the field keeps its default; the fields beside it still apply.
TEST_F(CurveFields, BadCurvesAreReportedAndLeaveTheDefault) {
    struct Row {
        const char* name;
        std::string curve;
        std::string warning;
    };
    std::string manyKeys = R"({"keys": [)";
    for (int i = 0; i < 5000; ++i) {
        manyKeys += (i > 0 ? ", [" : "[") + std::to_string(i) + ", 0]";
    }
    manyKeys += "]}";
    const std::vector<Row> rows = {
        {"a number", "3", "expected an object with \"keys\" or \"preset\""},
        {"a list of keys without the object", "[[0, 0], [1, 1]]", "expected an object"},
        {"null for a curve that must be there", "null", "expected an object"},
        {"keys of the wrong kind", R"({"keys": "fast"})", "keys: expected an array of keys"},
        {"text in a key", R"({"keys": [[0, "one"]]})", "keys[0][1]: expected a finite number"},
        {"a key of three numbers", R"({"keys": [[0, 0, 0]]})",
         "keys[0]: expected an array of 2 or 4 numbers"},
        {"a number past a float", R"({"keys": [[0, 0], [1e39, 1]]})",
         "keys[1][0]: expected a finite number"},
        {"a misspelt member", R"({"kyes": [[0, 0]]})", "unknown member \"kyes\""},
        {"an unknown preset", R"({"preset": "bounce"})", "preset: unknown name \"bounce\""},
        {"thousands of keys", manyKeys, "keys: 5000 keys, more than the 1024"},
        {"keys nested deep", R"({"keys": [)" + Nested(100) + "]}",
         "keys[0]: expected an array of 2 or 4 numbers"},
    };
    const Shaper defaults;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        const auto result = Load(BendWith(R"("Shape": )" + row.curve + R"(, "Speed": 2)"));
        ASSERT_TRUE(result.Parsed);
        EXPECT_EQ(result.WarningCount, 1U) << Warnings();
        EXPECT_NE(
            Warnings().find("scenes/level1.scene.json: Bend: Test.Shaper.Shape: not a curve: " +
                            row.warning),
            std::string::npos)
            << Warnings();
        const Shaper* bend = Find<Shaper>("Bend");
        ASSERT_NE(bend, nullptr);
        EXPECT_EQ(bend->Shape, defaults.Shape);
        EXPECT_FLOAT_EQ(bend->Speed, 2.0F);
        while (GetEngine().Scenes().ActiveScene().RootCount() > 0) {
            engine::DestroyImmediate(GetEngine().Scenes().ActiveScene().GetRoot(0));
        }
    }
}

// A curve inside a list names its place; the list as a whole stays as it was.
TEST_F(CurveFields, ABadCurveInAListIsNamedByItsPlace) {
    Load(BendWith(R"("Steps": [{"keys": [[0, 0]]}, {"keys": [[0, true]]}])"));
    EXPECT_NE(Warnings().find("Test.Shaper.Steps[1]: not a curve: keys[0][1]: expected a finite"),
              std::string::npos)
        << Warnings();
    EXPECT_TRUE(Find<Shaper>("Bend")->Steps.empty());
}

// Keys may be written in any order and two keys may share a time: the curve sorts them and jumps
// there, as it does for code.
TEST_F(CurveFields, KeysInAnyOrderAreSortedAndASharedTimeIsAJump) {
    Load(BendWith(R"("Shape": {"keys": [[1, 5], [0, 0], [0.5, 1], [0.5, 4]]})"));
    const Shaper& bend = *Find<Shaper>("Bend");
    ASSERT_EQ(bend.Shape.KeyCount(), 4U);
    EXPECT_FLOAT_EQ(bend.Shape.Key(0).Time, 0.0F);
    EXPECT_FLOAT_EQ(bend.Shape.Key(3).Time, 1.0F);
    EXPECT_FLOAT_EQ(bend.Shape.Evaluate(0.5F), 4.0F);
    EXPECT_EQ(WarningCount(), 0U) << Warnings();
}

// The registry lists curve fields with the other designer fields (what tools such as the tweak
// panel read), and reads and writes them whole.
TEST_F(CurveFields, TheRegistryListsReadsAndWritesCurveFields) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("Test.Shaper");
    ASSERT_NE(type, nullptr);
    struct Row {
        const char* field;
        std::string described;
    };
    const Row rows[] = {{"Shape", "curve"}, {"Ease", "optional curve"}, {"Steps", "list of curve"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const engine::FieldInfo* field = type->FindField(row.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Type().Describe(), row.described);
        EXPECT_FALSE(field->IsReadOnly());
    }

    engine::GameObject& object = engine::GameObject::Create("Bend");
    auto& shaper = object.AddComponent<Shaper>();
    const engine::FieldInfo& shape = *type->FindField("Shape");
    const engine::FieldInfo& ease = *type->FindField("Ease");
    const AnimationCurve steep = AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 10.0F);
    EXPECT_TRUE(shape.Set(shaper, steep));
    EXPECT_EQ(shaper.Shape, steep);
    EXPECT_EQ(shape.Get(shaper), engine::Value(steep));
    EXPECT_EQ(shape.Get(shaper).Describe(), "curve of 2 keys");
    // A curve field always holds a curve; only the optional one takes nothing.
    EXPECT_FALSE(shape.Set(shaper, engine::Value()));
    EXPECT_FALSE(shape.Set(shaper, engine::Value(0.5)));
    EXPECT_EQ(shaper.Shape, steep);
    EXPECT_TRUE(ease.Set(shaper, engine::Value()));
    EXPECT_FALSE(shaper.Ease.has_value());
    EXPECT_TRUE(ease.Get(shaper).IsEmpty());
    EXPECT_TRUE(ease.Set(shaper, steep));
    EXPECT_EQ(shaper.Ease, std::optional<AnimationCurve>(steep));

    // What a panel or a listener hands over is held to the same rule as content: every number of
    // every key finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const AnimationCurve notFinite[] = {
        AnimationCurve({{0.0F, nan, 0.0F, 0.0F}}),
        AnimationCurve({{0.0F, 0.0F, infinity, 0.0F}, {1.0F, 1.0F, 0.0F, 0.0F}}),
        AnimationCurve({{0.0F, 0.0F, 0.0F, 0.0F}, {1.0F, 1.0F, 0.0F, -infinity}}),
    };
    for (const AnimationCurve& curve : notFinite) {
        EXPECT_FALSE(shape.Set(shaper, curve));
        EXPECT_FALSE(ease.Set(shaper, curve));
    }
    EXPECT_EQ(shaper.Shape, steep);
    EXPECT_EQ(shaper.Ease, std::optional<AnimationCurve>(steep));
}

// Whatever a few changed characters make of a scene full of curves, loading returns, and every
// curve a field holds is either its default or one whose numbers are all finite.
TEST_F(CurveFields, MangledCurvesNeverCrashAndNeverLeaveJunk) {
    const std::string scene = BendWith(
        R"("Shape": {"keys": [[0, 1, 0.5, -2], [2.5, 3e30], [1, -1e-30]]}, "Ease": null,
           "Steps": [{"preset": "easeInOut", "start": [0, 1], "end": [2, -3]},
                     {"preset": "constant", "value": 4}, {"keys": []}])");
    std::mt19937 random(7);
    const std::string alphabet = "{}[]\":,0123456789.-eE9 nul";
    for (int i = 0; i < 400; ++i) {
        std::string mangled = scene;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            mangled[random() % mangled.size()] = alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(mangled);
        Load(mangled);
        while (GetEngine().Scenes().ActiveScene().RootCount() > 0) {
            engine::GameObject& root = GetEngine().Scenes().ActiveScene().GetRoot(0);
            for (const Shaper* shaper : root.GetComponents<Shaper>()) {
                EXPECT_TRUE(engine::detail::IsFiniteCurve(shaper->Shape));
                EXPECT_TRUE(!shaper->Ease || engine::detail::IsFiniteCurve(*shaper->Ease));
                for (const AnimationCurve& step : shaper->Steps) {
                    EXPECT_TRUE(engine::detail::IsFiniteCurve(step));
                }
            }
            engine::DestroyImmediate(root);
        }
    }
}

TEST_F(CurveFields, CopiesKeepTheirCurves) {
    Load(BendWith(R"("Shape": {"keys": [[0, 0, 1, 2], [3, 4, 5, 6]]}, "Ease": null)"));
    const engine::GameObject& copy = engine::Instantiate(*FindObject("Bend"));
    const Shaper& original = *Find<Shaper>("Bend");
    const auto* copied = copy.GetComponent<Shaper>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Shape, original.Shape);
    EXPECT_FALSE(copied->Ease.has_value());
}

}  // namespace

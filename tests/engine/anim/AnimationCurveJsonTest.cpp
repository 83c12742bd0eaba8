/*
 * Checks the translation between JSON and AnimationCurve in both directions. Reading returns a
 * result that holds either a curve or an error text, and the tests look at both halves. Accepted
 * input is judged mainly by evaluating the curve at a chosen time, refused input by the part of
 * the message that names the faulty place. The remaining tests fix the limit on keys, the equal
 * treatment of both nlohmann JSON types, and a written form that reads back to exactly the same
 * floats.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationCurveJson.h"

namespace engine {
namespace {

// The two forms are a list of keys and a named preset. A key row holds time and value, optionally
// followed by two tangents.
TEST(AnimationCurveJson, ReadsKeysAndPresets) {
    struct Row {
        const char* name;
        const char* text;
        float time;
        float expected;
    };
    // With flat tangents the curve from 0 to 1 is 3t² - 2t³, so at 0.25 it gives 0.1875 - 0.03125
    // = 0.15625; the keys and the ease-in-out preset must agree on it. Preset ends left out have
    // defaults: with only the end [1, 3] given, the curve starts at [0, 0] and is at 1.5 halfway.
    // A curve without keys is valid and evaluates to 0.
    const Row rows[] = {
        {"keys", R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})", 0.25f, 0.15625f},
        {"keys in any order", R"({"keys": [[1, 1], [0, 0]]})", 0.25f, 0.15625f},
        {"two-number rows have flat tangents", R"({"keys": [[0, 0], [2, 4]]})", 1.0f, 2.0f},
        {"tangents are read", R"({"keys": [[0, 0, 0, 1], [1, 1, 1, 0]]})", 0.5f, 0.5f},
        {"no keys", R"({"keys": []})", 0.5f, 0.0f},
        {"ease-in-out preset", R"({"preset": "easeInOut"})", 0.25f, 0.15625f},
        {"linear preset", R"({"preset": "linear"})", 0.25f, 0.25f},
        {"linear preset with ends", R"({"preset": "linear", "start": [0, 2], "end": [2, 4]})", 1.0f,
         3.0f},
        {"ease-in-out preset with one end", R"({"preset": "easeInOut", "end": [1, 3]})", 0.5f,
         1.5f},
        {"constant preset", R"({"preset": "constant", "value": 0.75})", 0.3f, 0.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AnimationCurveJsonResult result = AnimationCurveFromJsonText(row.text);
        // The curve is dereferenced below, so a refusal has to end the test here, showing the
        // reader's own message.
        ASSERT_TRUE(result.Curve.has_value()) << result.Error;
        EXPECT_TRUE(result.Error.empty());
        EXPECT_NEAR(result.Curve->Evaluate(row.time), row.expected, 1e-6f);
    }
    const AnimationCurveJsonResult tangents =
        AnimationCurveFromJsonText(R"({"keys": [[0, 1, 2, 3]]})");
    ASSERT_TRUE(tangents.Curve);
    // Four different numbers, so that two members swapped while reading would show.
    EXPECT_EQ(tangents.Curve->Key(0), (Keyframe{0, 1, 2, 3}));
}

// Places in a message count from zero, row first and then the number within it: in [[0, 0], ["1",
// 1]] the text "1" is at keys[1][0]. Nothing is converted to fit: text, true and null are refused
// where a number belongs, and so is 1e39, which no float can hold. Members that belong to the
// other form or to another preset are refused too, not ignored.
TEST(AnimationCurveJson, RefusesBadInputAndSaysWhere) {
    struct Row {
        const char* name;
        const char* text;
        // A part of the message that may stand anywhere in it, so the wording around it can change
        // without breaking the row.
        const char* errorPart;
    };
    const Row rows[] = {
        {"not JSON", R"({"keys": [)", "not valid JSON"},
        {"empty text", "", "not valid JSON"},
        {"not an object", "[[0, 0]]", "expected an object"},
        {"number", "5", "expected an object"},
        {"empty object", "{}", "expected an object with \"keys\" or \"preset\""},
        {"misspelt member", R"({"kyes": []})", "unknown member \"kyes\""},
        {"both forms", R"({"keys": [], "preset": "linear"})", "not both"},
        {"keys with preset members", R"({"keys": [], "value": 1})", "belong to presets"},
        {"keys not a list", R"({"keys": {"a": 1}})", "keys: expected an array"},
        {"row not a list", R"({"keys": [[0, 0], 1]})", "keys[1]: expected an array of 2 or 4"},
        {"row of three", R"({"keys": [[0, 0, 0]]})", "keys[0]: expected an array of 2 or 4"},
        {"row of five", R"({"keys": [[0, 0, 0, 0, 0]]})", "keys[0]: expected"},
        {"text in a row", R"({"keys": [[0, 0], ["1", 1]]})", "keys[1][0]: expected a finite"},
        {"true in a row", R"({"keys": [[0, true]]})", "keys[0][1]: expected a finite"},
        {"null in a row", R"({"keys": [[0, 0, null, 0]]})", "keys[0][2]: expected a finite"},
        {"too large for a float", R"({"keys": [[0, 1e39]]})", "keys[0][1]: expected a finite"},
        {"unknown preset", R"({"preset": "bounce"})", "unknown name \"bounce\""},
        {"preset not a name", R"({"preset": 3})", "preset: expected a name"},
        {"constant without value", R"({"preset": "constant"})", "missing \"value\""},
        {"constant with ends", R"({"preset": "constant", "value": 1, "start": [0, 0]})",
         "not \"start\" or \"end\""},
        {"constant value not a number", R"({"preset": "constant", "value": "1"})",
         "value: expected a finite"},
        {"linear with value", R"({"preset": "linear", "value": 1})", "not \"value\""},
        {"end of one number", R"({"preset": "linear", "end": [1]})", "end: expected an array of 2"},
        {"start with text", R"({"preset": "easeInOut", "start": [0, "x"]})",
         "start[1]: expected a finite"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AnimationCurveJsonResult result = AnimationCurveFromJsonText(row.text);
        EXPECT_FALSE(result.Curve.has_value());
        EXPECT_NE(result.Error.find(row.errorPart), std::string::npos) << result.Error;
    }
}

// A curve has a handful of keys; a huge list is refused before a key is made.
TEST(AnimationCurveJson, RefusesMoreKeysThanACurveMayHave) {
    // Builds a key list of any length, with times 0, 1, 2 and so on, so that only the number of
    // keys can be at fault.
    const auto keys = [](std::size_t count) {
        nlohmann::json rows = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) {
            rows.push_back({static_cast<double>(i), 0.0});
        }
        // The inner braces hold a name and a value, which nlohmann reads as an object with one
        // member, "keys".
        return nlohmann::json{{"keys", rows}};
    };
    // 1024 is the last count accepted and 1025 the first refused, so the pair pins the limit from
    // both sides.
    const AnimationCurveJsonResult most = AnimationCurveFromJson(keys(1024));
    ASSERT_TRUE(most.Curve) << most.Error;
    EXPECT_EQ(most.Curve->KeyCount(), 1024U);
    const AnimationCurveJsonResult tooMany = AnimationCurveFromJson(keys(1025));
    EXPECT_FALSE(tooMany.Curve);
    EXPECT_EQ(tooMany.Error, "keys: 1025 keys, more than the 1024 a curve may have");
}

// Content files are read with their members in order; the reader takes that JSON as it is.
TEST(AnimationCurveJson, ReadsMemberOrderedJsonAlike) {
    // Good and bad inputs are mixed, so that the error texts are compared as well as the curves.
    const char* texts[] = {
        R"({"keys": [[1, 1], [0, 0, 0, 2]]})",     R"({"end": [2, 3], "preset": "linear"})",
        R"({"preset": "constant", "value": 0.5})", R"({"keys": [[0, "x"]]})",
        R"({"preset": "linear", "value": 1})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The plain type sorts an object's members by name while the ordered one keeps them as
        // written. They are separate C++ types, and the reader has to accept either.
        const AnimationCurveJsonResult plain = AnimationCurveFromJson(nlohmann::json::parse(text));
        const AnimationCurveJsonResult ordered =
            AnimationCurveFromJson(nlohmann::ordered_json::parse(text));
        // Compares the optionals themselves, so two refusals count as equal here and the error
        // line below tells whether they had the same cause.
        EXPECT_EQ(ordered.Curve, plain.Curve);
        EXPECT_EQ(ordered.Error, plain.Error);
    }
}

TEST(AnimationCurveJson, RoundTripIsExactAndReadable) {
    // Values that are hard to write exactly: 0.1 and a third have no finite binary form, two need
    // large or small exponents, and 16777217 is 2^24 + 1, which a float already rounds to 16777216
    // before anything is written.
    const AnimationCurve curve({{0.1f, 1.0f / 3.0f, -2.5e-7f, 1e30f},
                                {0.7f, -0.3f, 16777217.0f, 0.0f},
                                {2.0f, 3.3f, -1.0f, 0.2f}});
    const std::string text = AnimationCurveToJson(curve).dump();
    const AnimationCurveJsonResult back = AnimationCurveFromJsonText(text);
    ASSERT_TRUE(back.Curve) << back.Error;
    // Exact equality, with no tolerance: saving and loading a curve again and again must not make
    // it drift.
    EXPECT_EQ(*back.Curve, curve) << text;
    // The fewest digits that read back as the same float, not the float widened to double.
    EXPECT_NE(text.find("[0.1,0.3333333"), std::string::npos) << text;
    // The float nearest to 0.1 is about 0.1000000015 when widened to a double, so these digits
    // would give the widening away.
    EXPECT_EQ(text.find("0.100000001"), std::string::npos) << text;

    // A preset is written as its keys, which read back as the same curve.
    const AnimationCurve preset = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Pins the exact text: all four numbers are written even when the tangents are 0, and whole
    // numbers keep their ".0".
    EXPECT_EQ(AnimationCurveToJson(preset).dump(),
              R"({"keys":[[0.0,0.0,0.0,0.0],[1.0,1.0,0.0,0.0]]})");
    // Goes through the JSON value directly, without the step through text taken above.
    const AnimationCurveJsonResult presetBack =
        AnimationCurveFromJson(AnimationCurveToJson(preset));
    ASSERT_TRUE(presetBack.Curve) << presetBack.Error;
    EXPECT_EQ(*presetBack.Curve, preset);
}

}  // namespace
}  // namespace engine

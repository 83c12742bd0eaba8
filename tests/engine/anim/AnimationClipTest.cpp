// Clip assets as read from content: what a binding names, and the clear refusal of bad clips.

#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"

namespace engine {
namespace {

// The shape of the text picks the kind: a transform name with an axis letter, the bare word
// "active", "material." with an optional colour channel, or else a component and its field,
// divided at the last dot. So "Pim.Utils.Door.OpenAmount" gives component "Pim.Utils.Door" and
// field "OpenAmount", while "material._Tint.b" is channel 2 of the colour "_Tint".
TEST(ClipProperty, ReadsEveryKindOfBinding) {
    struct Row {
        const char* text;
        ClipPropertyKind kind;
        // Counts from 0: x, y, z for the transform kinds and r, g, b, a for a colour. Kinds that
        // have no channel leave it at 0.
        int axis;
        const char* component;
        const char* name;
    };
    const Row rows[] = {
        {"position.x", ClipPropertyKind::Position, 0, "", ""},
        {"position.z", ClipPropertyKind::Position, 2, "", ""},
        {"rotation.y", ClipPropertyKind::Rotation, 1, "", ""},
        {"scale.z", ClipPropertyKind::Scale, 2, "", ""},
        {"active", ClipPropertyKind::Active, 0, "", ""},
        {"material._Glow", ClipPropertyKind::MaterialFloat, 0, "", "_Glow"},
        {"material._Tint.b", ClipPropertyKind::MaterialColor, 2, "", "_Tint"},
        {"material.Color.a", ClipPropertyKind::MaterialColor, 3, "", "Color"},
        {"Pim.Utils.Door.OpenAmount", ClipPropertyKind::Field, 0, "Pim.Utils.Door", "OpenAmount"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<ClipProperty> property = ClipProperty::Parse(row.text);
        ASSERT_TRUE(property.has_value());
        EXPECT_EQ(property->Kind, row.kind);
        EXPECT_EQ(property->Axis, row.axis);
        EXPECT_EQ(property->Component, row.component);
        EXPECT_EQ(property->Name, row.name);
    }
    // A text that starts like a built-in kind must finish like one: "position.w" is refused rather
    // than read as field "w" of a component "position". A material name may not hold a dot of its
    // own, so "material.a.b.r" fails although it ends in a valid channel. A component binding
    // needs a name on both sides of its dot.
    for (const char* text : {"position.w", "position", "scale.xy", "material.", "material.a.q",
                             "material.a.b.r", "Door", ".Field", "Door.", "rotation."}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ClipProperty::Parse(text).has_value());
    }
}

// A track names its target as path, colon, property; without a colon the whole text is the
// property. The "property" member is a second way to write a track, used here for the uniform
// scale.
TEST(AnimationClipJson, ReadsTracksPathsAndEventsInTimeOrder) {
    std::string error;
    const std::optional<AnimationClip> clip = AnimationClip::FromJsonText(R"({
      "length": 2, "loop": true,
      "tracks": [
        {"binding": "Arm/Hand:position.y", "curve": {"keys": [[0, 1], [2, 3]]}},
        {"binding": "active", "curve": {"preset": "constant", "value": 1}},
        {"property": "UniformScale", "curve": {"preset": "linear"}}],
      "events": [
        {"time": 1.5, "call": "Arm:Test.ClipTarget.Ring", "argument": "dong"},
        {"time": 0.5, "call": "Test.ClipTarget.Count"}]
    })",
                                                                          error);
    ASSERT_TRUE(clip.has_value()) << error;
    EXPECT_FLOAT_EQ(clip->LengthSeconds, 2.0F);
    EXPECT_TRUE(clip->Loop);
    // Stops the test here on a wrong count, since the lines below index up to Tracks[4].
    ASSERT_EQ(clip->Tracks.size(), 5U);  // the uniform scale drives three axes
    EXPECT_EQ(clip->Tracks[0].Path, "Arm/Hand");
    // Two-number keys have flat tangents, so the curve from 1 at time 0 to 3 at time 2 passes
    // through the middle value, 2, at time 1.
    EXPECT_FLOAT_EQ(clip->Tracks[0].Curve.Evaluate(1.0F), 2.0F);
    EXPECT_EQ(clip->Tracks[1].Path, "");
    EXPECT_EQ(clip->Tracks[1].Property.Kind, ClipPropertyKind::Active);
    // The three scale tracks follow the two written before them, at indices 2, 3 and 4 in x, y, z
    // order.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(clip->Tracks[static_cast<std::size_t>(2 + axis)].Property,
                  (ClipProperty{ClipPropertyKind::Scale, axis, "", ""}));
    }
    // The JSON lists the event at 1.5 before the one at 0.5; reading sorts them by time, so Count
    // comes first and Ring second.
    ASSERT_EQ(clip->Events.size(), 2U);
    EXPECT_FLOAT_EQ(clip->Events[0].TimeSeconds, 0.5F);
    EXPECT_EQ(clip->Events[0].Path, "");
    // A call is divided at its last dot, so the component keeps the dot inside its own name.
    EXPECT_EQ(clip->Events[0].Component, "Test.ClipTarget");
    EXPECT_EQ(clip->Events[0].Method, "Count");
    EXPECT_TRUE(clip->Events[0].Argument.IsEmpty());
    EXPECT_EQ(clip->Events[1].Path, "Arm");
    EXPECT_EQ(clip->Events[1].Argument, Value("dong"));
}

// A refused clip gives no value and a message that starts with the place of the fault, such as
// "tracks[1].curve: ", and also quotes the binding or call concerned, so that an author can find
// it in a long clip.
TEST(AnimationClipJson, BadClipsAreRefusedNamingTheMemberAndTheBinding) {
    struct Row {
        const char* name;
        std::string json;
        std::string error;  // the start of the message
        // The quoted binding, or for an event its call, which may stand anywhere in the message.
        std::string binding;
    };
    // The brackets balance, so the depth of 300 is what gets this text refused, not broken JSON.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it has to be
    // caught before narrowing. Key times must rise within a clip: 0.25 after 0.5 is blamed on
    // keys[1], although the curve reader on its own takes keys in any order. An event may not lie
    // past the clip's length, as 1.5 does in a clip of length 1.
    const Row rows[] = {
        {"nested too deeply", R"({"tracks": )" + deep + "}", "nested deeper than 256", ""},
        {"misspelt member", R"({"lenght": 1, "tracks": []})", "unknown member 'lenght'", ""},
        {"negative length", R"({"length": -1, "tracks": []})", "length: ", ""},
        {"length beyond a float", R"({"length": 1e39, "tracks": []})", "length: ", ""},
        {"loop as a number", R"({"loop": 1, "tracks": []})", "loop: ", ""},
        {"unknown property", R"({"tracks": [{"binding": "Arm:colour", "curve": {"keys": []}}]})",
         "tracks[0]: unknown property 'colour'", "(binding 'Arm:colour')"},
        {"no property after the path",
         R"({"tracks": [{"binding": "Arm:", "curve": {"keys": []}}]})",
         "tracks[0]: expected <path>:<property>", "(binding 'Arm:')"},
        {"keys out of order",
         R"({"tracks": [{"binding": "x:position.x", "curve": {"keys": [[0.5, 1], [0.25, 2]]}}]})",
         "tracks[0].curve: keys[1]: ", "(binding 'x:position.x')"},
        {"key value beyond a float",
         R"({"tracks": [{"binding": "scale.y", "curve": {"keys": [[0, 1e39]]}}]})",
         "tracks[0].curve: ", "(binding 'scale.y')"},
        {"no curve", R"({"tracks": [{"binding": "active"}]})", "tracks[0].curve: missing",
         "(binding 'active')"},
        {"second track wrong",
         R"({"tracks": [{"binding": "active", "curve": {"keys": []}},
                        {"binding": "Arm:position.y", "curve": "up"}]})",
         "tracks[1].curve: ", "(binding 'Arm:position.y')"},
        {"misspelt track member", R"({"tracks": [{"binding": "active", "curv": {"keys": []}}]})",
         "tracks[0]: unknown member 'curv'", ""},
        {"event after the end",
         R"({"length": 1, "tracks": [], "events": [{"time": 1.5, "call": "Test.A.B"}]})",
         "events[0].time: ", "(call 'Test.A.B')"},
        {"event without a method", R"({"tracks": [], "events": [{"call": "Arm:Ring"}]})",
         "events[0]: expected <path>:<Component>.<Method>", "(call 'Arm:Ring')"},
        {"event argument a list",
         R"({"tracks": [], "events": [{"call": "Test.A.B", "argument": [1]}]})",
         "events[0].argument: ", "(call 'Test.A.B')"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared inside the loop so that no row can pass on a message left by the row before.
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJsonText(row.json, error).has_value());
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(error.rfind(row.error, 0), 0U) << error;
        EXPECT_NE(error.find(row.binding), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine

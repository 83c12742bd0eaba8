// The saved form of one profile: its exact text, the same text as the JSON library writes for the
// same document, the names a child can type, colour channels, and texts that are not profiles.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "game/users/UserJson.h"

namespace Pim::Users {
namespace {

using namespace std::string_literals;

// Holds the profile writer and reader to account from two sides. Write is compared with literal
// text and with the same document built by the nlohmann library in LibraryText, while Read is
// given Write's own output or texts made by hand. FilledUser supplies a record with recognisable
// values that many tests alter in one or two places. Because LibraryText is a second description
// of the format, a change to the saved members or their order has to be made there as well as in
// the literal texts.
User FilledUser() {
    User user;
    user.Id = "0123456789abcdef";
    user.Name = "Alva";
    user.TreasuresCollected = 7;
    user.UnopenedRobotParts = {"gear_head"};
    user.UnlockedRobotParts = {"mekko_robot1_head", "wheel_legs"};
    // The three-argument colour gets alpha 1, while the default colour is zero in all four
    // channels, alpha included; the expected text below shows both. The empty legs make sure that
    // a blank part is written and not left out.
    user.BuiltRobots.push_back(User::RobotBlueprint{"h", "b", "", engine::Color(1.0f, 0.5f, 0.25f),
                                                    engine::Color(0.1f, 0.2f, 0.3f, 0.4f),
                                                    engine::Color()});
    user.LastOpenRobotBox = 2;
    user.FirstBoxOpened = true;
    user.BuddyHead = "h";
    user.BuddyBody = "b";
    user.BuddyLegs = "l";
    user.BuddyHeadColor = User::DefaultBuddyColor();
    user.BuddyBodyColor = engine::Color(0.0f, 1.0f, 0.0f);
    user.BuddyLegsColor = engine::Color(0.0f, 0.0f, 1.0f, 0.5f);
    user.LastLevelFinished = 12;
    user.CurrentOnboardingStage = User::OnboardingStage::BoxOpening;
    return user;
}

// Goes member by member so that a failure names the member that differs. UnknownMembers is not
// compared, so a record read from text with extra members can still match one built by hand.
void ExpectSameRecord(const User& expected, const User& actual) {
    EXPECT_EQ(expected.Id, actual.Id);
    EXPECT_EQ(expected.Name, actual.Name);
    EXPECT_EQ(expected.TreasuresCollected, actual.TreasuresCollected);
    EXPECT_EQ(expected.UnopenedRobotParts, actual.UnopenedRobotParts);
    EXPECT_EQ(expected.UnlockedRobotParts, actual.UnlockedRobotParts);
    EXPECT_EQ(expected.BuiltRobots, actual.BuiltRobots);
    EXPECT_EQ(expected.LastOpenRobotBox, actual.LastOpenRobotBox);
    EXPECT_EQ(expected.FirstBoxOpened, actual.FirstBoxOpened);
    EXPECT_EQ(expected.BuddyHead, actual.BuddyHead);
    EXPECT_EQ(expected.BuddyBody, actual.BuddyBody);
    EXPECT_EQ(expected.BuddyLegs, actual.BuddyLegs);
    EXPECT_EQ(expected.BuddyHeadColor, actual.BuddyHeadColor);
    EXPECT_EQ(expected.BuddyBodyColor, actual.BuddyBodyColor);
    EXPECT_EQ(expected.BuddyLegsColor, actual.BuddyLegsColor);
    EXPECT_EQ(expected.LastLevelFinished, actual.LastLevelFinished);
    EXPECT_EQ(expected.CurrentOnboardingStage, actual.CurrentOnboardingStage);
}

TEST(UserJson, WritesEveryMemberInDeclarationOrder) {
    // Whole channels keep a decimal (1.0), 0.1f appears as 0.1 and not as its longer exact value,
    // and the stage is written as its number, 1 for BoxOpening.
    EXPECT_EQ(UserJson::Write(FilledUser()),
              R"({"Id":"0123456789abcdef","Name":"Alva","TreasuresCollected":7,)"
              R"("UnopenedRobotParts":["gear_head"],)"
              R"("UnlockedRobotParts":["mekko_robot1_head","wheel_legs"],)"
              R"("BuiltRobots":[{"Head":"h","Body":"b","Legs":"",)"
              R"("HeadColor":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},)"
              R"("BodyColor":{"r":0.1,"g":0.2,"b":0.3,"a":0.4},)"
              R"("LegsColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0}}],)"
              R"("LastOpenRobotBox":2,"FirstBoxOpened":true,)"
              R"("BuddyHead":"h","BuddyBody":"b","BuddyLegs":"l",)"
              R"("BuddyHeadColor":{"r":0.654902,"g":0.4745098,"b":0.2784314,"a":1.0},)"
              R"("BuddyBodyColor":{"r":0.0,"g":1.0,"b":0.0,"a":1.0},)"
              R"("BuddyLegsColor":{"r":0.0,"g":0.0,"b":1.0,"a":0.5},)"
              R"("LastLevelFinished":12,"CurrentOnboardingStage":1})");
}

// The document a profile stands for, written by the JSON library: the members in their order,
// the channels as floats (not finite: 0), the unknown members that can be written back after
// the known ones of their object. Saved profiles have always been this text, and other builds
// read it.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

FloatJson LibraryColor(const engine::Color& color) {
    FloatJson made = FloatJson::object();
    // The array fixes the order r, g, b, a, because the ordered map writes members in the order
    // they were added.
    const std::pair<const char*, float> channels[] = {
        {"r", color.R}, {"g", color.G}, {"b", color.B}, {"a", color.A}};
    for (const auto& [name, value] : channels) {
        // JSON has no text for NaN or infinity, and the library would write null, which is not a
        // number on reading. Negative zero is finite and passes through with its sign.
        made[name] = std::isfinite(value) ? value : 0.0f;
    }
    return made;
}

// Has to run after the known members are in place, since the contains check is what keeps an
// unknown "Name" from replacing the real one. If two unknown members share a name, the first one
// stays.
void AddLibraryUnknownMembers(FloatJson& object, const std::vector<User::UnknownMember>& members) {
    for (const User::UnknownMember& member : members) {
        // accept tests the text without throwing, so a value such as "{" is passed over where
        // parse would raise an exception.
        if (!object.contains(member.Name) && FloatJson::accept(member.Value)) {
            // Numbers with a fraction become floats here. That suits the 0.5 in the table below,
            // but a value with more digits than a float holds would come back shortened and could
            // not be compared this way.
            object[member.Name] = FloatJson::parse(member.Value);
        }
    }
}

// The assignments are in saved order and must remain so: the ordered map writes them as inserted,
// and a moved line changes the text.
std::string LibraryText(const User& user) {
    FloatJson profile = FloatJson::object();
    profile["Id"] = user.Id;
    profile["Name"] = user.Name;
    profile["TreasuresCollected"] = user.TreasuresCollected;
    profile["UnopenedRobotParts"] = user.UnopenedRobotParts;
    profile["UnlockedRobotParts"] = user.UnlockedRobotParts;
    profile["BuiltRobots"] = FloatJson::array();
    for (const User::RobotBlueprint& robot : user.BuiltRobots) {
        FloatJson blueprint = FloatJson::object();
        blueprint["Head"] = robot.Head;
        blueprint["Body"] = robot.Body;
        blueprint["Legs"] = robot.Legs;
        blueprint["HeadColor"] = LibraryColor(robot.HeadColor);
        blueprint["BodyColor"] = LibraryColor(robot.BodyColor);
        blueprint["LegsColor"] = LibraryColor(robot.LegsColor);
        AddLibraryUnknownMembers(blueprint, robot.UnknownMembers);
        profile["BuiltRobots"].push_back(std::move(blueprint));
    }
    profile["LastOpenRobotBox"] = user.LastOpenRobotBox;
    profile["FirstBoxOpened"] = user.FirstBoxOpened;
    profile["BuddyHead"] = user.BuddyHead;
    profile["BuddyBody"] = user.BuddyBody;
    profile["BuddyLegs"] = user.BuddyLegs;
    profile["BuddyHeadColor"] = LibraryColor(user.BuddyHeadColor);
    profile["BuddyBodyColor"] = LibraryColor(user.BuddyBodyColor);
    profile["BuddyLegsColor"] = LibraryColor(user.BuddyLegsColor);
    profile["LastLevelFinished"] = user.LastLevelFinished;
    // The cast gives the plain number also for a stage without a name, such as the -7 used below.
    profile["CurrentOnboardingStage"] = static_cast<std::int32_t>(user.CurrentOnboardingStage);
    AddLibraryUnknownMembers(profile, user.UnknownMembers);
    // An indent of -1 gives compact text, false leaves UTF-8 unescaped, and the replace handler
    // puts U+FFFD where bytes are not valid UTF-8; the default handler would throw.
    return profile.dump(-1, ' ', false, FloatJson::error_handler_t::replace);
}

// Strings a child can type or a damaged save can hold: every escape, every control character,
// text in other scripts, and bytes that are not UTF-8 (cut-short sequences, overlong forms,
// surrogates, code points past U+10FFFF, stray continuation bytes), alone and among good text.
std::vector<std::string> AwkwardStrings() {
    std::vector<std::string> strings = {
        R"(Ella "the" Brave)",
        R"(C:\\robots\\ \" \u0041 /)",
        "\b\f\n\r\t\x7f",
        "Nils \xF0\x9F\xA4\x96 \xE2\x9C\x93 \xC3\xA5\xC3\xA4\xC3\xB6 \xD7\xA9\xD7\x9C\xEF\xBF\xBF",
        "\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80\xE0\xA0\x80\xF0\x90\x80\x80\xC2\x80",
        "bad \xFF end",
        "\x80\xBF\xC0\xAF\xC1\xBF",
        "\xE0\x80\xAF overlong",
        "\xED\xA0\x80\xED\xBF\xBF surrogates",
        "\xF4\x90\x80\x80\xF5\x80\x80\x80\xF8\x88\x80\x80\x80",
        "cut \xE2\x82",
        "cut \xE2\x82 mid \xF0\x9F\x98 and \xC3",
        "\xF0\x9F\x98\x80\xF0\x9F\x98",
        "\xC3\xA5\xFF\xC3\xA5\xE2\x82\xAC\x80\xE2\x82\xAC",
        "",
    };
    std::string controls;
    // Covers 0x00 to 0x1F, the range JSON requires to be escaped. Appending char by char keeps the
    // NUL at the front, which a literal without a length would stop at.
    for (int byte = 0; byte < 0x20; ++byte) {
        controls += static_cast<char>(byte);
    }
    strings.push_back(controls);
    std::string everyByte;
    // In ascending order no byte from 0x80 up starts a complete sequence: 0xC3, for example, is
    // followed by 0xC4, which is not a continuation byte. The upper half is thus one long run of
    // broken text.
    for (int byte = 0; byte < 0x100; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    strings.push_back(everyByte);
    return strings;
}

TEST(UserJson, WritesTheSameTextAsTheJsonLibraryForTheSameDocument) {
    const auto awkward = AwkwardStrings();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        User Profile;
    } fixed[] = {
        {"an empty record", User()},
        {"a filled profile", FilledUser()},
        {"numbers at their limits",
         [] {
             User user = FilledUser();
             user.TreasuresCollected = std::numeric_limits<std::int32_t>::min();
             user.LastOpenRobotBox = std::numeric_limits<std::int32_t>::max();
             user.LastLevelFinished = -1;
             user.CurrentOnboardingStage = static_cast<User::OnboardingStage>(-7);
             return user;
         }()},
        {"channels that are not finite, and negative zero",
         [infinity] {
             User user = FilledUser();
             // The first three channels must come out as 0.0, while negative zero keeps its sign.
             user.BuddyHeadColor = engine::Color(std::nanf(""), infinity, -infinity, -0.0f);
             // 1e-45f rounds to the smallest float above zero, about 1.4e-45.
             user.BuiltRobots[0].LegsColor = engine::Color(-std::nanf(""), -0.0f, infinity, 1e-45f);
             return user;
         }()},
        {"unknown members in the profile and in blueprints",
         [] {
             User user = FilledUser();
             // Copied before the unknown members are assigned, so that the two blueprints differ
             // in nothing but those.
             user.BuiltRobots.push_back(user.BuiltRobots[0]);
             // "Head" clashes with a known member and must be dropped; "Wheels" and "Shine" are
             // written after the known ones, in this order.
             user.BuiltRobots[0].UnknownMembers = {
                 {"Wheels", "4"}, {"Head", R"("dropped")"}, {"Shine", "null"}};
             user.BuiltRobots[1].UnknownMembers = {{"Tags", R"(["a","b"])"}, {"Bad", "[1,"}};
             // Big is the largest unsigned and Small the smallest signed 64-bit integer, which
             // would lose digits as floats. "Name" clashes, and "Broken" and "Empty" are not JSON
             // values, so these three are left out. The last two put characters that need escaping
             // or replacing into the member's own name.
             user.UnknownMembers = {{"Pets", R"([{"Kind":"cat","Age":3}])"},
                                    {"Score", "0.5"},
                                    {"Big", "18446744073709551615"},
                                    {"Small", "-9223372036854775808"},
                                    {"Name", R"("not this one")"},
                                    {"Broken", "{"},
                                    {"Empty", ""},
                                    {"Flags", "{}"},
                                    {"Quote\"d \xC3\xA5\t", "true"},
                                    {"Not UTF-8 \xFF", "false"}};
             return user;
         }()},
    };
    for (const auto& row : fixed) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LibraryText(row.Profile), UserJson::Write(row.Profile));
    }
    for (std::size_t i = 0; i < awkward.size(); ++i) {
        // Traced by index, since many of these strings would not print legibly.
        SCOPED_TRACE("awkward string " + std::to_string(i));
        const std::string& text = awkward[i];
        User user = FilledUser();
        user.Id = text;
        // Id ends exactly where the string ends, while here another character follows, so a
        // sequence cut short is tried both at the end of the text and in the middle.
        user.Name = text + "x";
        user.UnopenedRobotParts = {text, "ok", text};
        user.UnlockedRobotParts = {"x" + text};
        user.BuiltRobots[0].Head = text;
        // Doubling makes the end of the string run into its own beginning, which is another way
        // for a broken sequence to meet further bytes.
        user.BuiltRobots[0].Legs = text + text;
        user.BuddyHead = text;
        user.BuddyLegs = "\"" + text;
        // Here the awkward text is the name of a member, which must be escaped like any value.
        user.UnknownMembers = {{text, "1"}};
        EXPECT_EQ(LibraryText(user), UserJson::Write(user));
    }
}

// Every exponent of a float, both signs, the boundaries where the library switches to an
// exponent, and a fixed walk over bit patterns: the channel text is the library's, digit for
// digit.
TEST(UserJson, WritesChannelsWithTheJsonLibrarysDigits) {
    // 16777216 is 2 to the power 24, beyond which floats cannot hold every whole number;
    // 16777217.0f rounds back to it. Values on either side of a power of ten check where plain
    // digits give way to an exponent.
    std::vector<float> values = {1e-4f,
                                 9.9999e-5f,
                                 1e-5f,
                                 0.001f,
                                 123456.0f,
                                 999999.0f,
                                 1e6f,
                                 1234567.0f,
                                 1e7f,
                                 0.1f,
                                 1.0f / 3.0f,
                                 2.5f,
                                 100.0f,
                                 16777216.0f,
                                 16777217.0f,
                                 3.4028235e38f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 167.0f / 255.0f};
    // From the smallest subnormal, 2 to the power -149, to the largest exponent a finite float
    // has. The second value adds a full mantissa at the same exponent; at the low end it loses
    // digits to rounding.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        values.push_back(std::ldexp(1.0f, exponent));
        values.push_back(std::ldexp(1.2345678f, exponent));
    }
    std::uint32_t bits = 987654321U;
    while (values.size() < 8000) {
        // Unsigned arithmetic wraps at 32 bits, so the walk is well defined and gives the same
        // values on each run; a failure can be repeated.
        bits = bits * 1664525U + 1013904223U;
        // Some patterns are NaN or infinite. They may stay, because both writers have to turn them
        // into 0.
        values.push_back(std::bit_cast<float>(bits));
    }
    // The count is fixed before the loop, since the loop appends to the vector it reads. The 8000
    // values become 16000, with a negated twin for each.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(-values[i]);
    }
    for (std::size_t i = 0; i + 3 < values.size(); i += 4) {
        User user;
        user.BuddyBodyColor = engine::Color(values[i], values[i + 1], values[i + 2], values[i + 3]);
        // ASSERT stops at the first profile that differs, printing its four channels, rather than
        // reporting thousands of mismatches.
        ASSERT_EQ(LibraryText(user), UserJson::Write(user))
            << values[i] << " " << values[i + 1] << " " << values[i + 2] << " " << values[i + 3];
    }
}

TEST(UserJson, ReadsBackWhatItWrites) {
    const User user = FilledUser();
    const auto read = UserJson::Read(UserJson::Write(user));
    // Read signals failure through an empty Profile, so this has to stop the test before the
    // optional is dereferenced.
    ASSERT_TRUE(read.Profile) << read.Error;
    ExpectSameRecord(user, *read.Profile);
}

TEST(UserJson, TypedNamesComeBackUnchanged) {
    const struct {
        const char* name;
        std::string Typed;
    } rows[] = {
        {"quotes", R"(Ella "the" Brave)"},
        {"backslashes", R"(C:\robots\ \\ \" \u0041)"},
        {"emoji and other planes", "Nils \xF0\x9F\xA4\x96\xF0\x9F\x9A\x80 \xE2\x9C\x93"},
        {"combining marks and right-to-left", "A\xCC\x8A \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
        {"control characters", "a\tb\nc\rd\x01\x1f\x7f"},
        {"NUL inside", "before\0after"s},
        {"text that looks like JSON", R"(","Id":"ffffffffffffffff"})"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        User user = FilledUser();
        user.Name = row.Typed;
        // The same text also goes into a list, so strings inside arrays are tried as well as a
        // member's own value.
        user.UnlockedRobotParts.push_back(row.Typed);
        const std::string text = UserJson::Write(user);
        const auto read = UserJson::Read(text);
        ASSERT_TRUE(read.Profile) << read.Error << " in " << text;
        EXPECT_EQ(row.Typed, read.Profile->Name);
        EXPECT_EQ(row.Typed, read.Profile->UnlockedRobotParts.back());
        // Guards the row whose name looks like JSON: if its quotes were written unescaped, the
        // name would end early and a second "Id" would follow it.
        EXPECT_EQ("0123456789abcdef", read.Profile->Id);
    }
}

TEST(UserJson, BytesThatAreNotUtf8AreReplacedAndTheProfileStillSaves) {
    User user = FilledUser();
    // 0xFF occurs nowhere in UTF-8, and 0xC3 needs a second byte that is not there. Each becomes
    // one U+FFFD, the three bytes EF BF BD expected below, so two bad bytes give two marks.
    user.Name = "Bo\xFF\xC3";
    const auto read = UserJson::Read(UserJson::Write(user));
    ASSERT_TRUE(read.Profile) << read.Error;
    EXPECT_EQ("Bo\xEF\xBF\xBD\xEF\xBF\xBD", read.Profile->Name);
}

TEST(UserJson, EveryFiniteColourChannelReadsBackAsTheSameFloat) {
    // A fixed walk over float bit patterns (every exponent, varied mantissas), plus the values
    // paint colours are made of.
    std::vector<float> values{0.0f,
                              -0.0f,
                              1.0f,
                              167.0f / 255.0f,
                              1.0f / 3.0f,
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest()};
    std::uint32_t bits = 12345U;
    while (values.size() < 4000) {
        bits = bits * 1664525U + 1013904223U;
        const float value = std::bit_cast<float>(bits);
        // Values that are not finite are written as 0 and cannot return as themselves, so they are
        // passed over until 4000 finite ones are found.
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    // The loop above adds at most one value at a time and so stops at exactly 4000, a multiple of
    // four; i + 3 therefore stays inside the vector.
    for (std::size_t i = 0; i < values.size(); i += 4) {
        User user;
        user.BuddyHeadColor = engine::Color(values[i], values[i + 1], values[i + 2], values[i + 3]);
        const auto read = UserJson::Read(UserJson::Write(user));
        ASSERT_TRUE(read.Profile) << read.Error;
        const engine::Color& back = read.Profile->BuddyHeadColor;
        const float got[] = {back.R, back.G, back.B, back.A};
        for (std::size_t k = 0; k < 4; ++k) {
            // Compares bit patterns because == treats 0.0 and -0.0 as equal and would miss a lost
            // sign.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(values[i + k]),
                      std::bit_cast<std::uint32_t>(got[k]))
                << "channel " << values[i + k];
        }
    }
}

TEST(UserJson, ChannelsThatAreNotFiniteAreWrittenAsZeroSoTheProfileStaysReadable) {
    User user = FilledUser();
    user.BuddyBodyColor = engine::Color(std::nanf(""), std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(), 0.5f);
    const auto read = UserJson::Read(UserJson::Write(user));
    ASSERT_TRUE(read.Profile) << read.Error;
    // Only the three channels that were not finite turn into zero; the alpha beside them keeps its
    // 0.5.
    EXPECT_EQ(engine::Color(0.0f, 0.0f, 0.0f, 0.5f), read.Profile->BuddyBodyColor);
}

TEST(UserJson, MissingMembersReadAsAnEmptyRecord) {
    const auto read = UserJson::Read(R"({"Id":"00000000000000ab","Name":"Sam","Extra":[1,2]})");
    ASSERT_TRUE(read.Profile) << read.Error;
    // A default record has no unlocked parts and all-zero colours, so a missing member is not
    // filled with the starting values of a newly created profile. The "Extra" member does not
    // disturb the comparison, as ExpectSameRecord leaves unknown members out.
    User expected;
    expected.Id = "00000000000000ab";
    expected.Name = "Sam";
    ExpectSameRecord(expected, *read.Profile);
}

TEST(UserJson, TextsThatAreNotProfilesAreRejectedWithTheReason) {
    const struct {
        const char* name;
        std::string Text;
        // A piece of the error that points to the cause. For a wrong member it is the member's
        // name, with the channel added for a colour, as in "BuddyLegsColor.r".
        std::string ErrorMentions;
    } rows[] = {
        {"empty", "", "parse"},
        {"cut short", R"({"Id":"a","Name":"b)", "parse"},
        {"an array", R"([{"Id":"a"}])", "not a JSON object"},
        {"a string", R"("profile")", "not a JSON object"},
        {"name is a number", R"({"Name":5})", "\"Name\""},
        {"count is a float", R"({"TreasuresCollected":1.5})", "\"TreasuresCollected\""},
        {"count beyond 32 bits", R"({"LastLevelFinished":2147483648})", "\"LastLevelFinished\""},
        {"count below 32 bits", R"({"LastLevelFinished":-2147483649})", "\"LastLevelFinished\""},
        {"flag is a number", R"({"FirstBoxOpened":1})", "\"FirstBoxOpened\""},
        {"part list holds a number", R"({"UnlockedRobotParts":["a",3]})", "\"UnlockedRobotParts\""},
        {"colour is an array", R"({"BuddyHeadColor":[1,0,0,1]})", "\"BuddyHeadColor\""},
        {"channel is text", R"({"BuddyLegsColor":{"r":"1"}})", "\"BuddyLegsColor.r\""},
        {"blueprint is text", R"({"BuiltRobots":["robot"]})", "\"BuiltRobots\""},
        {"blueprint colour is null", R"({"BuiltRobots":[{"HeadColor":null}]})", "HeadColor"},
        {"stage is text", R"({"CurrentOnboardingStage":"Finished"})", "CurrentOnboardingStage"},
    };
    // The two count rows lie one step outside 32 bits: 2147483648 is the maximum plus one and
    // -2147483649 the minimum minus one. They have to be refused, not wrapped, just as 1.5 must
    // not be cut to 1.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = UserJson::Read(row.Text);
        EXPECT_FALSE(read.Profile);
        EXPECT_NE(std::string::npos, read.Error.find(row.ErrorMentions)) << read.Error;
    }
}

// A profile whose first member holds objects nested `levels` deep (the profile itself is one
// more level), followed by its id: the shape a later build could save.
std::string DeepProfile(int levels) {
    // With two levels the result is {"Future":{"a":{"a":0}},"Id":"00000000000000ab"}. The id comes
    // last, so reading it shows that the nested value was passed correctly.
    std::string text = R"({"Future":)";
    for (int level = 0; level < levels; ++level) {
        text += R"({"a":)";
    }
    text += "0";
    text.append(static_cast<std::size_t>(levels), '}');
    text += R"(,"Id":"00000000000000ab"})";
    return text;
}

TEST(UserJson, NestingDeeperThanTheLimitIsRefusedWithoutParsing) {
    const struct {
        const char* name;
        int Levels;
        // The profile's own braces count as a level: 255 nested objects make 256 in all and are
        // read, while 256 nested objects make 257 and are refused.
        bool Reads;
    } rows[] = {
        {"as deep as allowed", engine::MAX_JSON_DEPTH - 1, true},
        {"one level deeper", engine::MAX_JSON_DEPTH, false},
        {"a hundred thousand levels ahead of another member", 100000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = UserJson::Read(DeepProfile(row.Levels));
        EXPECT_EQ(row.Reads, read.Profile.has_value()) << read.Error;
        if (row.Reads) {
            EXPECT_EQ("00000000000000ab", read.Profile->Id);
        } else {
            // The number is written out in the pattern, so changing MAX_JSON_DEPTH means changing
            // this text too.
            EXPECT_NE(std::string::npos, read.Error.find("deeper than 256")) << read.Error;
        }
    }
}

// What a later build saves: members this build does not know ahead of, among and after the
// known ones, in the profile and in a blueprint, with values of every kind.
TEST(UserJson, UnknownMembersAreWrittenBackAfterTheKnownOnesWithTheirExactValues) {
    const std::string future =
        R"({"Pets":[{"Kind":"cat","Age":3}],"Id":"0123456789abcdef","Name":"Alva",)"
        R"("Score":0.1234567890123,"Big":18446744073709551615,"Small":-9223372036854775808,)"
        R"("BuiltRobots":[{"Wheels":4,"Head":"h","Body":"b","Legs":"","Shine":null}],)"
        R"("CurrentOnboardingStage":2,"Motto":"Kl\u00e4tter \"h\u00f6gt\"","Flags":{}})";
    // The blueprint came without colours, so they are written as zeros, and its two unknown
    // members follow in the order in which they were read.
    const std::string robot = R"({"Head":"h","Body":"b","Legs":"",)"
                              R"("HeadColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
                              R"("BodyColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
                              R"("LegsColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
                              R"("Wheels":4,"Shine":null})";
    const std::string zero = R"({"r":0.0,"g":0.0,"b":0.0,"a":0.0})";
    // "Pets" stood ahead of the id in the input and now comes after the stage: known members take
    // their fixed order, and the unknown ones keep their order among themselves.
    const std::string expected =
        R"({"Id":"0123456789abcdef","Name":"Alva","TreasuresCollected":0,)"
        R"("UnopenedRobotParts":[],"UnlockedRobotParts":[],"BuiltRobots":[)" +
        robot +
        R"(],"LastOpenRobotBox":0,"FirstBoxOpened":false,"BuddyHead":"","BuddyBody":"",)"
        R"("BuddyLegs":"","BuddyHeadColor":)" +
        zero + R"(,"BuddyBodyColor":)" + zero + R"(,"BuddyLegsColor":)" + zero +
        R"(,"LastLevelFinished":0,"CurrentOnboardingStage":2,)"
        R"("Pets":[{"Kind":"cat","Age":3}],"Score":0.1234567890123,)"
        R"("Big":18446744073709551615,"Small":-9223372036854775808,)"
        "\"Motto\":\"Kl\xC3\xA4tter \\\"h\xC3\xB6gt\\\"\",\"Flags\":{}}";

    const auto read = UserJson::Read(future);
    ASSERT_TRUE(read.Profile) << read.Error;
    EXPECT_EQ("Alva", read.Profile->Name);
    // Score has more digits than a float holds, and the two integers sit at the 64-bit limits, so
    // this fails if unknown numbers pass through a narrower type.
    EXPECT_EQ(expected, UserJson::Write(*read.Profile));

    // A known member changed by this build keeps the unknown ones beside it.
    User changed = *read.Profile;
    changed.TreasuresCollected = 5;
    changed.BuiltRobots[0].Legs = "wheel_legs";
    const auto again = UserJson::Read(UserJson::Write(changed));
    ASSERT_TRUE(again.Profile) << again.Error;
    EXPECT_EQ(changed, *again.Profile);
    // Comparing the written text as well shows that a further round of reading and writing changes
    // nothing, unknown members included.
    EXPECT_EQ(UserJson::Write(changed), UserJson::Write(*again.Profile));
}

TEST(UserJson, UnknownMembersThatCannotBeWrittenBackAreLeftOut) {
    User user;
    user.Id = "0123456789abcdef";
    // One member clashes with a known name, one is not valid JSON and one is good; just the last
    // may be written.
    user.UnknownMembers = {{"Name", R"("not this one")"}, {"Broken", "{"}, {"Kept", "[1]"}};
    const std::string text = UserJson::Write(user);
    EXPECT_TRUE(text.ends_with(R"("CurrentOnboardingStage":0,"Kept":[1]})")) << text;
    const auto read = UserJson::Read(text);
    ASSERT_TRUE(read.Profile) << read.Error;
    // The real name was empty and stays so. Had the clashing member been written too, the text
    // would hold two "Name" members.
    EXPECT_EQ("", read.Profile->Name);
}

TEST(UserJson, AStageThisBuildDoesNotNameIsKeptAsItsNumber) {
    // 7 has no name in this build, yet it is a whole number within range, so it is kept and not
    // treated as an error. Text in the same place is refused.
    const auto read = UserJson::Read(R"({"Id":"a","CurrentOnboardingStage":7})");
    ASSERT_TRUE(read.Profile) << read.Error;
    EXPECT_NE(std::string::npos,
              UserJson::Write(*read.Profile).find(R"("CurrentOnboardingStage":7)"));
}

}  // namespace
}  // namespace Pim::Users

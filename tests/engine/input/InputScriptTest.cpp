/*
 * Feeds script text and script files to the parser, then plays one parsed script into an Input and
 * compares the frames it gives. Parsing yields a list of entries sorted by time and a list of
 * errors, so one bad entry costs an error and the good entries stay. The player takes the parsed
 * entries, is started on an Input with Play, and from then on input.Advance alone moves the story
 * on. The two helpers build text: one makes deep nesting for the parser, the other flattens a
 * frame into a string, so a whole run can be compared with one list.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"

namespace engine::input {
namespace {

TEST(InputScriptParse, GoodEntriesOfEveryKind) {
    // The script mixes both comment styles, a blank line, both units and an entry that is out of
    // time order, so one parse covers what is skipped as well as what is kept.
    const InputScript script = ParseInputScript(R"(# a short tour
{"at": 1.5, "tap": [0.5, 0.25]}

{"at": 0.5, "tap": [640, 360], "units": "px", "seconds": 0.3, "finger": 2}
// comments in either style
{"at": 2, "drag": {"from": [0.1, 0.2], "to": [0.9, 0.2], "seconds": 0.5}}
{"at": 3, "key": "Right", "seconds": 1}
{"at": 4, "text": "Anna"}
{"at": 5, "screenshot": "menu"}
)");
    ASSERT_TRUE(script.Ok()) << script.Errors.front().Message;
    // Six entries come from nine lines: the two comment lines and the blank one give neither an
    // entry nor an error.
    ASSERT_EQ(script.Entries.size(), 6U);

    const ScriptEntry& first = script.Entries[0];  // sorted by time
    EXPECT_EQ(first.Number, 4);
    const auto& pixelTap = std::get<ScriptTap>(first.Action);
    EXPECT_EQ(pixelTap.At.Value, glm::vec2(640, 360));
    EXPECT_EQ(pixelTap.At.Units, ScriptUnits::Pixels);
    EXPECT_DOUBLE_EQ(pixelTap.Seconds, 0.3);
    EXPECT_EQ(pixelTap.Finger, 2);

    // std::get throws when the variant holds another kind, so these lines check the kind of action
    // as well as its values.
    const auto& tap = std::get<ScriptTap>(script.Entries[1].Action);
    EXPECT_EQ(tap.At.Units, ScriptUnits::Normalised);
    EXPECT_EQ(tap.At.Value, glm::vec2(0.5F, 0.25F));

    const auto& drag = std::get<ScriptDrag>(script.Entries[2].Action);
    EXPECT_EQ(drag.To.Value, glm::vec2(0.9F, 0.2F));
    EXPECT_DOUBLE_EQ(drag.Seconds, 0.5);
    EXPECT_EQ(std::get<ScriptKey>(script.Entries[3].Action).Key, KeyCode::Right);
    EXPECT_EQ(std::get<ScriptText>(script.Entries[4].Action).Text, "Anna");
    EXPECT_EQ(std::get<ScriptScreenshot>(script.Entries[5].Action).Name, "menu");
}

// `depth` arrays inside one another: well-formed JSON that no script needs.
std::string DeeplyNested(const int depth) {
    // Round brackets matter here: with braces the two arguments would be taken as a list of two
    // characters instead of a count and a character. A depth of 3 gives "[[[]]]".
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(InputScriptParse, BadEntriesAreReportedWithTheirLineAndTheRestIsKept) {
    struct Row {
        const char* name;
        std::string line;
        const char* message;  // part of the expected message
    };
    // Each row holds one faulty line and a part of the message it must give. The times sit close
    // to the limit where that tells cases apart: a key at 86000 held for 401 seconds ends at
    // 86401, one second past the day, although its start is allowed.
    const std::vector<Row> rows = {
        {"not JSON", R"({"at": 1, "tap": [0.5, 0.5])", "not valid JSON"},
        {"not an object", R"([1, 2])", "must be an object"},
        {"null", "null", "must be an object"},
        {"a bare string", R"("tap")", "must be an object"},
        {"text after the object", R"({"at": 1, "tap": [0, 0]} {"at": 2})", "not valid JSON"},
        {"bytes that are not UTF-8", "{\"at\": 1, \"text\": \"\xff\xfe\"}", "not valid JSON"},
        {"no time", R"({"tap": [0.5, 0.5]})", "missing \"at\""},
        {"negative time", R"({"at": -1, "tap": [0.5, 0.5]})", "must not be negative"},
        {"time as text", R"({"at": "soon", "tap": [0.5, 0.5]})", "\"at\" must be a number"},
        {"no action", R"({"at": 1})", "no action"},
        {"two actions", R"({"at": 1, "tap": [0, 0], "key": "Up"})", "more than one action"},
        {"point of one number", R"({"at": 1, "tap": [0.5]})", "must be a point"},
        {"point of text", R"({"at": 1, "tap": ["a", "b"]})", "must be a point"},
        {"point out of range", R"({"at": 1, "tap": [1e300, 0]})", "must be a point"},
        {"unknown key", R"({"at": 1, "key": "Hyper"})", "unknown key \"Hyper\""},
        {"unknown member", R"({"at": 1, "tap": [0, 0], "sconds": 1})", "unknown member"},
        {"bad units", R"({"at": 1, "tap": [0, 0], "units": "cm"})", "\"units\""},
        {"drag without seconds", R"({"at": 1, "drag": {"from": [0, 0], "to": [1, 1]}})",
         "\"drag\" must be"},
        {"drag of zero seconds",
         R"({"at": 1, "drag": {"from": [0, 0], "to": [1, 1], "seconds": 0}})", "above 0"},
        {"fractional finger", R"({"at": 1, "tap": [0, 0], "finger": 1.5})", "\"finger\""},
        {"text of a number", R"({"at": 1, "text": 5})", "\"text\" must be"},
        {"time past a day", R"({"at": 86400.5, "tap": [0, 0]})", "at most 86400 seconds (a day)"},
        {"time far past any int", R"({"at": 1e300, "text": "x"})", "at most 86400 seconds"},
        {"key held past a day", R"({"at": 86000, "key": "Up", "seconds": 401})",
         "ends after 86400 seconds"},
        {"tap held for ever", R"({"at": 0, "tap": [0, 0], "seconds": 1e300})", "ends after"},
        {"drag past a day",
         R"({"at": 1, "drag": {"from": [0, 0], "to": [1, 1], "seconds": 1e300}})", "ends after"},
        {"nested too deep", DeeplyNested(300), "nests deeper than 256"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = std::string(R"({"at": 0, "key": "Up"})") + "\n\n" + row.line +
                                 "\n" + R"({"at": 2, "text": "ok"})";
        const InputScript script = ParseInputScript(text);
        // An ASSERT rather than an EXPECT, because the lines below index the first error and must
        // not run when the list is empty.
        ASSERT_EQ(script.Errors.size(), 1U);
        EXPECT_EQ(script.Errors[0].Number, 3);
        EXPECT_NE(script.Errors[0].Message.find("line 3: "), std::string::npos)
            << script.Errors[0].Message;
        EXPECT_NE(script.Errors[0].Message.find(row.message), std::string::npos)
            << script.Errors[0].Message;
        // The good entries before and after the faulty line both survive, so parsing goes on
        // behind an error.
        EXPECT_EQ(script.Entries.size(), 2U);
    }
}

TEST(InputScriptParse, ArrayFormNumbersEntriesAndABrokenArrayIsOneError) {
    // In the array form an entry is numbered by its place, counted from 1: the second one has a
    // time but no action, so the message starts with "entry 2: ". Comparing rfind(text, 0) with 0
    // tests that the message begins with that text.
    const InputScript script =
        ParseInputScript(R"([{"at": 1, "tap": [0, 0]}, {"at": 1}, {"at": 2, "key": "A"}])");
    ASSERT_EQ(script.Errors.size(), 1U);
    EXPECT_EQ(script.Errors[0].Message.rfind("entry 2: ", 0), 0U) << script.Errors[0].Message;
    EXPECT_EQ(script.Entries.size(), 2U);

    // The closing bracket is missing. Unlike the form with one entry per line, the array is read
    // as a whole, so its well-formed first entry is lost too.
    const InputScript broken = ParseInputScript(R"([{"at": 1, "tap": [0, 0]})");
    EXPECT_EQ(broken.Errors.size(), 1U);
    EXPECT_TRUE(broken.Entries.empty());
    // Empty text is a valid script without entries, not an error.
    EXPECT_TRUE(ParseInputScript("").Ok());

    // The outer brackets make this 301 levels deep and select the array form. The error is
    // numbered 0 since it belongs to the whole text and not to one entry.
    const InputScript deep = ParseInputScript("[" + DeeplyNested(300) + "]");
    ASSERT_EQ(deep.Errors.size(), 1U);
    EXPECT_EQ(deep.Errors[0].Number, 0);
    EXPECT_NE(deep.Errors[0].Message.find("nests deeper"), std::string::npos);
}

// The last moment of the day is still inside the script; the player's length counts the hold.
TEST(InputScriptParse, EntriesUpToADayAreKept) {
    // The key goes down at 86399 and is held for 1 second, so it ends at exactly 86400, and the
    // screenshot falls on that same moment. The limit is inclusive for both a start and an end.
    const InputScript script = ParseInputScript(R"({"at": 86399, "key": "Up", "seconds": 1}
{"at": 86400, "screenshot": "last"})");
    ASSERT_TRUE(script.Ok()) << script.Errors.front().Message;
    ASSERT_EQ(script.Entries.size(), 2U);
    EXPECT_DOUBLE_EQ(InputScriptPlayer(script.Entries).DurationSeconds(), MAX_SCRIPT_SECONDS);
}

TEST(InputScriptParse, FromAFileAndAMissingFileIsOneError) {
    const std::filesystem::path folder = ::testing::TempDir();
    const auto path = folder / "pim-input-script-tour.jsonl";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream still open at the read below could leave the file empty or cut short.
    std::ofstream(path) << "{\"at\": 1, \"key\": \"Return\"}\n{\"at\": 2}\n";
    const InputScript script = ReadInputScriptFile(path);
    EXPECT_EQ(script.Entries.size(), 1U);
    ASSERT_EQ(script.Errors.size(), 1U);
    // The second line has a time but no action; errors from a file carry line numbers just as
    // those from text do.
    EXPECT_EQ(script.Errors[0].Number, 2);

    // Removing the file turns the same path into the missing one, so nothing but its absence can
    // explain the error.
    std::filesystem::remove(path);
    const InputScript missing = ReadInputScriptFile(path);
    ASSERT_EQ(missing.Errors.size(), 1U);
    EXPECT_EQ(missing.Errors[0].Message.rfind("cannot read ", 0), 0U);
}

// Whatever the path names, reading gives one error numbered 0 and never throws.
TEST(InputScriptParse, AnUnreadablePathIsOneErrorNeverAnException) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "pim-input-script-unreadable";
    // Creates the parent folder along with the inner one, which the file written next depends on.
    std::filesystem::create_directories(folder / "a folder");
    const auto huge = folder / "huge.jsonl";
    // One byte past the limit, and all of it spaces, so the size is the reason for the error and
    // not the content.
    std::ofstream(huge) << std::string(MAX_SCRIPT_FILE_BYTES + 1, ' ');
    struct Row {
        const char* name;
        std::filesystem::path path;
        const char* why;
    };
    const Row rows[] = {
        {"missing", folder / "nowhere.json", "no such file"},
        {"a folder", folder / "a folder", "it is a folder"},
        {"larger than a script can be", huge, "larger than 16 MiB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const InputScript script = ReadInputScriptFile(row.path);
        ASSERT_EQ(script.Errors.size(), 1U);
        EXPECT_EQ(script.Errors[0].Number, 0);
        // The message must start with the full path and a colon; the reason for the failure
        // follows and is checked separately.
        EXPECT_EQ(script.Errors[0].Message.rfind("cannot read " + row.path.string() + ": ", 0), 0U)
            << script.Errors[0].Message;
        EXPECT_NE(script.Errors[0].Message.find(row.why), std::string::npos)
            << script.Errors[0].Message;
        EXPECT_TRUE(script.Entries.empty());
    }
    std::filesystem::remove_all(folder);
}

// A frame's touches and keys as text: "finger:x,y:phase" and held keys.
std::string Frame(const Input& input) {
    std::string text;
    for (const Touch& touch : input.Touches()) {
        // Indexed by the phase's number, so the order here has to match the order of TouchPhase. A
        // phase added or moved there must be added or moved here too.
        const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        // Positions are cut to whole numbers, which keeps rounding in the last digits of a drag's
        // position from mattering unless the value falls just below a whole number.
        text += std::to_string(touch.FingerId) + ":" +
                std::to_string(static_cast<int>(touch.Position.x)) + "," +
                std::to_string(static_cast<int>(touch.Position.y)) + ":" +
                phases[static_cast<int>(touch.Phase)] + " ";
    }
    if (input.GetKey(KeyCode::Right)) {
        text += "Right ";
    }
    if (!input.TextThisFrame().empty()) {
        text += "text=" + input.TextThisFrame() + " ";
    }
    // Each part above adds a space behind itself, so the last one is cut off here. An empty frame
    // becomes "-", which keeps quiet frames visible in the list.
    return text.empty() ? "-" : text.substr(0, text.size() - 1);
}

TEST(InputScriptPlayer, PlaysTapsDragsKeysAndTextIntoFrames) {
    const InputScript script = ParseInputScript(R"(
{"at": 0.1, "tap": [0.5, 0.5]}
{"at": 0.3, "drag": {"from": [0, 0], "to": [100, 0], "seconds": 0.2}, "units": "px"}
{"at": 0.6, "key": "Right", "seconds": 0.2}
{"at": 0.6, "text": "Pim"}
{"at": 0.9, "screenshot": "end"}
)");
    ASSERT_TRUE(script.Ok());
    Input input;
    // The size gives the normalised tap its place: [0.5, 0.5] on 200 by 100 is 100,50. The drag is
    // in pixels and is used as written.
    input.SetScreenSize({200, 100});
    InputScriptPlayer player(script.Entries);
    std::vector<std::string> shots;
    // The callback keeps a reference to shots, so the list has to outlive the playing. It is set
    // before Play so that no screenshot can pass unnoticed.
    player.OnScreenshot = [&](const std::string& name) { shots.push_back(name); };
    player.Play(input);
    // The length is the latest end among the entries: the key is let go at 0.8, and the screenshot
    // at 0.9 comes after it.
    EXPECT_DOUBLE_EQ(player.DurationSeconds(), 0.9);

    std::vector<std::string> story;
    for (int frame = 0; frame < 10; ++frame) {
        input.Advance(0.1);  // frame k sees time 0.1 * (k + 1)
        story.push_back(Frame(input));
    }
    // The drag lasts 0.2 seconds from 0.3, so at 0.4 it is halfway, at x = 50, and it ends at 0.5.
    // The key goes down at 0.6 for 0.2 seconds and is seen in two frames, while the text typed at
    // the same moment appears in one. The screenshot leaves no trace in the frames and is checked
    // through shots.
    const std::vector<std::string> expected = {
        "0:100,50:Began",  // 0.1
        "0:100,50:Ended",  // 0.2
        "0:0,0:Began",     // 0.3
        "0:50,0:Moved",    // 0.4
        "0:100,0:Ended",   // 0.5
        "Right text=Pim",  // 0.6
        "Right",           // 0.7
        "-",               // 0.8
        "-",               // 0.9
        "-",               // 1.0
    };
    EXPECT_EQ(story, expected);
    EXPECT_EQ(shots, std::vector<std::string>{"end"});
    EXPECT_TRUE(player.Finished());
}

}  // namespace
}  // namespace engine::input

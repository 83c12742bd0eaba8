/*
 * Checks small components that pass a value or a command on to an interface: animator parameters,
 * clip players, a text label and a URL opener. Test doubles on the same objects, or handed in,
 * record what arrives, and the tests compare that record with the expected one. Refused input has
 * to show up as a missing record together with a warning in the log. The last two tests check the
 * web address rule by itself and the opener that starts a real program.
 */
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/IAnimatorParameters.h"
#include "game/framework/ISimpleAnimationPlayer.h"
#include "game/framework/ITextLabel.h"
#include "game/framework/LogValue.h"
#include "game/framework/OpenURL.h"
#include "game/framework/PlayAllChildAnimations.h"
#include "game/framework/SetAnimatorParameter.h"
#include "game/framework/SetTextToSceneName.h"
#include "game/framework/SystemUrlOpener.h"
#include "tests/game/framework/FrameworkFixture.h"
#include "tests/game/framework/RecordingUrlOpener.h"

namespace Pim::Testing {
namespace {

using Story = std::vector<std::string>;
using Utils::AnimatorParameterType;

// An animation controller that writes every call into a story.
class RecordingController : public engine::Component, public Utils::IAnimatorParameters {
public:
    Story Calls;
    void SetFloat(std::string_view name, float value) override {
        // FormatNumber writes 1.5 as "1.5", as the expected stories have it, where std::to_string
        // would give "1.500000".
        Calls.push_back("float " + std::string(name) + " " + Utils::FormatNumber(value));
    }
    void SetInteger(std::string_view name, int value) override {
        Calls.push_back("int " + std::string(name) + " " + std::to_string(value));
    }
    void SetBool(std::string_view name, bool value) override {
        Calls.push_back("bool " + std::string(name) + (value ? " true" : " false"));
    }
    void SetTrigger(std::string_view name) override { Calls.push_back("set " + std::string(name)); }
    void ResetTrigger(std::string_view name) override {
        Calls.push_back("reset " + std::string(name));
    }
};

class SmallComponents : public FrameworkFixture {};

TEST_F(SmallComponents, SetAnimatorParameterReadsTheValueByTheParameterKind) {
    engine::GameObject& robot = engine::GameObject::Create("Robot");
    auto& controller = robot.AddComponent<RecordingController>();
    auto& setter = robot.AddComponent<Utils::SetAnimatorParameter>();
    struct Row {
        const char* name;
        AnimatorParameterType kind;
        std::string value;
        Story calls;
        bool warned = false;
    };
    // Numbers and bools must parse as a whole, or nothing is set and one warning is logged. A
    // trigger accepts any text: "false", whatever its case and surrounding spaces, resets it, and
    // everything else tried here, the empty text included, sets it. The kind made by the cast has
    // no setter, so it gives neither a call nor a warning.
    const std::vector<Row> rows{
        {"a float", AnimatorParameterType::Float, "1.5", {"float p 1.5"}},
        {"a float among spaces", AnimatorParameterType::Float, " -2 ", {"float p -2"}},
        {"not a float", AnimatorParameterType::Float, "fast", {}, true},
        {"an integer", AnimatorParameterType::Int, "-3", {"int p -3"}},
        {"a fraction is no integer", AnimatorParameterType::Int, "1.5", {}, true},
        {"a bool in capitals", AnimatorParameterType::Bool, "TRUE", {"bool p true"}},
        {"a bool in mixed case", AnimatorParameterType::Bool, "False", {"bool p false"}},
        {"not a bool", AnimatorParameterType::Bool, "yes", {}, true},
        {"a trigger", AnimatorParameterType::Trigger, "go", {"set p"}},
        {"an empty trigger value sets it", AnimatorParameterType::Trigger, "", {"set p"}},
        {"false resets a trigger", AnimatorParameterType::Trigger, " FALSE ", {"reset p"}},
        {"any other kind does nothing", static_cast<AnimatorParameterType>(2), "1", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One controller and one log serve all the rows, so both are emptied, or a row would see
        // the calls and warnings of those before it.
        controller.Calls.clear();
        LogSink().Clear();
        setter.ParameterType = row.kind;
        setter.SetParameter("p", row.value);
        EXPECT_EQ(controller.Calls, row.calls);
        EXPECT_EQ(WarningCount(), row.warned ? 1U : 0U);
    }
}

TEST_F(SmallComponents, SetAnimatorParameterAppliesItsOwnValueWhenEnabled) {
    engine::GameObject& robot = engine::GameObject::Create("Robot");
    // The robot stays inactive until the fields are filled in, so that the enabling below finds
    // the name, the value and SetOnEnable in place.
    robot.SetActive(false);
    auto& controller = robot.AddComponent<RecordingController>();
    auto& setter = robot.AddComponent<Utils::SetAnimatorParameter>();
    setter.ParameterType = AnimatorParameterType::Bool;
    setter.Name = "Happy";
    setter.Value = "true";
    setter.SetOnEnable = true;

    robot.SetActive(true);
    // The form with one argument takes the parameter's name from the component and the value from
    // the caller, so "Happy" is set to false although Value still says "true".
    setter.SetParameter("false");
    EXPECT_EQ(controller.Calls, (Story{"bool Happy true", "bool Happy false"}));
}

// A clip player that tells the story.
class Clip : public engine::Component, public Utils::ISimpleAnimationPlayer {
public:
    // The clips of a test share one story by reference, so it shows the order in which they were
    // driven across objects. The story has to outlive every call to Play and Stop.
    explicit Clip(Story& story) : story(story) {}
    void Play() override { story.push_back("play " + GetGameObject().Name()); }
    void Stop() override { story.push_back("stop " + GetGameObject().Name()); }

private:
    Story& story;
};

TEST_F(SmallComponents, PlayAllChildAnimationsDrivesTheActivePlayersBelowIt) {
    Story story;
    engine::GameObject& box = engine::GameObject::Create("Box");
    box.AddComponent<Clip>(story);
    engine::GameObject::Create("Lid", box.GetTransform()).AddComponent<Clip>(story);
    engine::GameObject& hidden = engine::GameObject::Create("Hidden", box.GetTransform());
    hidden.AddComponent<Clip>(story);
    // The hidden child has a clip like the others, but being inactive it must appear in neither
    // half of the story.
    hidden.SetActive(false);
    auto& all = box.AddComponent<Utils::PlayAllChildAnimations>();

    all.PlayAllAnims();
    all.StopAllAnims();
    // The object's own clip counts too and comes before those of its children.
    EXPECT_EQ(story, (Story{"play Box", "play Lid", "stop Box", "stop Lid"}));
}

class Caption : public engine::Component, public Utils::ITextLabel {
public:
    std::string Text;
    void SetText(std::string text) override { Text = std::move(text); }
};

TEST_F(SmallComponents, SetTextToSceneNameShowsTheActiveScene) {
    engine::GameObject& title = engine::GameObject::Create("Title");
    auto& caption = title.AddComponent<Caption>();
    title.AddComponent<Utils::SetTextToSceneName>();
    // A text that differs from the scene's name proves that the component wrote the label during
    // the Step.
    caption.Text = "before";
    Step();
    EXPECT_EQ(caption.Text, GetEngine().Scenes().ActiveScene().Name());
}

TEST_F(SmallComponents, OpenURLHandsWebAddressesToTheBrowserAndRefusesTheRest) {
    // The test keeps its share of the opener so that it can read the list after the component has
    // used it.
    auto browser = std::make_shared<RecordingUrlOpener>();
    auto& link = engine::GameObject::Create("Link").AddComponent<Utils::OpenURL>();
    link.SetOpener(browser);

    link.Open("https://example.org/help?x=1");
    link.Open("file:///etc/passwd");
    // Shell syntax in the path is no ground for refusal: the address has a host and no blanks, and
    // it arrives unchanged, character for character.
    link.Open("https://example.org/$(reboot)");

    EXPECT_EQ(browser->Opened, (std::vector<std::string>{"https://example.org/help?x=1",
                                                         "https://example.org/$(reboot)"}));
    // The one warning belongs to the file address, as the other two were opened.
    EXPECT_EQ(WarningCount(), 1U);
}

TEST(WebAddresses, OnlyHttpAndHttpsWithAHostAndNoBlanks) {
    struct Row {
        const char* name;
        std::string url;
        bool openable;
    };
    const std::vector<Row> rows{
        {"https", "https://example.org/a", true},
        {"http in capitals", "HTTP://Example.org", true},
        {"a port and a user", "http://me@example.org:8080/", true},
        {"a space before more words", "https://e.org/;rm -rf", false},
        {"no host", "https:///path", false},
        {"only a port", "https://:80/", false},
        {"a file", "file:///etc/passwd", false},
        {"script", "javascript:alert(1)", false},
        {"no scheme", "example.org", false},
        {"a space", "https://example.org/a b", false},
        {"a line break", "https://example.org/\nX", false},
        {"beyond ASCII", "https://exa\xC3\xA9mple.org", false},
        {"empty", "", false},
        {"far too long", "https://e.org/" + std::string(5000, 'a'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utils::IsOpenableWebAddress(row.url), row.openable);
    }
}

TEST(SystemUrlOpener, StartsTheOpenerProgramOnlyForWebAddresses) {
    // "true" stands in for the desktop's opener: it takes any arguments and succeeds.
    Utils::SystemUrlOpener opener("true");
    EXPECT_TRUE(opener.Open("https://example.org/"));
    // The program would succeed with any argument, so false here means that the address itself was
    // refused.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));

    Utils::SystemUrlOpener missing("/nonexistent/opener-program");
    // The address is a good one, so the failure comes from the program that cannot be started, and
    // Open must report it.
    EXPECT_FALSE(missing.Open("https://example.org/"));
}

}  // namespace
}  // namespace Pim::Testing

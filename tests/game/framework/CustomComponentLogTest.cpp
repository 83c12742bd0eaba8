/*
 * Pins down the text, level and attached object of what components log. Most tests call the
 * logging methods of one component, gate, and read the result from the fixture's log sink; the
 * last reaches DebugLog's methods by name, as scene events do. Warnings and errors are tagged with
 * object and registered type, debug lines with the type alone. Debug output and assertions depend
 * on PIM_DEVELOPMENT, so those expectations have a branch for each build.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/CustomComponent.h"
#include "game/framework/DebugLog.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

using engine::LogLevel;
using Utils::CustomComponent;

// Its C++ name differs from its registered one, so the tag shows which of the two is used.
class TaggedProbe : public CustomComponent {
public:
    static void Reflect(engine::TypeBuilder<TaggedProbe>& type) {
        type.Name("Pim.AI.TargetTag").Base<CustomComponent>();
    }
};

class CustomComponentLog : public FrameworkFixture {
protected:
    // Member initialisers run before this body, so gate is created first and its type registered
    // after. Both are done before a test body logs anything.
    CustomComponentLog() { engine::TypeRegistry::Instance().Register<TaggedProbe>(); }

    TaggedProbe& gate = MakeOn<TaggedProbe>("Gate");
};

TEST_F(CustomComponentLog, WarningIsTaggedWithObjectAndRegisteredTypeAndAttachedToTheObject) {
    gate.Warning("x");
    gate.Error("y");

    const auto& entries = LogSink().Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Level, LogLevel::Warning);
    EXPECT_EQ(entries[0].Message, "[Gate:Pim.AI.TargetTag] x");
    // The context is the game object that owns the component, not the component itself.
    EXPECT_EQ(entries[0].Context.Get(), &gate.GetGameObject());
    EXPECT_EQ(entries[1].Level, LogLevel::Error);
    EXPECT_EQ(entries[1].Message, "[Gate:Pim.AI.TargetTag] y");
}

TEST_F(CustomComponentLog, GivenContextIsAttachedUnlessItIsGone) {
    engine::GameObject& door = engine::GameObject::Create("Door");
    engine::GameObject& gone = engine::GameObject::Create("Gone");
    // The Ref is taken while the object is alive and is left pointing at something destroyed,
    // which is the case the second message needs.
    const engine::Ref<engine::Object> goneRef(&gone);
    engine::DestroyImmediate(gone);

    gate.Warning("about the door", door);
    gate.Error("about nothing left", goneRef);

    const auto& entries = LogSink().Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Context.Get(), &door);
    // With its given context gone, the message falls back to gate's own object instead of going
    // out with none.
    EXPECT_EQ(entries[1].Context.Get(), &gate.GetGameObject());
}

TEST_F(CustomComponentLog, MessagesOfAnyValueUseTheirStringForm) {
    // One value per kind of formatting: numbers drop trailing zeros (0.5, and 1 for 1.0F), a
    // vector is written in parentheses, and a game object appears by its name.
    gate.Warning(3);
    gate.Warning(0.5F);
    gate.Warning(true);
    gate.Warning(glm::vec3(1.0F, 2.5F, -3.0F));
    gate.Warning(gate.GetGameObject());

    EXPECT_EQ(LogSink().Messages(LogLevel::Warning),
              (std::vector<std::string>{"[Gate:Pim.AI.TargetTag] 3", "[Gate:Pim.AI.TargetTag] 0.5",
                                        "[Gate:Pim.AI.TargetTag] true",
                                        "[Gate:Pim.AI.TargetTag] (1, 2.5, -3)",
                                        "[Gate:Pim.AI.TargetTag] Gate"}));
}

TEST_F(CustomComponentLog, ListFormsJoinWithSpacesAndSpellMissingValuesNull) {
    // Only the Log call below needs this switch; warnings and errors are written without it.
    gate.LogDebugMessages = true;
    // A typed null pointer, to show that it is spelled "null" just like the bare nullptr in the
    // first list.
    const engine::GameObject* noObject = nullptr;

    gate.Warning({"a", nullptr, 3});
    gate.Error({"b", noObject, 2.5});
    gate.Log({"c", std::optional<int>(), "d"});

    EXPECT_EQ(LogSink().Messages(LogLevel::Warning),
              std::vector<std::string>{"[Gate:Pim.AI.TargetTag] a null 3"});
    EXPECT_EQ(LogSink().Messages(LogLevel::Error),
              std::vector<std::string>{"[Gate:Pim.AI.TargetTag] b null 2.5"});
#if PIM_DEVELOPMENT
    EXPECT_EQ(LogSink().Messages(LogLevel::Debug),
              std::vector<std::string>{"[Pim.AI.TargetTag] c null d"});
#else
    EXPECT_EQ(LogSink().Count(LogLevel::Debug), 0U);
#endif
}

TEST_F(CustomComponentLog, SuppressionDropsWarningsOnlyAndTheInnerScopeEndSwitchesThemBackOn) {
    Probe& other = MakeOn("Other");
    {
        // The result must be held in a variable: suppression lasts until that object goes out of
        // scope.
        const auto outer = CustomComponent::SuppressWarnings();
        gate.Warning("dropped 1");
        // A different component is silenced too, since the switch belongs to the class and not to
        // the instance it was meant for.
        other.Warning("dropped 2");
        gate.Error("kept error");
        {
            const auto inner = CustomComponent::SuppressWarnings();
            gate.Warning("dropped 3");
        }
        // The switch is one flag: the inner scope's end turned it off for everyone.
        gate.Warning("after inner");
    }
    gate.Warning("after outer");

    EXPECT_EQ(LogSink().Messages(LogLevel::Warning),
              (std::vector<std::string>{"[Gate:Pim.AI.TargetTag] after inner",
                                        "[Gate:Pim.AI.TargetTag] after outer"}));
    EXPECT_EQ(LogSink().Messages(LogLevel::Error),
              std::vector<std::string>{"[Gate:Pim.AI.TargetTag] kept error"});
}

TEST_F(CustomComponentLog, DebugFormsNeedTheSwitchAndADevelopmentBuild) {
    const std::vector<std::string> items{"legs", "body"};
    // Six calls that give five lines at most, run once with the switch off and once with it on.
    const auto logAll = [&] {
        gate.Log("plain");
        gate.LogPairs({"speed", 2, "name", "Bo"});
        // A null value in a pair is written as empty text, giving "key = ", whereas the list form
        // of Log spells it "null".
        gate.LogPairs({"key", nullptr, "other", 1});
        // Three items leave the last key without a value, and no debug line comes out, not even
        // for the complete pair a, 1.
        gate.LogPairs({"a", 1, "b"});
        gate.LogEnumerable("parts:", items);
        // An empty list still gives a line, holding just the label and a space.
        gate.LogEnumerable("none:", std::vector<int>{});
    };

    logAll();
    EXPECT_EQ(LogSink().Count(LogLevel::Debug), 0U) << "LogDebugMessages is off";

    // The switch is per component and read at each call, so the same calls now produce output in
    // development builds.
    gate.LogDebugMessages = true;
    logAll();
#if PIM_DEVELOPMENT
    EXPECT_EQ(LogSink().Messages(LogLevel::Debug), (std::vector<std::string>{
                                                       "[Pim.AI.TargetTag] plain",
                                                       "[Pim.AI.TargetTag] speed = 2 - name = Bo",
                                                       "[Pim.AI.TargetTag] key =  - other = 1",
                                                       "[Pim.AI.TargetTag] parts: 'legs', 'body'",
                                                       "[Pim.AI.TargetTag] none: ",
                                                   }));
#else
    EXPECT_EQ(LogSink().Count(LogLevel::Debug), 0U) << "release builds have no debug output";
#endif
}

TEST_F(CustomComponentLog, AssertReportsAFalseConditionInDevelopmentBuildsOnly) {
    // A true condition adds nothing. A false one is logged at Error level, with "Assertion failed"
    // standing in when no message is given.
    gate.Assert(true);
    gate.Assert(false);
    gate.Assert(false, "wheels missing");

#if PIM_DEVELOPMENT
    EXPECT_EQ(LogSink().Messages(LogLevel::Error),
              (std::vector<std::string>{"[Gate:Pim.AI.TargetTag] Assertion failed",
                                        "[Gate:Pim.AI.TargetTag] wheels missing"}));
#else
    EXPECT_TRUE(LogSink().Entries().empty());
#endif
}

TEST_F(CustomComponentLog, DebugLogOffersTheThreeLevelsToSceneEvents) {
    Utils::DebugLog& panel = MakeOn<Utils::DebugLog>("Panel");
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("Pim.Utils.DebugLog");
    ASSERT_NE(type, nullptr);
    // The assertion inside returns from this lambda only, so a missing method fails the test but
    // the later calls still run.
    const auto call = [&](const char* method, std::string text) {
        const engine::MethodInfo* info = type->FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        // Invoke finds the argument's type at run time; Called confirms that the text was accepted
        // by the method.
        EXPECT_EQ(info->Invoke(panel, engine::EventArgument::Of(text)),
                  engine::MethodCallResult::Called);
    };

    // The test does not set LogDebugMessages on the panel, yet development builds are expected to
    // show this line.
    call("LogDebug", "hello");
    call("LogWarning", "careful");
    call("LogError", "broken");

    EXPECT_EQ(LogSink().Messages(LogLevel::Warning),
              std::vector<std::string>{"[Panel:Pim.Utils.DebugLog] careful"});
    EXPECT_EQ(LogSink().Messages(LogLevel::Error),
              std::vector<std::string>{"[Panel:Pim.Utils.DebugLog] broken"});
#if PIM_DEVELOPMENT
    EXPECT_EQ(LogSink().Messages(LogLevel::Debug),
              std::vector<std::string>{"[Pim.Utils.DebugLog] hello"});
#else
    EXPECT_EQ(LogSink().Count(LogLevel::Debug), 0U);
#endif
}

}  // namespace
}  // namespace Pim::Testing

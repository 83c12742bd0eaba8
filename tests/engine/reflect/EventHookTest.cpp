/*
 * Wires Probe methods and lambdas to event hooks, invokes the hooks and compares what ran with the
 * shared Story() list. Persistent listeners name a target object, a component type, a method and
 * perhaps a constant, and are looked up through the type registry; runtime listeners are plain
 * callables known by a token. Hooks that are Probe fields are filled through reflection, which
 * also gives them their owner, while local hooks are given one by hand where it matters. The log
 * is the second result: a broken listener must leave a warning that names the owner.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace {

using engine::GameObject;
using engine::ListenerToken;
using engine::LogLevel;
using engine::PersistentListener;
using engine::Ref;
using engine::Value;
using reflect_test::Probe;
using reflect_test::Story;

class EventHooks : public engine::testing::EngineFixture {
protected:
    // Wire() and the listeners find Probe by its registered name, so the types must be in the
    // registry before a test body runs. Story() outlives each test and has to be emptied.
    EventHooks() {
        reflect_test::RegisterTestTypes();
        Story().clear();
    }

    static Probe& MakeProbe(const char* name) {
        return GameObject::Create(name).AddComponent<Probe>();
    }
    // Writes a hook field the way content does, so the hook learns its owner.
    static void Wire(Probe& owner, const char* field, std::vector<PersistentListener> listeners) {
        const auto& type = *engine::TypeRegistry::Instance().Find("Test.Probe");
        Value::List values;
        for (const PersistentListener& listener : listeners) {
            values.push_back(engine::FieldTraits<PersistentListener>::ToValue(listener));
        }
        // A failed ASSERT leaves only this function; the calling test carries on with the hook as
        // it was.
        ASSERT_TRUE(type.FindField(field)->Set(owner, values));
    }
    // Without an argument the listener holds no constant, and the method is offered whatever the
    // hook is invoked with.
    static PersistentListener Call(Probe& target, std::string method, Value argument = {}) {
        return PersistentListener{Ref<GameObject>(&target.GetGameObject()), "Test.Probe",
                                  std::move(method), std::move(argument)};
    }
};

TEST_F(EventHooks, PersistentListenersRunInOrderThenRuntimeOnes) {
    Probe& lever = MakeProbe("Lever");
    Probe& door = MakeProbe("Door");
    Probe& gate = MakeProbe("Gate");
    // The three ways an argument is settled: Door's SetSpeed gets the hook's 2.5, Gate's constant
    // 3 takes the place of it, and Fire has no parameter, so the value is dropped.
    Wire(lever, "OnValue", {Call(door, "SetSpeed"), Call(gate, "SetSpeed", 3), Call(door, "Fire")});
    lever.OnValue.AddListener(
        [](float value) { Story().push_back("runtime " + std::to_string(value)); });

    lever.OnValue.Invoke(2.5F);

    EXPECT_EQ(lever.OnValue.PersistentListenerCount(), 3U);
    // Nothing here calls SetOwner; setting the field through reflection did it.
    EXPECT_EQ(lever.OnValue.Owner(), &lever);
    EXPECT_EQ(Story(), (std::vector<std::string>{"Speed Door 2.500000", "Speed Gate 3.000000",
                                                 "Fire Door", "runtime 2.500000"}));
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(EventHooks, RemovalDuringInvocationNeitherSkipsNorRepeatsOthers) {
    engine::EventHook<> hook;
    ListenerToken first = 0;
    ListenerToken second = 0;
    first = hook.AddListener([] { Story().push_back("A"); });
    // Captured by reference because second gets its token only when AddListener returns. The body
    // reads it later, during Invoke.
    second = hook.AddListener([&] {
        Story().push_back("B");
        // Removes itself and the one before it, and adds one for next time.
        hook.RemoveListener(second);
        // A has already run and sits ahead of the running listener, so a walk by bare position
        // would now pass over C.
        hook.RemoveListener(first);
        // D joins during the first Invoke but must wait for the second.
        hook.AddListener([] { Story().push_back("D"); });
    });
    hook.AddListener([] { Story().push_back("C"); });

    hook.Invoke();
    Story().push_back("|");
    hook.Invoke();

    // The first round runs A, B and C although B removes two listeners midway. The second finds
    // only C and the newcomer D.
    EXPECT_EQ(Story(), (std::vector<std::string>{"A", "B", "C", "|", "C", "D"}));
    EXPECT_EQ(hook.ListenerCount(), 2U);
    // A token already used for a removal is refused with false, not treated as an error.
    EXPECT_FALSE(hook.RemoveListener(first));
}

TEST_F(EventHooks, BrokenPersistentListenersAreWarnedWithTheOwnerAndSkipped) {
    Probe& lever = MakeProbe("Lever");
    Probe& door = MakeProbe("Door");
    GameObject& gone = GameObject::Create("Gone");
    gone.AddComponent<Probe>();
    GameObject& plain = GameObject::Create("Plain");
    // Taken while the object is alive, so the row tests a reference that has lost its object, as
    // opposed to the row whose reference was never set.
    const Ref<GameObject> goneRef(&gone);
    engine::DestroyImmediate(gone);

    struct Row {
        const char* name;
        PersistentListener listener;
        const char* warning;
    };
    // The cases follow the steps of a lookup: target object, component type, component on the
    // target, method name, then argument. Each must fail with a message of its own.
    const std::vector<Row> rows = {
        {"target destroyed", {goneRef, "Test.Probe", "Fire", {}}, "target object is gone"},
        {"no target", {{}, "Test.Probe", "Fire", {}}, "target object is gone"},
        {"unknown component type",
         {Ref<GameObject>(&door.GetGameObject()), "Test.Prob", "Fire", {}},
         "unknown component type 'Test.Prob'"},
        {"target without the component",
         {Ref<GameObject>(&plain), "Test.Probe", "Fire", {}},
         "'Plain' has no Test.Probe"},
        {"unknown method", Call(door, "Fier"), "Test.Probe has no event-callable method 'Fier'"},
        {"method needs an argument", Call(door, "SetSpeed"), "needs an argument (float)"},
        {"constant that does not fit", Call(door, "SetSpeed", "fast"), "takes float, not a string"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Story().clear();
        // Emptied for each row, so that the count of one and the first entry belong to the
        // listener under test.
        LogSink().Clear();
        // The sound listener behind the broken one shows that a failure skips one entry and does
        // not end the invocation.
        Wire(lever, "OnFire", {row.listener, Call(door, "Fire")});

        lever.OnFire.Invoke();

        EXPECT_EQ(Story(), std::vector<std::string>{"Fire Door"});
        ASSERT_EQ(LogSink().Count(LogLevel::Warning), 1U);
        const engine::LogEntry& entry = LogSink().Entries().front();
        EXPECT_NE(entry.Message.find(row.warning), std::string::npos) << entry.Message;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(entry.Message.rfind("[Lever:Test.Probe] ", 0), 0U) << entry.Message;
        // The entry also carries the owning component itself, not just its name in the text.
        EXPECT_EQ(entry.Context.Get(), &lever);
    }
}

TEST_F(EventHooks, RecordArgumentsReachMethodsOfTheirType) {
    Probe& pad = MakeProbe("Pad");
    Probe& door = MakeProbe("Door");
    engine::EventHook<const reflect_test::PointerRecord&> pressed;
    // A local hook is not written through a field, so it has to be told its owner.
    pressed.SetOwner(pad);
    pressed.AddPersistentListener(Call(door, "Touch"));
    pressed.AddPersistentListener(Call(door, "Fire"));

    // Touch receives the record and writes its PointerId, 9; Fire takes nothing and still runs.
    pressed.Invoke(reflect_test::PointerRecord{{3, 4}, 9});

    EXPECT_EQ(Story(), (std::vector<std::string>{"Touch Door 9", "Fire Door"}));
}

// Probe has Ring(float), Ring() and Ring(string), registered in that order.
TEST_F(EventHooks, AListenerCallsTheMethodOfItsNameThatTakesWhatItPasses) {
    Probe& lever = MakeProbe("Lever");
    Probe& door = MakeProbe("Door");
    struct Row {
        const char* name;
        // Wiring and invoking are put off until the loop runs the row, since rows share the
        // lever's hooks and must not overwrite each other early.
        std::function<void()> invoke;
        std::string story;
    };
    const auto wired = [&](const char* field, Value constant) {
        Wire(lever, field, {Call(door, "Ring", std::move(constant))});
    };
    const std::vector<Row> rows = {
        {"hook without an argument",
         [&] {
             wired("OnFire", {});
             lever.OnFire.Invoke();
         },
         "Ring Door"},
        {"string constant",
         [&] {
             wired("OnFire", "bell");
             lever.OnFire.Invoke();
         },
         "Ring Door bell"},
        {"number constant",
         [&] {
             // Of the three forms only the one with a float takes a number; std::to_string then
             // prints 2 as 2.000000.
             wired("OnFire", 2);
             lever.OnFire.Invoke();
         },
         "Ring Door 2.000000"},
        {"the hook's float",
         [&] {
             wired("OnValue", {});
             lever.OnValue.Invoke(0.5F);
         },
         "Ring Door 0.500000"},
        {"string constant on a hook with a float",
         [&] {
             // The constant goes before the hook's own argument, so the string form is chosen and
             // 0.5 is never seen.
             wired("OnValue", "gong");
             lever.OnValue.Invoke(0.5F);
         },
         "Ring Door gong"},
        {"the hook's bool, which no form takes, is dropped",
         [&] {
             // A value that comes from the hook may be dropped in favour of the form without a
             // parameter. A constant is treated more strictly, as the next test shows.
             engine::EventHook<bool> pressed;
             pressed.SetOwner(lever);
             pressed.AddPersistentListener(Call(door, "Ring"));
             pressed.Invoke(true);
         },
         "Ring Door"},
        {"the hook's record, which no form takes, is dropped",
         [&] {
             engine::EventHook<const reflect_test::PointerRecord&> touched;
             touched.SetOwner(lever);
             touched.AddPersistentListener(Call(door, "Ring"));
             touched.Invoke(reflect_test::PointerRecord{{1, 1}, 3});
         },
         "Ring Door"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Story().clear();
        LogSink().Clear();

        row.invoke();

        EXPECT_EQ(Story(), std::vector<std::string>{row.story});
        // The streamed part is evaluated only when the check fails, so front() is not reached with
        // an empty list.
        EXPECT_EQ(WarningCount(), 0U) << LogSink().Messages(LogLevel::Warning).front();
    }
}

TEST_F(EventHooks, AConstantNoFormTakesIsRefusedNotDropped) {
    Probe& lever = MakeProbe("Lever");
    Probe& door = MakeProbe("Door");
    // A constant was written for this very call, so calling Ring() without it would hide a mistake
    // in content. The listener is skipped with a warning and Fire still runs.
    Wire(lever, "OnFire", {Call(door, "Ring", true), Call(door, "Fire")});

    lever.OnFire.Invoke();

    EXPECT_EQ(Story(), std::vector<std::string>{"Fire Door"});
    ASSERT_EQ(LogSink().Count(LogLevel::Warning), 1U);
    // The accepted forms are listed in the order in which Probe registers its Ring methods.
    EXPECT_EQ(LogSink().Entries().front().Message,
              "[Lever:Test.Probe] event listener Test.Probe.Ring: takes float or nothing or "
              "string, not a bool");
}

TEST_F(EventHooks, AListenerMayDestroyTheHooksOwnerMidInvocation) {
    Probe& lever = MakeProbe("Lever");
    Probe& door = MakeProbe("Door");
    // Vanish destroys the object holding lever, and with it the OnFire hook that is being invoked.
    // The later listeners, persistent and runtime, must still run, so the invocation cannot depend
    // on the hook staying alive.
    Wire(lever, "OnFire", {Call(lever, "Vanish"), Call(door, "Fire")});
    lever.OnFire.AddListener([] { Story().push_back("runtime"); });

    lever.OnFire.Invoke();

    EXPECT_EQ(Story(), (std::vector<std::string>{"Vanish Lever", "Fire Door", "runtime"}));
}

TEST_F(EventHooks, CopiesKeepPersistentListenersOnly) {
    Probe& door = MakeProbe("Door");
    engine::EventHook<> original;
    original.AddPersistentListener(Call(door, "Fire"));
    original.AddListener([] { Story().push_back("runtime"); });

    // Runtime listeners are left behind because they belong to whoever added them to the original.
    // The copy is const and can still be invoked.
    const engine::EventHook<> copy = original;
    copy.Invoke();

    EXPECT_EQ(copy.PersistentListenerCount(), 1U);
    EXPECT_EQ(copy.ListenerCount(), 0U);
    EXPECT_EQ(Story(), std::vector<std::string>{"Fire Door"});
}

}  // namespace

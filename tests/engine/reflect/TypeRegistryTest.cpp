/*
 * Exercises the type registry from outside: finding types by name, reading and writing fields as
 * generic values, creating components, walking inheritance and calling methods with loosely typed
 * arguments. Most tests are tables run against Probe, whose registered description is looked up
 * again through ProbeType(). Success is judged by the returned value or call result, and by
 * Story(), where the test components record the calls they receive. The fixture registers the
 * types and empties that list before each test, since both outlive a single test.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/EventArgument.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace {

using engine::EventArgument;
using engine::GameObject;
using engine::MethodCallResult;
using engine::MethodInfo;
using engine::Object;
using engine::Ref;
using engine::TypeRegistry;
using engine::Value;
using reflect_test::Probe;
using reflect_test::Story;

// Another class under a name that is already taken.
class Imposter : public engine::Component {
public:
    PIM_REFLECTABLE(Imposter);
};
// Takes the name Probe uses. The clash comes about when a test below registers this class
// explicitly.
PIM_REFLECT(Imposter, "Test.Probe");

class Reflection : public engine::testing::EngineFixture {
protected:
    // Runs for every test against the same registry, so it relies on repeated registration being
    // harmless.
    Reflection() {
        reflect_test::RegisterTestTypes();
        Story().clear();
    }

    // Dereferences the lookup unchecked, which holds because the constructor has registered Probe
    // by then.
    static const engine::TypeInfo& ProbeType() {
        return *TypeRegistry::Instance().Find("Test.Probe");
    }
    static Probe& MakeProbe(const char* name) {
        return GameObject::Create(name).AddComponent<Probe>();
    }
};

// One probe is used for all rows, so values carry over and the order matters. The partial struct
// row expects Keys to hold 0 and 1 only because the struct row before it wrote them.
TEST_F(Reflection, EveryFieldKindRoundTripsThroughValues) {
    Probe& probe = MakeProbe("Door");
    Probe& gate = MakeProbe("Gate");
    // Three references around one object: the game object, its Probe and its Transform. Content
    // may name the object where a field wants a component, and the field must then resolve to the
    // matching one.
    const Ref<Object> gateObject(&gate.GetGameObject());
    const Ref<Object> gateProbe(&gate);
    const Ref<Object> gateTransform(&gate.GetTransform());
    // The scalar part comes first: cosine and sine of 45 degrees make a turn of 90 degrees about
    // z.
    const glm::quat quarterTurn(0.70710677F, 0.0F, 0.0F, 0.70710677F);

    struct Row {
        const char* name;
        const char* field;
        Value in;
        // Differs from the input where the field converts: a whole 3.0 becomes the integer 3, the
        // integer 4 becomes 4.0, and the name "Fast" comes back as its number 1.
        Value out;
    };
    const std::vector<Row> rows = {
        {"bool", "Flag", true, true},
        {"int", "Count", 7, 7},
        {"int from a whole float", "Count", 3.0, 3},
        {"small integer", "Small", 200, 200},
        {"float", "Speed", 2.5, 2.5},
        {"float from an int", "Speed", 4, 4.0},
        {"double", "Precise", 0.125, 0.125},
        {"string", "Label", "hello", "hello"},
        {"vec2", "Offset", glm::vec2(1, 2), glm::vec2(1, 2)},
        {"vec3", "Point", glm::vec3(1, 2, 3), glm::vec3(1, 2, 3)},
        {"vec4", "Plane", glm::vec4(1, 2, 3, 4), glm::vec4(1, 2, 3, 4)},
        {"quaternion", "Turn", quarterTurn, quarterTurn},
        {"color", "Tint", glm::vec4(1, 0.5, 0, 1), glm::vec4(1, 0.5, 0, 1)},
        {"enum by number", "Pace", 5, 5},
        {"enum by name", "Pace", "Fast", 1},
        {"object reference", "Target", gateObject, gateObject},
        {"transform reference given the object", "Anchor", gateObject, gateTransform},
        {"component reference given the object", "Buddy", gateObject, gateProbe},
        {"empty reference", "Buddy", Ref<Object>(), Ref<Object>()},
        {"list of vectors", "Points", Value::List{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
         Value::List{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)}},
        {"list of references", "Buddies", Value::List{gateProbe}, Value::List{gateProbe}},
        {"struct", "Ease", Value::Struct{{"Duration", 2.0}, {"Keys", Value::List{0.0, 1.0}}},
         Value::Struct{{"Duration", 2.0}, {"Keys", Value::List{0.0, 1.0}}}},
        {"partial struct keeps the rest", "Ease", Value::Struct{{"Duration", 3.0}},
         Value::Struct{{"Duration", 3.0}, {"Keys", Value::List{0.0, 1.0}}}},
        {"property through its setter", "Mass", 3.0, 3.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const engine::FieldInfo* field = ProbeType().FindField(row.field);
        // The next lines dereference field, so a missing one has to end the test.
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->Set(probe, row.in));
        EXPECT_EQ(field->Get(probe), row.out);
    }
    // The loop sees the fields only through Get; these lines read the C++ members, so a Set and
    // Get that merely agree with each other are not enough.
    EXPECT_EQ(probe.Tint, engine::Color(1, 0.5F, 0, 1));
    // The row that set the number 5 was overwritten by the later one that set "Fast".
    EXPECT_EQ(probe.Pace, reflect_test::Mode::Fast);
    // Buddy held Gate's probe until the empty reference cleared it, so a null reference is a real
    // write and not a refusal.
    EXPECT_EQ(probe.Buddy.Get(), nullptr);
    EXPECT_EQ(probe.Mass(), 3.0F);
    // Exactly one entry shows that the Mass row went through SetMass once and that no other write
    // called a method that records itself.
    EXPECT_EQ(Story(), std::vector<std::string>{"SetMass Door"});
}

TEST_F(Reflection, ValuesThatDoNotFitLeaveTheFieldUnchanged) {
    Probe& probe = MakeProbe("Door");
    GameObject& plain = GameObject::Create("Plain");
    struct Row {
        const char* name;
        const char* field;
        Value in;
    };
    // Near misses of the conversions accepted above. 3.0 fits an int but 2.5 would lose its
    // fraction; 200 fits the eight-bit Small but 300 is beyond 255; an enum takes a known name but
    // not "Warp".
    const std::vector<Row> rows = {
        {"bool from an int", "Flag", 1},
        {"int from a fraction", "Count", 2.5},
        {"int out of the type's range", "Small", 300},
        {"string from a number", "Label", 3},
        {"vec3 from a vec2", "Point", glm::vec2(1, 2)},
        {"enum by an unknown name", "Pace", "Warp"},
        {"component reference to an object without one", "Buddy", Ref<Object>(&plain)},
        {"reference from a number", "Target", 3},
        {"list with one bad element", "Points", Value::List{glm::vec3(1, 2, 3), 4}},
        {"struct with an unknown member", "Ease", Value::Struct{{"Length", 2.0}}},
        {"read-only property", "Version", 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const engine::FieldInfo* field = ProbeType().FindField(row.field);
        ASSERT_NE(field, nullptr);
        // Taken for each row, so the check does not depend on the field's default value.
        const Value before = field->Get(probe);
        EXPECT_FALSE(field->Set(probe, row.in));
        // A refusal must be complete. In the list with one bad element the first vector is valid,
        // yet it must not be stored either.
        EXPECT_EQ(field->Get(probe), before);
    }
}

TEST_F(Reflection, CreatesComponentsByNameWithTheirFrameHooks) {
    const TypeRegistry& types = TypeRegistry::Instance();
    auto spinner = types.Create("Test.Spinner");
    ASSERT_NE(spinner, nullptr);
    // Create returns a component pointer, so the cast is what proves that the actual class was
    // made.
    EXPECT_NE(dynamic_cast<reflect_test::Spinner*>(spinner.get()), nullptr);
    // Spinner overrides Update and nothing else. Making it by name must detect that just as making
    // it from C++ would, or its per-frame call would be lost.
    EXPECT_EQ(spinner->Hooks(), engine::FrameHook::Update);
    auto probe = types.Create("Test.Probe");
    ASSERT_NE(probe, nullptr);
    // Probe overrides only Awake, which does not count as a frame hook.
    EXPECT_EQ(probe->Hooks(), engine::FrameHook::None);

    // A type that needs constructor arguments, a struct, the Transform and an unknown name.
    for (const char* name : {"Test.Tethered", "Test.Curve", "engine.core.Transform", "Test.Nope"}) {
        SCOPED_TRACE(name);
        // Being registered is not enough to be created by name, so callers must be ready for null
        // even when Find succeeds.
        EXPECT_EQ(types.Create(name), nullptr);
    }
}

TEST_F(Reflection, DerivedTypesInheritFieldsAndMethods) {
    const TypeRegistry& types = TypeRegistry::Instance();
    const engine::TypeInfo& runner = *types.Find("Test.Runner");
    const engine::TypeInfo& walker = *types.Find("Test.Walker");
    // Compared by address: the base link leads to the same description that Find returns, not to a
    // copy.
    EXPECT_EQ(runner.Base(), &walker);
    // Walker declares no base of its own, and a component then gets the engine's Component type.
    EXPECT_EQ(walker.Base(), types.Find("engine.core.Component"));
    EXPECT_TRUE(runner.IsA(walker));
    EXPECT_FALSE(walker.IsA(runner));

    std::vector<std::string> names;
    for (const engine::FieldInfo* field : runner.Fields()) {
        names.push_back(field->Name());
    }
    // Inherited fields come first, then the type's own, each group in registration order.
    EXPECT_EQ(names, (std::vector<std::string>{"Stride", "Sprint"}));

    auto& object = GameObject::Create("Legs");
    auto& legs = object.AddComponent<reflect_test::Runner>();
    // The field was described for Walker, and its setter must work on a Runner passed as the
    // target.
    ASSERT_TRUE(runner.FindField("Stride")->Set(legs, 0.5));
    EXPECT_EQ(legs.Stride, 0.5F);
    EXPECT_TRUE(walker.IsInstance(legs));
    ASSERT_NE(runner.FindMethod("Walk"), nullptr);
    // Walk takes no parameter, so an empty argument is enough for the call to go through.
    EXPECT_EQ(runner.FindMethod("Walk")->Invoke(legs, EventArgument()), MethodCallResult::Called);
    EXPECT_EQ(Story(), std::vector<std::string>{"Walk Legs"});
}

TEST_F(Reflection, FullTypeNamesForLogMessages) {
    const TypeRegistry& types = TypeRegistry::Instance();
    auto& object = GameObject::Create("Gate");
    EXPECT_EQ(types.NameOf(object.AddComponent<Probe>()), "Test.Probe");
    // An unregistered type still gets a readable name, made from its C++ namespace and class with
    // a dot between them.
    EXPECT_EQ(types.NameOf(object.AddComponent<reflect_test::Stranger>()), "reflect_test.Stranger");
    EXPECT_EQ(types.NameOf(object.GetTransform()), "engine.core.Transform");
}

TEST_F(Reflection, ATakenNameIsReportedAndKeepsItsFirstOwner) {
    // Registering the second class is reported in the log instead of being thrown or returned, so
    // a caller that needs to know has to look there.
    TypeRegistry::Instance().Register<Imposter>();
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "'Test.Probe' is already registered"));
    EXPECT_EQ(TypeRegistry::Instance().Find("Test.Probe"), &ProbeType());
}

TEST_F(Reflection, AnnotationsAndEnumNamesAreListed) {
    const engine::TypeInfo& probe = ProbeType();
    const auto& count = probe.FindField("Count")->Annotations();
    // Optional, so its presence is checked before the limits are read.
    ASSERT_TRUE(count.Range.has_value());
    EXPECT_EQ(count.Range->Max, 10.0);
    EXPECT_EQ(count.Tooltip, "how many");
    const auto& speed = probe.FindField("Speed")->Annotations();
    ASSERT_TRUE(speed.Tweakable.has_value());
    EXPECT_TRUE(speed.Tweakable->Shared);
    EXPECT_EQ(speed.Tweakable->Prefix, "Move");
    EXPECT_EQ(probe.FindField("Label")->Annotations().Header, "Looks");
    // Hidden() follows OnValue in the registration, and the note belongs to that field alone.
    EXPECT_TRUE(probe.FindField("OnValue")->Annotations().Hidden);
    EXPECT_TRUE(probe.FindField("Version")->IsReadOnly());

    // Goes from the field's type to the registered description of the enum, where the names are
    // kept.
    const engine::TypeInfo& mode = *probe.FindField("Pace")->Type().ResolveNamedType();
    EXPECT_EQ(mode.Name(), "Test.Mode");
    // Looked up by the enum's number, not by position: 5 finds Turbo although only three names
    // exist. The pointer is checked because the next line reads through it.
    ASSERT_NE(mode.EnumName(5), nullptr);
    EXPECT_EQ(*mode.EnumName(5), "Turbo");
    // The description names the registered type of the elements, so a list of references can be
    // told apart by what it refers to.
    EXPECT_EQ(probe.FindField("Buddies")->Type().Describe(), "list of ref Test.Probe");
}

// Wraps a C++ value with its static type, the way a hook passes on its own argument.
template <class T>
MethodCallResult CallWith(const MethodInfo& method, engine::Component& target, const T& value) {
    return method.Invoke(target, EventArgument::Of(value));
}
// Wraps a generic value as content stores it. Constants are converted to the parameter's type
// where possible, such as the name "Turbo" to the enum or the integer 3 to a float.
MethodCallResult CallWithConstant(const MethodInfo& method, engine::Component& target,
                                  const Value& constant) {
    return method.Invoke(target, EventArgument::FromConstant(constant));
}

TEST_F(Reflection, MethodsCalledByNameTakeFittingArguments) {
    Probe& door = MakeProbe("Door");
    Probe& gate = MakeProbe("Gate");
    GameObject& plain = GameObject::Create("Plain");
    using Call = std::function<MethodCallResult(const MethodInfo&, Probe&)>;
    struct Row {
        const char* name;
        const char* method;
        Call call;
        MethodCallResult result;
        // Empty in the refusal rows: the method must not have run at all, which the returned
        // result alone would not show.
        std::vector<std::string> story;
    };
    // Covers each outcome: Called, including when a surplus argument is dropped; ArgumentMismatch
    // when a value is there but cannot be converted; MissingArgument when the parameter gets
    // nothing. A null component pointer counts as a value, so Follow is called and writes "none".
    const std::vector<Row> rows = {
        {"no parameter, no argument",
         "Fire",
         [](const MethodInfo& m, Probe& p) { return m.Invoke(p, EventArgument()); },
         MethodCallResult::Called,
         {"Fire Door"}},
        {"no parameter drops the argument",
         "Fire",
         [](const MethodInfo& m, Probe& p) { return CallWith(m, p, 2.5F); },
         MethodCallResult::Called,
         {"Fire Door"}},
        {"float",
         "SetSpeed",
         [](const MethodInfo& m, Probe& p) { return CallWith(m, p, 2.5F); },
         MethodCallResult::Called,
         {"Speed Door 2.500000"}},
        {"float from an int constant",
         "SetSpeed",
         [](const MethodInfo& m, Probe& p) { return CallWithConstant(m, p, 3); },
         MethodCallResult::Called,
         {"Speed Door 3.000000"}},
        {"string by const reference",
         "SetLabel",
         [](const MethodInfo& m, Probe& p) { return CallWith(m, p, std::string("open")); },
         MethodCallResult::Called,
         {"Label Door open"}},
        {"enum from a name constant",
         "SetPace",
         [](const MethodInfo& m, Probe& p) { return CallWithConstant(m, p, "Turbo"); },
         MethodCallResult::Called,
         {"Pace Door 5"}},
        {"component pointer from a game object",
         "Follow",
         [&gate](const MethodInfo& m, Probe& p) { return CallWith(m, p, &gate.GetGameObject()); },
         MethodCallResult::Called,
         {"Follow Door Gate"}},
        {"component pointer from a reference constant",
         "Follow",
         [&gate](const MethodInfo& m, Probe& p) {
             // Passed as a reference to a plain Object, so the call has to find out for itself
             // that it is a Probe.
             return CallWithConstant(m, p, Ref<Object>(&gate));
         },
         MethodCallResult::Called,
         {"Follow Door Gate"}},
        {"null component pointer",
         "Follow",
         [](const MethodInfo& m, Probe& p) { return CallWith(m, p, static_cast<Probe*>(nullptr)); },
         MethodCallResult::Called,
         {"Follow Door none"}},
        {"record of its exact type",
         "Touch",
         [](const MethodInfo& m, Probe& p) {
             // Only the id, 4, shows up in the story; the position is there to fill the record.
             return CallWith(m, p, reflect_test::PointerRecord{{1, 2}, 4});
         },
         MethodCallResult::Called,
         {"Touch Door 4"}},
        {"number for a string",
         "SetLabel",
         [](const MethodInfo& m, Probe& p) { return CallWith(m, p, 2.5F); },
         MethodCallResult::ArgumentMismatch,
         {}},
        {"object without the component",
         "Follow",
         [&plain](const MethodInfo& m, Probe& p) { return CallWith(m, p, &plain); },
         MethodCallResult::ArgumentMismatch,
         {}},
        {"constant for a record",
         "Touch",
         [](const MethodInfo& m, Probe& p) { return CallWithConstant(m, p, 1); },
         MethodCallResult::ArgumentMismatch,
         {}},
        {"no argument for a parameter",
         "SetSpeed",
         [](const MethodInfo& m, Probe& p) { return m.Invoke(p, EventArgument()); },
         MethodCallResult::MissingArgument,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Story().clear();
        // The methods in this table each have a single form, so a lookup by name is unambiguous.
        // Ring, which has three, is left to the next test.
        const MethodInfo* method = ProbeType().FindMethod(row.method);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(row.call(*method, door), row.result);
        EXPECT_EQ(Story(), row.story);
    }
}

// Two methods may share a name only when no argument fits both.
TEST_F(Reflection, MethodsOfOneNameMustBeToldApartByTheirArgument) {
    // A name alone cannot pick one of the Ring methods, so the text of the parameter type is
    // compared as well.
    const auto method = [](const char* name, const char* parameter) -> const MethodInfo& {
        for (const MethodInfo& declared : ProbeType().DeclaredMethods()) {
            if (declared.Name() == name && declared.ParameterTypeName() == parameter) {
                return declared;
            }
        }
        // Records the failure without leaving the function, because a lambda that returns a
        // reference must still return something. The first declared method is only a stand-by, and
        // the test has failed already.
        ADD_FAILURE() << name << "(" << parameter << ") is not registered";
        return ProbeType().DeclaredMethods().front();
    };
    struct Row {
        const char* name;
        // References to the registered descriptions, so the rows rely on the registry keeping them
        // in place.
        const MethodInfo& a;
        const MethodInfo& b;
        bool overlap;
    };
    // An enum accepts both its number and its name, so it clashes with a float form and with a
    // string form alike. An object and no parameter do not clash, since a null object is still an
    // argument. Methods without a parameter always clash with each other, as nothing could tell
    // them apart.
    const std::vector<Row> rows = {
        {"nothing and a string", method("Ring", ""), method("Ring", "string"), false},
        {"a float and a string", method("Ring", "float"), method("Ring", "string"), false},
        {"two without a parameter", method("Fire", ""), method("Vanish", ""), true},
        {"two numbers", method("Ring", "float"), method("SetSpeed", "float"), true},
        {"an enum and a number", method("SetPace", "enum Test.Mode"), method("Ring", "float"),
         true},
        {"an enum and its name", method("SetPace", "enum Test.Mode"), method("Ring", "string"),
         true},
        {"an object and nothing", method("Follow", "ref Test.Probe"), method("Fire", ""), false},
        {"a record and a string", method("Touch", "reflect_test.PointerRecord"),
         method("SetLabel", "string"), false},
        {"a record and itself", method("Touch", "reflect_test.PointerRecord"),
         method("Touch", "reflect_test.PointerRecord"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(engine::SomeArgumentFitsBoth(row.a, row.b), row.overlap);
        // Asked both ways round, because the answer must not depend on which method was registered
        // first.
        EXPECT_EQ(engine::SomeArgumentFitsBoth(row.b, row.a), row.overlap);
    }
}

}  // namespace

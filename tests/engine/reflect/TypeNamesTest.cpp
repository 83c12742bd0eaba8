/*
 * Tries to register one type for each row of a table of spellings and checks that the registry
 * takes exactly the rows marked as accepted. Spellings are template data: the row number selects a
 * C++ type and a registration function, and the functions are gathered in an array so that an
 * ordinary loop can call them beside their rows. How a refusal shows depends on the build: with
 * assertions the program dies, without them an error is logged and the name stays unknown.
 */
#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using engine::TypeRegistry;

// Chooses the registration call, and also matters to the rule: a name nested in a class is
// accepted for an enum such as Pim.Users.User.OnboardingStage but refused for the component
// engine.ui.Button.Label.
enum class Kind { Component, Enum };

struct Row {
    const char* name;
    const char* spelling;
    Kind kind;
    bool accepted;
};

// Every spelling that content, the game or an engine module has used, and the near misses.
constexpr std::array kRows = {
    Row{"an engine ui component", "engine.ui.Image", Kind::Component, true},
    Row{"an engine render component", "engine.render.Camera", Kind::Component, true},
    Row{"an engine core component", "engine.core.Pose", Kind::Component, true},
    Row{"an engine animation component", "engine.anim.Animator", Kind::Component, true},
    Row{"an engine text component", "engine.text.LocalizedText", Kind::Component, true},
    Row{"an engine particles component", "engine.particles.ParticleSystem", Kind::Component, true},
    Row{"an engine enum", "engine.render.CameraClear", Kind::Enum, true},
    Row{"a game component in Pim", "Pim.PlaySounds", Kind::Component, true},
    Row{"a game component in Pim.Utils", "Pim.Utils.SceneLoader", Kind::Component, true},
    Row{"a game component in Pim.Audio", "Pim.Audio.PlaySoundClip", Kind::Component, true},
    Row{"a game component in lower-case pim", "pim.LoadSceneAfterDuration", Kind::Component, true},
    Row{"an analytics component", "Nox.Data.DataClient", Kind::Component, true},
    Row{"an analytics type three parts deep", "Nox.Data.Buffer.FileBuffer", Kind::Component, true},
    Row{"an enum that is a member of a class", "Pim.Users.User.OnboardingStage", Kind::Enum, true},
    Row{"a member enum in lower camel", "Nox.Data.DataClientConfig.bufferType", Kind::Enum, true},
    Row{"a type only tests register", "Test.Gadget", Kind::Component, true},

    Row{"capitalised engine and module", "Engine.Render.Camera", Kind::Component, false},
    Row{"engine type without a module", "Engine.Animator", Kind::Component, false},
    Row{"lower-case engine without a module", "engine.Transform", Kind::Component, false},
    Row{"upper-case module", "engine.UI.Image", Kind::Component, false},
    Row{"a folder that is no engine module", "engine.physics.Body", Kind::Component, false},
    Row{"lower-case engine type", "engine.ui.image", Kind::Component, false},
    Row{"an engine module with no type", "engine.ui", Kind::Component, false},
    Row{"a component as a member of another", "engine.ui.Button.Label", Kind::Component, false},
    Row{"C++ spelling", "Pim::Levels::SceneList", Kind::Component, false},
    Row{"a namespace outside the list", "Pim.Levels.SceneList", Kind::Component, false},
    Row{"another namespace outside the list", "Pim.Smoke.Pulse", Kind::Component, false},
    Row{"an unknown root", "Game.SceneList", Kind::Component, false},
    Row{"a namespace alone", "Pim.Utils", Kind::Component, false},
    Row{"lower-case game type", "Pim.sceneList", Kind::Component, false},
    Row{"an underscore in the type", "Pim.AI.Target_Tag", Kind::Component, false},
    Row{"an empty part", "Pim..Gate", Kind::Component, false},
    Row{"a trailing dot", "Pim.Gate.", Kind::Enum, false},
    Row{"a member of a member", "Pim.Users.User.Stage.Kind", Kind::Enum, false},
    Row{"no namespace", "SceneList", Kind::Component, false},
    Row{"nothing", "", Kind::Component, false},
};

// One C++ type per row, so that each row is a registration of its own.
template <std::size_t N>
class Named : public engine::Component {
public:
    // Reads the name from the table by row number, so each instantiation registers under its own
    // spelling without a separate class being written.
    static void Reflect(engine::TypeBuilder<Named>& type) { type.Name(kRows[N].spelling); }
};
// An enum inside a template is a distinct type for each N, which gives every enum row a type of
// its own.
template <std::size_t N>
struct EnumHolder {
    enum class Value { One };
};

template <std::size_t N>
void RegisterRow(TypeRegistry& types) {
    // An ordinary if, so both branches are compiled for each N and the component and enum helpers
    // must be valid for every row, whichever is used.
    if (kRows[N].kind == Kind::Component) {
        types.Register<Named<N>>();
    } else {
        types.RegisterEnum<typename EnumHolder<N>::Value>(kRows[N].spelling,
                                                          {{"One", EnumHolder<N>::Value::One}});
    }
}

template <std::size_t... N>
constexpr std::array<void (*)(TypeRegistry&), sizeof...(N)> RowRegistrations(
    std::index_sequence<N...> /*rows*/) {
    // Expands to one function pointer per index, in order, so entry i registers row i. The array
    // is needed because a loop variable cannot be a template argument.
    return {&RegisterRow<N>...};
}

using TypeNames = engine::testing::EngineFixture;

// A refused name is an error in the log, and the type stays unknown by name, so content naming
// it gets the usual unknown-type report; with assertions compiled in, registering it stops the
// program there.
TEST_F(TypeNames, TheRegistryAcceptsOneSpellingPerSideAndRefusesTheRest) {
    TypeRegistry& types = TypeRegistry::Instance();
    // The length comes from the table itself, so a new row is registered without any change here.
    const auto registrations = RowRegistrations(std::make_index_sequence<kRows.size()>());
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        // Errors from the previous row would otherwise count against this one.
        LogSink().Clear();
#ifndef NDEBUG
        if (!row.accepted) {
            // GoogleTest runs the statement in a child process, so the abort does not end the test
            // run. The checks below are skipped because nothing was registered in this process.
            EXPECT_DEATH(registrations[i](types), "registered type name");
            continue;
        }
#endif
        // Accepted rows arrive here in every build, refused ones only where assertions are
        // compiled out.
        registrations[i](types);
        // Both directions are checked at once: an accepted name must log no error and a refused
        // one must log at least one.
        EXPECT_EQ(ErrorCount() != 0, !row.accepted);
        EXPECT_EQ(types.Find(row.spelling) != nullptr, row.accepted);
    }
}

}  // namespace

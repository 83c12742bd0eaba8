// The game's event-callable methods that share a name, reached the way designers reach them: a
// listener in scene text, loaded by the content loader, called when its hook is invoked. What
// ran, and with what, is read from the recording audio back end, a recording animation
// controller and the objects that are gone.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/TypeRegistration.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/IAnimatorParameters.h"
#include "game/framework/LogValue.h"
#include "game/player/FacialExpressions.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::audio::AudioAction;
using Story = std::vector<std::string>;

// The hooks a row invokes: one of each kind of argument the game's overloads tell apart.
class EventSource : public engine::Component {
public:
    // Carries no value, so a listener without a constant can reach only a form that takes nothing;
    // a form with a parameter needs a constant in the listener.
    engine::EventHook<> OnFire;
    // Also drives forms that take an index: invoking it with 3.0 on the material swapper is
    // expected to ask for index 3.
    engine::EventHook<float> OnStrength;
    engine::EventHook<std::string> OnText;
    // Passes a live object, which lets a row hand Box to a component that sits on Crate and see
    // which of the two is destroyed.
    engine::EventHook<GameObject*> OnObject;
    PIM_REFLECTABLE(EventSource);
};
// The type name must match the one in SceneText, and the field names must match the hook names in
// the rows, because a row's hook name is pasted into the scene text as a JSON key.
PIM_REFLECT(EventSource, "Test.EventSource",
            .Field("OnFire", &EventSource::OnFire)
                .Field("OnStrength", &EventSource::OnStrength)
                .Field("OnText", &EventSource::OnText)
                .Field("OnObject", &EventSource::OnObject));

// An animation controller that writes down what it is told.
class RecordingController : public engine::Component, public Pim::Utils::IAnimatorParameters {
public:
    // One list for all instances, since the loader creates the controller and the tests hold no
    // pointer to it. It outlives each loaded scene, so calls pile up until somebody clears it.
    static Story& Calls() {
        static Story calls;
        return calls;
    }
    // std::to_string writes six decimals, so a value of 0.5 would be recorded as 0.500000, unlike
    // the numbers in Effects, which go through FormatNumber.
    void SetFloat(std::string_view name, float value) override {
        Calls().push_back("float " + std::string(name) + " " + std::to_string(value));
    }
    void SetInteger(std::string_view name, int value) override {
        Calls().push_back("int " + std::string(name) + " " + std::to_string(value));
    }
    void SetBool(std::string_view name, bool value) override {
        // The row for SetParameter with the text FALSE expects "bool Happy false" here, so it
        // checks the conversion from text to bool as well as the choice of form.
        Calls().push_back("bool " + std::string(name) + (value ? " true" : " false"));
    }
    void SetTrigger(std::string_view name) override {
        Calls().push_back("set " + std::string(name));
    }
    void ResetTrigger(std::string_view name) override {
        Calls().push_back("reset " + std::string(name));
    }
    PIM_REFLECTABLE(RecordingController);
};
// No fields are registered: the scene text only names the type, and what it records lives in the
// static list.
PIM_REFLECT(RecordingController, "Test.RecordingController");

// Motor and Tune are the defaults of Speaker and Jukebox in SceneText. Chime is nobody's default,
// so "play Chime" can only come from a listener's constant.
constexpr const char* SOUND_LIBRARY = R"({
  "groups": {
    "Motor": {"variations": [{"file": "sounds/boing.wav"}]},
    "Tune": {"variations": [{"file": "sounds/tune.wav"}]},
    "Chime": {"variations": [{"file": "sounds/chime.wav"}]}
  }
})";

// The scene text is built in memory; this name is handed to the loader along with it and reappears
// at the head of the expected warnings.
constexpr const char* SCENE_FILE = "scenes/events.scene.json";

// One object per game component whose methods share a name, and a trigger whose hook the row
// wires. Every row loads it afresh.
std::string SceneText(const std::string& hook, const std::string& listener) {
    // The hook becomes a key of the Trigger's component and the listener the only element of its
    // array, which is why warnings speak of OnFire[0]. Both are pasted in unescaped and must
    // already be valid JSON pieces. Several values here are echoed in the rows: position 3,4 in
    // the 3D sounds, strength 0.9 in the default volume, and face 2.6 as the mark of an untouched
    // face.
    return R"({"objects": [
      {"name": "Trigger", "components": [{"type": "Test.EventSource", ")" +
           hook + R"(": [)" + listener + R"(]}]},
      {"name": "Speaker", "transform": {"position": [3, 4]},
       "components": [{"type": "Pim.PlaySounds", "DefaultSoundGroup": "Motor"}]},
      {"name": "Jukebox", "components": [{"type": "Pim.Audio.PlaySoundClip",
        "DefaultStrength": 0.9, "Clip": {"SoundGroups": [{"SoundGroup": "Tune"}]}}]},
      {"name": "Puppet", "components": [{"type": "Test.RecordingController"},
        {"type": "Pim.Utils.SetAnimatorParameter", "ParameterType": "Bool", "Name": "Happy",
         "Value": "true"}]},
      {"name": "Crate", "components": [{"type": "Pim.ObjectDestroyer"}]},
      {"name": "Panel", "components": [{"type": "Pim.Utils.ActivateAllChildMaterialSwappers"}],
       "children": [{"name": "Lamp", "components": [{"type": "Pim.Utils.MaterialSwapper"}]}]},
      {"name": "Face", "components": [{"type": "Pim.FacialExpressions",
        "Textures": ["faces/sheet.png"], "CurrentFace": 2.6}]},
      {"name": "Box"}
    ]})";
}

std::string Listener(const std::string& target, const std::string& component,
                     const std::string& method, const std::string& argument) {
    // Target Crate, component Pim.ObjectDestroyer, method DestroyObject and argument 3 give
    // {"Target": {"ref": "Crate"}, "Component": "Pim.ObjectDestroyer", "Method": "DestroyObject",
    // "Argument": 3}.
    std::string text = R"({"Target": {"ref": ")" + target + R"("}, "Component": ")" + component +
                       R"(", "Method": ")" + method + "\"";
    // Without a constant the key is left out altogether, so the hook's own value, if it has one,
    // is what the method can receive. The argument is raw JSON: a string constant must bring its
    // own quotes, and true without quotes is a bool.
    if (!argument.empty()) {
        text += ", \"Argument\": " + argument;
    }
    return text + "}";
}

// Gives each test the game's registered types and an audio service whose back end only records. A
// test clears the recorders, loads a scene with Load, invokes a hook, steps a frame, reads the
// outcome with Effects and removes the objects with Unload.
class GameEventMethods : public engine::testing::EngineFixture {
protected:
    GameEventMethods() {
        // Scene text names components by their registered type names, so both registrations must
        // come before the first Load.
        pim::app::RegisterAllTypes();
        engine::TypeRegistry::Instance().Register<EventSource, RecordingController>();
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty.
        backend = made.get();
        audio = std::make_unique<engine::audio::AudioService>(
            std::move(made), engine::audio::SoundLibrary::FromJsonText(SOUND_LIBRARY));
        audio->AttachTo(GetEngine());
        // Held in an optional because it needs the service, which does not exist until this
        // constructor's body has built it.
        installed.emplace(*audio);
        // PlaySounds refuses every group until a second of game time has passed.
        StepSeconds(1.5);
    }
    void TearDown() override {
        audio.reset();
        EngineFixture::TearDown();
    }

    // The scene's roots by name.
    std::map<std::string, engine::Ref<GameObject>> Load(const std::string& hook,
                                                        const std::string& listener) {
        engine::SceneLoadOptions options;
        options.File = SCENE_FILE;
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            SceneText(hook, listener), GetEngine().Scenes().ActiveScene(), options);
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(result.Parsed);
        std::map<std::string, engine::Ref<GameObject>> roots;
        for (const engine::Ref<GameObject>& root : result.Roots) {
            // Only roots are listed, so Lamp, a child of Panel, has no entry. A second root of the
            // same name would replace the first, so root names in SceneText must stay unique.
            roots[root->Name()] = root;
        }
        return roots;
    }
    static void Unload(const std::map<std::string, engine::Ref<GameObject>>& roots) {
        for (const auto& [name, root] : roots) {
            // A row may already have destroyed Crate or Box, and its reference then yields null.
            if (GameObject* live = root.Get()) {
                // Destroyed at once rather than at the end of a frame, because the next row loads
                // objects of the same names into the same active scene and its listeners find
                // their targets by name.
                engine::DestroyImmediate(*live);
            }
        }
    }

    // What the call did: sounds played (with their volume and where), controller calls, and
    // the objects gone by the end of the frame.
    Story Effects(const std::map<std::string, engine::Ref<GameObject>>& roots) const {
        // The order is fixed: audio records as they came, then controller calls, then roots in
        // name order, then errors. A row's expected effects must be listed in that order, as in
        // "play Tune" followed by "volume 0.9".
        Story story;
        for (const engine::audio::AudioRecord& record : backend->Records()) {
            if (record.Action == AudioAction::Play) {
                // The position is added only when the record has one, which is what tells
                // PlaySound ("play Motor") from PlaySound3D ("play Motor at 3,4").
                std::string line = "play " + record.Group;
                if (record.Position) {
                    line += " at " + Pim::Utils::FormatNumber(record.Position->x) + "," +
                            Pim::Utils::FormatNumber(record.Position->y);
                }
                story.push_back(line);
            } else if (record.Action == AudioAction::Volume) {
                story.push_back("volume " + Pim::Utils::FormatNumber(record.Value));
            }
        }
        for (const std::string& call : RecordingController::Calls()) {
            story.push_back(call);
        }
        for (const auto& [name, root] : roots) {
            // Must be read after the frame has been stepped and before Unload, which would make
            // every root look gone.
            if (root.Get() == nullptr) {
                story.push_back("gone " + name);
            } else if (const auto* face = root->GetComponent<Pim::FacialExpressions>();
                       face != nullptr && face->CurrentFace != 2.6F) {
                // Reached only when the face has left its starting 2.6, so a constant of 7 yields
                // "face 7" and an untouched face adds nothing.
                story.push_back("face " + Pim::Utils::FormatNumber(face->CurrentFace));
            }
        }
        // A material swapper without materials says which index it was asked for.
        for (const std::string& error :
             const_cast<GameEventMethods*>(this)->LogSink().Messages(LogLevel::Error)) {
            // Every logged error enters the story, so one that a row does not expect makes its
            // comparison fail.
            story.push_back("error " + error);
        }
        return story;
    }

    // Not owned: the back end was moved into the audio service, so this pointer is good only as
    // long as the service lives.
    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> audio;
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> installed;
};

// One call through a listener and its expected outcome. The hook named here is the one wired in
// the scene text, so invoke must fire that same hook or the listener is never reached.
struct Row {
    const char* name;
    const char* hook;
    // A path from a root, so that "Panel/Lamp" reaches a child object.
    const char* target;
    const char* component;
    const char* method;
    std::string argument;  // the listener's constant as JSON, or empty
    // Invokes the row's hook on the trigger.
    void (*invoke)(EventSource& source, GameObject& box);
    // Compared whole and in order; an empty list states that the call leaves no recorded trace.
    Story effects;
};

// Shared by all rows whose hook carries nothing; the box is there only to fit the signature of
// invoke.
void Fire(EventSource& source, GameObject&) {
    source.OnFire.Invoke();
}

// Every method name a game component registers more than once, each form reached once with a
// constant and, where a hook carries its kind, once with the hook's value.
const std::vector<Row>& Rows() {
    // Values are chosen so that the wrong form would show. Speaker defaults to Motor, so a hook
    // value of Tune must give "play Tune"; had the form without arguments run, it would say "play
    // Motor". For SetMaterial the constant 2 reports index 2 while true reports index 1, which
    // separates the number form from the bool form. Both the test that runs the rows and the one
    // that checks coverage read this list.
    static const std::vector<Row> rows = {
        {"PlaySounds.PlaySound()",
         "OnFire",
         "Speaker",
         "Pim.PlaySounds",
         "PlaySound",
         "",
         Fire,
         {"play Motor"}},
        {"PlaySounds.PlaySound(group) from a constant",
         "OnFire",
         "Speaker",
         "Pim.PlaySounds",
         "PlaySound",
         R"("Chime")",
         Fire,
         {"play Chime"}},
        {"PlaySounds.PlaySound(group) from the hook",
         "OnText",
         "Speaker",
         "Pim.PlaySounds",
         "PlaySound",
         "",
         [](EventSource& source, GameObject&) { source.OnText.Invoke("Tune"); },
         {"play Tune"}},
        {"PlaySounds.PlaySound3D()",
         "OnFire",
         "Speaker",
         "Pim.PlaySounds",
         "PlaySound3D",
         "",
         Fire,
         {"play Motor at 3,4"}},
        {"PlaySounds.PlaySound3D(group) from a constant",
         "OnFire",
         "Speaker",
         "Pim.PlaySounds",
         "PlaySound3D",
         R"("Chime")",
         Fire,
         {"play Chime at 3,4"}},
        {"PlaySounds.PlaySound3D(group) from the hook",
         "OnText",
         "Speaker",
         "Pim.PlaySounds",
         "PlaySound3D",
         "",
         [](EventSource& source, GameObject&) { source.OnText.Invoke("Tune"); },
         {"play Tune at 3,4"}},
        {"PlaySoundClip.PlaySound()",
         "OnFire",
         "Jukebox",
         "Pim.Audio.PlaySoundClip",
         "PlaySound",
         "",
         Fire,
         {"play Tune", "volume 0.9"}},
        {"PlaySoundClip.PlaySound(strength) from a constant",
         "OnFire",
         "Jukebox",
         "Pim.Audio.PlaySoundClip",
         "PlaySound",
         "0.25",
         Fire,
         {"play Tune", "volume 0.25"}},
        {"PlaySoundClip.PlaySound(strength) from the hook",
         "OnStrength",
         "Jukebox",
         "Pim.Audio.PlaySoundClip",
         "PlaySound",
         "",
         [](EventSource& source, GameObject&) { source.OnStrength.Invoke(0.5F); },
         {"play Tune", "volume 0.5"}},
        {"SetAnimatorParameter.SetParameter()",
         "OnFire",
         "Puppet",
         "Pim.Utils.SetAnimatorParameter",
         "SetParameter",
         "",
         Fire,
         {"bool Happy true"}},
        {"SetAnimatorParameter.SetParameter(value) from a constant",
         "OnFire",
         "Puppet",
         "Pim.Utils.SetAnimatorParameter",
         "SetParameter",
         R"("false")",
         Fire,
         {"bool Happy false"}},
        {"SetAnimatorParameter.SetParameter(value) from the hook",
         "OnText",
         "Puppet",
         "Pim.Utils.SetAnimatorParameter",
         "SetParameter",
         "",
         [](EventSource& source, GameObject&) { source.OnText.Invoke("FALSE"); },
         {"bool Happy false"}},
        {"FacialExpressions.SetExpression()",
         "OnFire",
         "Face",
         "Pim.FacialExpressions",
         "SetExpression",
         "",
         Fire,
         {}},
        {"FacialExpressions.SetExpression(expression) from a constant",
         "OnFire",
         "Face",
         "Pim.FacialExpressions",
         "SetExpression",
         "7",
         Fire,
         {"face 7"}},
        {"FacialExpressions.SetExpression(expression) from the hook",
         "OnStrength",
         "Face",
         "Pim.FacialExpressions",
         "SetExpression",
         "",
         [](EventSource& source, GameObject&) { source.OnStrength.Invoke(4.0F); },
         {"face 4"}},
        {"ObjectDestroyer.DestroyObject()",
         "OnFire",
         "Crate",
         "Pim.ObjectDestroyer",
         "DestroyObject",
         "",
         Fire,
         {"gone Crate"}},
        {"ObjectDestroyer.DestroyObject(object) from a constant",
         "OnFire",
         "Crate",
         "Pim.ObjectDestroyer",
         "DestroyObject",
         R"({"ref": "Box"})",
         Fire,
         {"gone Box"}},
        {"ObjectDestroyer.DestroyObject(object) from the hook",
         "OnObject",
         "Crate",
         "Pim.ObjectDestroyer",
         "DestroyObject",
         "",
         [](EventSource& source, GameObject& box) { source.OnObject.Invoke(&box); },
         {"gone Box"}},
        {"MaterialSwapper.SetMaterial(index) from a constant",
         "OnFire",
         "Panel/Lamp",
         "Pim.Utils.MaterialSwapper",
         "SetMaterial",
         "2",
         Fire,
         {"error [Lamp:Pim.Utils.MaterialSwapper] Index is outside of material count 2"}},
        {"MaterialSwapper.SetMaterial(index) from the hook",
         "OnStrength",
         "Panel/Lamp",
         "Pim.Utils.MaterialSwapper",
         "SetMaterial",
         "",
         [](EventSource& source, GameObject&) { source.OnStrength.Invoke(3.0F); },
         {"error [Lamp:Pim.Utils.MaterialSwapper] Index is outside of material count 3"}},
        {"MaterialSwapper.SetMaterial(on) from a constant",
         "OnFire",
         "Panel/Lamp",
         "Pim.Utils.MaterialSwapper",
         "SetMaterial",
         "true",
         Fire,
         {"error [Lamp:Pim.Utils.MaterialSwapper] Index is outside of material count 1"}},
        {"ActivateAllChildMaterialSwappers.ActivateAllSwappers(index) from a constant",
         "OnFire",
         "Panel",
         "Pim.Utils.ActivateAllChildMaterialSwappers",
         "ActivateAllSwappers",
         "4",
         Fire,
         {"error [Lamp:Pim.Utils.MaterialSwapper] Index is outside of material count 4"}},
        {"ActivateAllChildMaterialSwappers.ActivateAllSwappers(on) from a constant",
         "OnFire",
         "Panel",
         "Pim.Utils.ActivateAllChildMaterialSwappers",
         "ActivateAllSwappers",
         "true",
         Fire,
         {"error [Lamp:Pim.Utils.MaterialSwapper] Index is outside of material count 1"}},
    };
    return rows;
}

TEST_F(GameEventMethods, AListenerCallsTheFormThatTakesWhatItPasses) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // All three recorders are emptied before the load, so anything the load itself logs or
        // plays counts against this row too.
        LogSink().Clear();
        backend->ClearRecords();
        RecordingController::Calls().clear();
        const auto roots =
            Load(row.hook, Listener(row.target, row.component, row.method, row.argument));
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_EQ(WarningCount(), 0U) << LogSink().Messages(LogLevel::Warning).front();

        // Box is passed to every row, though only the OnObject row uses it; at() throws if either
        // root is missing from the scene.
        row.invoke(*roots.at("Trigger")->GetComponent<EventSource>(), *roots.at("Box").Get());
        // Lets the frame finish, so that destruction asked for by the call has taken effect before
        // Effects looks for missing roots.
        Step();

        EXPECT_EQ(Effects(roots), row.effects);
        // Checked a second time because the first check covers only the load; this one catches
        // warnings raised by the call or the frame.
        EXPECT_EQ(WarningCount(), 0U) << LogSink().Messages(LogLevel::Warning).front();
        Unload(roots);
    }
}

// A method name registered twice on a game component without a row here would be one whose
// choice of form no test watches.
TEST_F(GameEventMethods, EveryNameOfSeveralFormsHasRows) {
    // Keys have the shape "Pim.PlaySounds.PlaySound", component type and method name joined by a
    // dot, and are built the same way for the lookup below.
    std::set<std::string> covered;
    for (const Row& row : Rows()) {
        covered.insert(std::string(row.component) + "." + row.method);
    }
    for (const engine::TypeInfo* type :
         engine::TypeRegistry::Instance().Types(engine::TypeCategory::Component)) {
        std::map<std::string, int> forms;
        for (const engine::MethodInfo& method : type->DeclaredMethods()) {
            // A method registered in two forms appears twice under one name, so its count reaches
            // 2.
            ++forms[method.Name()];
        }
        for (const auto& [name, count] : forms) {
            // Coverage is by name, not by form: one row is enough to satisfy this check, so a
            // further form added to a name already covered needs its row added by hand.
            if (count > 1) {
                EXPECT_TRUE(covered.contains(type->Name() + "." + name))
                    << type->Name() << "." << name << " has " << count << " forms and no row";
            }
        }
    }
}

// A listener that no form fits is reported once its scene is loaded, with the file, the object
// path of the hook and the method; invoking it later calls nothing.
TEST_F(GameEventMethods, AListenerNoFormFitsIsReportedWhenItsSceneLoads) {
    // A listener that must be refused, with the complete text of the warning it causes.
    struct BadRow {
        const char* name;
        const char* hook;
        std::string listener;
        std::string warning;
    };
    // Each warning reads file, object path, hook with listener index, then the method with the
    // forms it offers and what was passed. The third case has neither a constant nor a hook value.
    // Speaker does not carry the component that case names, yet the expected warning is about the
    // argument.
    const std::vector<BadRow> rows = {
        {"a constant no form takes", "OnFire",
         Listener("Jukebox", "Pim.Audio.PlaySoundClip", "PlaySound", R"("loud")"),
         "scenes/events.scene.json: Trigger: Test.EventSource.OnFire[0]: "
         "Pim.Audio.PlaySoundClip.PlaySound takes nothing or float, not a string"},
        {"a number for an object", "OnFire",
         Listener("Crate", "Pim.ObjectDestroyer", "DestroyObject", "3"),
         "scenes/events.scene.json: Trigger: Test.EventSource.OnFire[0]: "
         "Pim.ObjectDestroyer.DestroyObject takes ref GameObject or nothing, not a number"},
        {"a method that needs what the hook does not carry", "OnFire",
         Listener("Speaker", "Pim.PlaySoundGroupEvent", "PlaySoundGroup2D", ""),
         "scenes/events.scene.json: Trigger: Test.EventSource.OnFire[0]: "
         "Pim.PlaySoundGroupEvent.PlaySoundGroup2D needs an argument (string)"},
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        backend->ClearRecords();
        const auto roots = Load(row.hook, row.listener);
        // Compared with a list of one, so a second warning from the load fails the test as well.
        EXPECT_EQ(LogSink().Messages(LogLevel::Warning), Story{row.warning});

        // Fires OnFire whatever the row's hook says, so a new row must use OnFire or the listener
        // would not be invoked.
        roots.at("Trigger")->GetComponent<EventSource>()->OnFire.Invoke();
        Step();

        EXPECT_EQ(Effects(roots), Story{});
        // The load's own warning and one more that has appeared since the hook was invoked.
        EXPECT_EQ(WarningCount(), 2U);
        Unload(roots);
    }
}

// The listeners of the shipped scenes all find their method: loading reports nothing. (What the
// scenes' components do once awake is the business of the tests of their own areas.)
TEST_F(GameEventMethods, ShippedScenesLoadWithoutReports) {
    const engine::AssetCatalogue catalogue(PIM_CONTENT_ROOT);
    const std::vector<std::string> scenes = catalogue.Names(engine::AssetKind::Scene);
    // With no scenes found the loop below would check nothing and the test would pass.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        const std::optional<std::string> text = catalogue.ReadText(engine::AssetKind::Scene, scene);
        // Fatal, because the text is dereferenced in the load below.
        ASSERT_TRUE(text.has_value());
        engine::SceneLoadOptions options;
        // Gives reports the real file name. The result is dereferenced without a check, relying on
        // the scene having just been read under the same name.
        options.File = *catalogue.FindFile(engine::AssetKind::Scene, scene);
        // Unlike Load, which works without a catalogue, this hands one over; it is passed by
        // pointer and must outlive the load.
        options.Catalogue = &catalogue;
        LogSink().Clear();
        const engine::SceneLoadResult result =
            engine::LoadSceneFromText(*text, GetEngine().Scenes().ActiveScene(), options);
        EXPECT_TRUE(result.Parsed);
        // Takes the count from the load's own result, so only what this load reported is judged.
        EXPECT_EQ(result.WarningCount, 0U) << LogSink().Messages(LogLevel::Warning).front();
        for (const engine::Ref<GameObject>& root : result.Roots) {
            if (GameObject* live = root.Get()) {
                // Clears the scene away before the next one is loaded into the same active scene.
                engine::DestroyImmediate(*live);
            }
        }
    }
}

}  // namespace

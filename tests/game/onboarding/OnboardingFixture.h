#pragma once

// The menu room cut down to what the guided flows touch: a main camera, three machines (build,
// levels, boxes) that open in one second, the highlighter with its darkness and four lights, a
// character whose swapper shows its look as one of two objects, and the manager with both flows,
// their scene events wired to a Props component that writes them down. Frames are a quarter of
// a second; sound goes to the recording back end, where a voice-over lasts its known length and
// the highlighter's sounds one second. Profiles live in a dictionary back end.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelsTypes.h"
#include "game/onboarding/OnboardingBoxOpening.h"
#include "game/onboarding/OnboardingFirstTime.h"
#include "game/onboarding/OnboardingHighlights.h"
#include "game/onboarding/OnboardingTypes.h"
#include "game/paint/MaterialSwapper.h"
#include "game/paint/PaintTypes.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"

namespace Pim::Testing {

// Stands in for the guide, the level select and the box room: writes down what the flows ask
// of them, and raises the room's "part taken" event.
class Props : public engine::Component {
public:
    std::vector<std::string> Notes;
    engine::EventHook<> OnCollectItem;

    void Note(std::string text) { Notes.push_back(std::move(text)); }
    void Interruptable(bool on) { Notes.push_back(on ? "interruptable" : "not interruptable"); }
    void Closable(bool on) { Notes.push_back(on ? "closable" : "not closable"); }
    PIM_REFLECTABLE(Props);
};

inline void Props::Reflect(engine::TypeBuilder<Props>& type) {
    type.Name("Test.Props")
        .Field("OnCollectItem", &Props::OnCollectItem)
        .Method("Note", &Props::Note)
        .Method("Interruptable", &Props::Interruptable)
        .Method("Closable", &Props::Closable);
}

inline constexpr std::string_view VOICES = R"({
  "groups": {
    "VO_Tumbo": {"variations": [{"file": "voices/tumbo.wav", "language": "sv", "seconds": 2}]},
    "VO_Build": {"variations": [{"file": "voices/build.wav", "language": "sv", "seconds": 3}]},
    "VO_After": {"variations": [{"file": "voices/after.wav", "language": "sv", "seconds": 1}]},
    "VO_Levels": {"variations": [{"file": "voices/levels.wav", "language": "sv", "seconds": 1}]},
    "VO_Boxes": {"variations": [{"file": "voices/boxes.wav", "language": "sv", "seconds": 2}]},
    "LightOn": {"variations": [{"file": "sounds/on.wav"}]},
    "LightOff": {"variations": [{"file": "sounds/off.wav"}]}
  }
})";

class OnboardingFixture : public engine::testing::EngineFixture {
protected:
    OnboardingFixture() : EngineFixture(QuarterSeconds()) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        Utils::RegisterFrameworkTypes(types);
        Levels::RegisterLevelsTypes(types);
        engine::render::RegisterRenderTypes(types);
        RegisterPaintTypes(types);
        RegisterOnboardingTypes(types);
        types.Register<Props>();
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        backend = made.get();
        audio = std::make_unique<engine::audio::AudioService>(
            std::move(made), engine::audio::SoundLibrary::FromJsonText(VOICES));
        audio->SetLanguages({"sv"});
        audio->AttachTo(GetEngine());
        installed.emplace(*audio);
        auto store = std::make_unique<Users::DictionaryBackend>();
        profiles = store.get();
        Users::UserData::SetBackend(std::move(store));
    }
    void TearDown() override {
        Users::UserData::SetBackend(nullptr);
        installed.reset();
        audio.reset();
        EngineFixture::TearDown();
    }
    static engine::testing::EngineFixtureSettings QuarterSeconds() {
        engine::testing::EngineFixtureSettings settings;
        settings.FrameSeconds = 0.25;
        return settings;
    }

    // The current profile, at `stage` with `unopened` parts waiting.
    static Users::User& Profile(Users::User::OnboardingStage stage,
                                std::vector<std::string> unopened = {}) {
        Users::User& user = Users::UserData::CurrentUser();
        user.CurrentOnboardingStage = stage;
        user.UnopenedRobotParts = std::move(unopened);
        Users::UserData::SaveAllUsers();
        return user;
    }
    // The stage as saved, read back from the store.
    std::string SavedStage() const {
        const std::string saved = profiles->Get(std::string(Users::UserData::UserEntryPrefix) +
                                                Users::UserData::CurrentUserId());
        const std::string key = R"("CurrentOnboardingStage":)";
        const std::size_t at = saved.find(key);
        return at == std::string::npos ? "?" : saved.substr(at + key.size(), 1);
    }

    // Loads the room; `highlighter` and `firstTime` add fields to those components. The scene
    // starts (and the manager with it) at the first Step.
    void Load(const std::string& highlighter = "", const std::string& firstTime = "") {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            RoomText(highlighter, firstTime), GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/menu.scene.json", nullptr});
        ASSERT_TRUE(result.Parsed);
        ASSERT_EQ(result.WarningCount, 0U)
            << ::testing::PrintToString(LogSink().Messages(engine::LogLevel::Warning));
        roots = result.Roots;
        Object("Character")
            .GetComponent<Utils::MaterialSwapper>()
            ->SetMaterials({std::make_shared<engine::render::Material>(),
                            std::make_shared<engine::render::Material>()});
    }

    // Destroys the room, so a table's next row loads a fresh one.
    void Unload() {
        for (const engine::Ref<engine::GameObject>& root : std::exchange(roots, {})) {
            if (engine::GameObject* live = root.Get()) {
                engine::DestroyImmediate(*live);
            }
        }
        Step();
        backend->ClearRecords();
    }

    static engine::GameObject& Object(const char* name) {
        return *engine::FindByName(name, engine::IncludeInactive::Yes);
    }
    static DisplayableObject& Machine(const char* name) {
        return *Object(name).GetComponent<DisplayableObject>();
    }
    static OnboardingHighlights& Highlighter() {
        return *Object("Highlighter").GetComponent<OnboardingHighlights>();
    }
    static OnboardingFirstTime& FirstTime() {
        return *Object("FirstTime").GetComponent<OnboardingFirstTime>();
    }
    static OnboardingBoxOpening& BoxFlow() {
        return *Object("BoxFlow").GetComponent<OnboardingBoxOpening>();
    }
    static Props& Stand() { return *Object("Props").GetComponent<Props>(); }

    // The light that is on, else "dark" while the room is dimmed, else "lit".
    static std::string Shown() {
        std::string shown = Object("Darkness").ActiveSelf() ? "dark" : "lit";
        for (const char* light :
             {"CenterLight", "BuildLight", "LevelSelectLight", "BoxOpeningLight"}) {
            if (Object(light).ActiveSelf()) {
                shown = light;
            }
        }
        return shown;
    }
    // What the room shows: Shown(), which machines can be used ("B", "L", "X" for build, levels
    // and boxes, "-" for one switched off), and the character's look.
    static std::string Room() {
        std::string machines;
        for (const auto& [name, letter] : std::vector<std::pair<const char*, const char*>>{
                 {"Build", "B"}, {"Levels", "L"}, {"Boxes", "X"}}) {
            machines += Machine(name).Enabled() ? letter : "-";
        }
        const std::string look = Object("Presenting").ActiveSelf() ? "presenting" : "calm";
        return Shown() + " " + machines + " " + look;
    }
    // ", <note>" for each thing the flows asked of the props since the last call, and for each
    // sound that started.
    std::string Notes() {
        std::string notes;
        for (const std::string& note : std::exchange(Stand().Notes, {})) {
            notes += ", " + note;
        }
        for (const engine::audio::AudioRecord& play :
             backend->RecordsOf(engine::audio::AudioAction::Play)) {
            notes += ", " + play.Group;
        }
        backend->ClearRecords();
        return notes;
    }

    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> audio;
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> installed;
    Users::DictionaryBackend* profiles = nullptr;
    std::vector<engine::Ref<engine::GameObject>> roots;

private:
    static std::string RoomText(const std::string& highlighter, const std::string& firstTime) {
        const auto note = [](const char* text) {
            return std::string(R"([{"Target": {"ref": "Props"}, "Component": "Test.Props", )") +
                   R"("Method": "Note", "Argument": ")" + text + R"("}])";
        };
        const auto call = [](const char* method) {
            return std::string(R"([{"Target": {"ref": "Props"}, "Component": "Test.Props", )") +
                   R"("Method": ")" + method + R"("}])";
        };
        const std::string machine =
            R"("type": "Pim.DisplayableObject", "DistanceFromCamera": 2,
               "Animation": {"Curve": {"preset": "linear"}, "Duration": 1})";
        return R"({"objects": [
          {"name": "Camera", "tag": "MainCamera",
           "components": [{"type": "engine.render.Camera", "Projection": "Perspective"}]},
          {"name": "Props", "components": [{"type": "Test.Props", "OnCollectItem":
             [{"Target": {"ref": "Onboarding/BoxFlow"}, "Component": "Pim.OnboardingBoxOpening",
               "Method": "ItemCollected"}]}]},
          {"name": "Room", "children": [
            {"name": "Build", "transform": {"position": [-2, 0, 6]}, "components": [{)" +
               machine + R"(}]},
            {"name": "Levels", "transform": {"position": [0, 0, 6]}, "components": [{)" +
               machine + R"(}]},
            {"name": "Boxes", "transform": {"position": [2, 0, 6]}, "components": [{)" +
               machine + R"(}]}
          ]},
          {"name": "Character", "components": [{"type": "Pim.Utils.MaterialSwapper",
             "SetMaterialInStart": false,
             "Objects": [{"ref": "Character/Calm"}, {"ref": "Character/Presenting"}]}],
           "children": [{"name": "Calm"}, {"name": "Presenting", "active": false}]},
          {"name": "Highlighter", "components": [{"type": "Pim.OnboardingHighlights",
             "Darkness": {"ref": "Highlighter/Darkness"},
             "CenterLight": {"ref": "Highlighter/CenterLight"},
             "BuildLight": {"ref": "Highlighter/BuildLight"},
             "LevelSelectLight": {"ref": "Highlighter/LevelSelectLight"},
             "BoxOpeningLight": {"ref": "Highlighter/BoxOpeningLight"},
             "TurnOnSoundGroup": "LightOn", "TurnOffSoundGroup": "LightOff")" +
               highlighter + R"(}],
           "children": [{"name": "Darkness"}, {"name": "CenterLight"}, {"name": "BuildLight"},
                        {"name": "LevelSelectLight"}, {"name": "BoxOpeningLight"}]},
          {"name": "Onboarding", "components": [{"type": "Pim.OnboardingManager"}], "children": [
            {"name": "FirstTime", "components": [{"type": "Pim.OnboardingFirstTime",
               "BuildDisplay": {"ref": "Room/Build"},
               "LevelSelectDisplayableObject": {"ref": "Room/Levels"},
               "CharacterMaterialSwappers": [{"ref": "Character"}],
               "PresentTumboVO": "VO_Tumbo", "PresentBuildVO": "VO_Build",
               "AfterBuildVO": "VO_After", "PresentLevelSelectVO": "VO_Levels",
               "OnShowTumbo": )" +
               note("guide presents") + R"(, "OnGuideInterruptable": )" + call("Interruptable") +
               R"(, "OnCancelGuideBehaviour": )" + note("guide's behaviour cancelled") +
               R"(, "OnLevelSelectOnboardingStart": )" + note("board in onboarding") +
               R"(, "OnLevelSelectEnableFirstLevel": )" + note("board offers level 1") + firstTime +
               R"(}]},
            {"name": "BoxFlow", "components": [{"type": "Pim.OnboardingBoxOpening",
               "BoxOpeningDisplayableObject": {"ref": "Room/Boxes"},
               "CharacterMaterialSwappers": [{"ref": "Character"}],
               "PresentBoxOpeningVO": "VO_Boxes",
               "OnSetCanAnimateOut": )" +
               call("Closable") + R"(}]}
          ]}
        ]})";
    }
};

}  // namespace Pim::Testing

#pragma once
// A headless engine for sounds driven by 2D physics: frames of one physics step each (0.02 s), a
// 2D world, an input service the frames pump, and an audio service over the recording back end
// with a small library of plain groups (no random offsets, no buses), so a voice's volume is the
// strength its clip was given. Scenes come from scene text, as content gives them.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Pim::Audio::testing {

inline constexpr const char* PHYSICS_SOUNDS = R"({
  "groups": {
    "Thump": {"variations": [{"file": "sounds/pop.wav"}]},
    "Scrape": {"variations": [{"file": "sounds/whoosh.wav"}]},
    "Click": {"variations": [{"file": "sounds/click.wav"}]},
    "Clack": {"variations": [{"file": "sounds/click.wav"}]},
    "Rumble": {"variations": [{"file": "sounds/hum.wav"}]},
    "Start": {"variations": [{"file": "sounds/boing.wav"}]},
    "Settle": {"variations": [{"file": "sounds/pop.wav"}]},
    "Hum": {"variations": [{"file": "sounds/hum.wav"}]},
    "Engine": {"variations": [{"file": "sounds/hum.wav"}]},
    "Wheels": {"variations": [{"file": "sounds/hum.wav"}]},
    "Jet": {"variations": [{"file": "sounds/whoosh.wav"}]}
  }
})";

class PhysicsAudioFixture : public engine::testing::EngineFixture {
public:
    static constexpr double STEP = 0.02;

    PhysicsAudioFixture() : EngineFixture(engine::testing::EngineFixtureSettings{STEP, STEP, 1}) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::physics2d::RegisterPhysics2DTypes(types);
        Utils::RegisterFrameworkTypes(types);
        RegisterAudioTypes(types);
        world = std::make_unique<engine::physics2d::PhysicsWorld2D>(GetEngine());
        GetEngine().AddSystem(input);
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        made->VoiceSeconds = 1000.0;
        backend = made.get();
        service = std::make_unique<engine::audio::AudioService>(
            std::move(made), engine::audio::SoundLibrary::FromJsonText(PHYSICS_SOUNDS));
        service->AttachTo(GetEngine());
        installedAudio.emplace(*service);
    }
    void TearDown() override {
        world.reset();
        service.reset();
        EngineFixture::TearDown();
    }

    // Loads a JSON list of objects as a scene file; a parse error or a warning fails the test,
    // since it would mean content no longer reads as the guide says.
    void Load(const std::string& objects) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/test.scene.json", nullptr});
        ASSERT_TRUE(result.Parsed);
        ASSERT_EQ(result.WarningCount, 0U) << LogSink().Messages(engine::LogLevel::Warning).front();
    }

    // Destroys every object of the active scene at once, for the next row of a table.
    void ClearScene() { content_test::ClearScene(GetEngine().Scenes().ActiveScene()); }

    // The object called `name`, active or not; fails the test when there is none.
    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* found = engine::FindByName(name, engine::IncludeInactive::Yes);
        if (found == nullptr) {
            ADD_FAILURE() << "no object " << name;
            throw std::runtime_error("no object " + name);
        }
        return *found;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* found = Object(name).GetComponent<T>();
        if (found == nullptr) {
            ADD_FAILURE() << "no such component on " << name;
            throw std::runtime_error("no component on " + name);
        }
        return *found;
    }

    engine::input::Input& Input() { return input; }
    engine::audio::RecordingAudioBackend& Backend() { return *backend; }

    // The volume of the group's latest voice while it sounds; -1 when none sounds.
    float Volume(const std::string& group) const {
        const auto plays = backend->RecordsOf(engine::audio::AudioAction::Play);
        for (auto play = plays.rbegin(); play != plays.rend(); ++play) {
            if (play->Group == group) {
                const engine::audio::RecordedVoice* voice = backend->FindVoice(play->Voice);
                return voice != nullptr ? voice->Volume : -1.0F;
            }
        }
        return -1.0F;
    }
    // How many voices of the group were started.
    int Starts(const std::string& group) const {
        int count = 0;
        for (const auto& play : backend->RecordsOf(engine::audio::AudioAction::Play)) {
            count += play.Group == group ? 1 : 0;
        }
        return count;
    }

private:
    std::unique_ptr<engine::physics2d::PhysicsWorld2D> world;
    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installedInput{input};
    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> service;
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> installedAudio;
};

}  // namespace Pim::Audio::testing

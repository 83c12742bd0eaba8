#pragma once
// A headless engine with the game's types registered, a scene list given in code, and scenes
// built by small functions of the test instead of content files. Every scene-manager event and
// the camera objects' deactivations are written to one story, each entry with the active scene.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/framework/FrameworkTypes.h"
#include "game/levels/LevelsTypes.h"
#include "game/levels/SceneList.h"

namespace Pim::Levels::testing {

using Story = std::vector<std::string>;

// Adds "<what> [active <scene>]" to the story: what happened, and which scene was active then.
class StoryWriter {
public:
    explicit StoryWriter(Story& story) : story(story) {}
    void Write(const std::string& what) const {
        story.push_back(what + " [active " +
                        engine::Engine::Current().Scenes().ActiveScene().Name() + "]");
    }

private:
    Story& story;
};

// On a camera object: its deactivation goes into the story.
class CameraWatch final : public engine::Component {
public:
    const StoryWriter* Writer = nullptr;

protected:
    void OnDisable() override {
        if (Writer != nullptr && !GetGameObject().IsBeingDestroyed() &&
            GetGameObject().GetScene().IsLoaded()) {
            Writer->Write("camera off " + GetGameObject().Name());
        }
    }
};

class LevelsFixture : public engine::testing::EngineFixture {
protected:
    using SceneMaker = std::function<void(engine::Scene&)>;

    LevelsFixture() {
        Utils::RegisterFrameworkTypes(engine::TypeRegistry::Instance());
        RegisterLevelsTypes(engine::TypeRegistry::Instance());
        SceneList::UseAsset(std::nullopt);
        engine::SceneManager& scenes = GetEngine().Scenes();
        scenes.SetSceneBuilder([this](engine::Scene& into, std::string_view name) {
            const auto maker = makers.find(std::string(name));
            if (maker == makers.end()) {
                return false;
            }
            maker->second(into);
            return true;
        });
        loaded = scenes.SceneLoaded().Subscribe([this](engine::Scene& scene, engine::LoadMode) {
            writer.Write("loaded " + scene.Name());
        });
        unloaded = scenes.SceneUnloaded().Subscribe(
            [this](const engine::Scene& scene) { writer.Write("unloaded " + scene.Name()); });
    }
    void TearDown() override {
        loaded.Disconnect();
        unloaded.Disconnect();
        EngineFixture::TearDown();
        SceneList::UseAsset(std::nullopt);
    }

public:
    void UseScenes(std::vector<std::string> names) {
        SceneList::UseAsset(SceneList{std::move(names)});
    }
    void MakeScene(std::string name, SceneMaker maker) {
        makers[std::move(name)] = std::move(maker);
    }

    // A root object of `scene` with a camera, watched by the story.
    engine::GameObject& CameraObject(std::string name, engine::Scene& scene) {
        engine::GameObject& object = engine::GameObject::Create(std::move(name), scene);
        object.AddComponent<engine::render::Camera>();
        object.AddComponent<CameraWatch>().Writer = &writer;
        return object;
    }

    // Loads `name` as the only scene and steps until it is there.
    void OpenScene(const std::string& name) {
        GetEngine().Scenes().LoadSceneAsync(name, engine::LoadMode::Single);
        Step(2);
    }
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        engine::SceneManager& scenes = engine::Engine::Current().Scenes();
        for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
            names.push_back(scenes.GetSceneAt(i).Name());
        }
        return names;
    }
    std::vector<std::string> Warnings() {
        std::vector<std::string> found;
        for (const engine::LogEntry& entry : LogSink().Entries()) {
            if (entry.Level == engine::LogLevel::Warning) {
                found.push_back(entry.Message);
            }
        }
        return found;
    }

    Story story;
    StoryWriter writer{story};

private:
    std::map<std::string, SceneMaker> makers;
    engine::Connection loaded;
    engine::Connection unloaded;
};

}  // namespace Pim::Levels::testing

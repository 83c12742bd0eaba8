#pragma once
// A headless engine over the game's own content folder, with the robot, render and sound types
// registered (the player's, for the faces of heads) and an empty profile store in memory. Frames
// are a quarter of a second, so a one-second animation is a story of four frames.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/robot/RobotTypes.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"
#include "game/users/UsersTypes.h"
#include "tests/game/robot/SceneTrigger.h"

namespace Pim::Robots::testing {

class RobotFixture : public engine::testing::EngineFixture {
protected:
    RobotFixture() : EngineFixture(engine::testing::EngineFixtureSettings{0.25, 0.02, 1}) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        Utils::RegisterFrameworkTypes(types);
        engine::render::RegisterRenderTypes(types);
        Audio::RegisterAudioTypes(types);
        Users::RegisterUsersTypes(types);
        RegisterRobotTypes(types);
        // A robot head's face is a player component.
        RegisterPlayerTypes(types);
        types.Register<SceneTrigger, CallCounter>();
        Users::UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        content = std::make_unique<engine::Content>(engine::ContentSettings{PIM_CONTENT_ROOT});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        content.reset();
        Users::UserData::SetBackend(nullptr);
    }

public:
    // Builds `text` as a scene file into the active scene, with the game's templates; the roots.
    std::vector<engine::Ref<engine::GameObject>> LoadScene(std::string_view text) {
        const engine::SceneLoadResult result = engine::LoadSceneFromText(
            text, GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/workshop.scene.json", &content->Catalogue()});
        EXPECT_TRUE(result.Parsed);
        if (result.WarningCount != 0U) {
            std::string said;
            for (const std::string& message : Messages(engine::LogLevel::Warning)) {
                said += "\n  " + message;
            }
            ADD_FAILURE() << "the scene loaded with warnings:" << said;
        }
        return result.Roots;
    }
    // Adds a template of the test's own, as if it were a file of the content.
    void AddTemplate(const std::string& name, std::string_view text) {
        ASSERT_TRUE(content->Catalogue().AddTemplate(name, text));
    }

    // The messages of a level logged so far, in order.
    std::vector<std::string> Messages(engine::LogLevel level) {
        std::vector<std::string> found;
        for (const engine::LogEntry& entry : LogSink().Entries()) {
            if (entry.Level == level) {
                found.push_back(entry.Message);
            }
        }
        return found;
    }

    // Fires the scene trigger named `name`.
    static void Fire(const std::string& name) {
        engine::GameObject* trigger = engine::FindByName(name, engine::IncludeInactive::Yes);
        ASSERT_NE(trigger, nullptr) << name;
        trigger->GetComponent<SceneTrigger>()->Fire();
    }

    std::unique_ptr<engine::Content> content;
};

}  // namespace Pim::Robots::testing

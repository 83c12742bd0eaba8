#pragma once
// A headless engine over the game's own content folder, with an empty profile store in memory
// and a 1280 x 720 screen, and a 2D physics world and an input service as the game has (the
// guide's companions float on 2D bodies; the menu room's touch router reads the fingers). Helpers
// load the menu, tap user-interface objects by path through the event system and describe the
// profile list in one line.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/text/Strings.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/input/InputManager.h"
#include "game/levels/LevelsTypes.h"
#include "game/onboarding/OnboardingTypes.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/ProfileMenuItem.h"
#include "game/users/UserData.h"
#include "game/users/UsersMenuTypes.h"
#include "tests/game/audio/ContentAudio.h"
#include "tests/game/workshop/assembly/WorkshopContentTypes.h"

namespace Pim::UI::testing {

class MenuFixture : public engine::testing::EngineFixture {
protected:
    MenuFixture() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::RegisterAnimTypes(types);
        engine::render::RegisterRenderTypes(types);
        engine::ui::RegisterUiTypes(types);
        engine::text::RegisterTextTypes(types);
        Utils::RegisterFrameworkTypes(types);
        Levels::RegisterLevelsTypes(types);
        RegisterUsersMenuTypes(types);
        Testing::RegisterWorkshopContentTypes(types);
        // The menu's touch router; the level's input devices stay out of these menu tests.
        types.Register<Inputs::InputManager>();
        RegisterOnboardingTypes(types);
        auto store = std::make_unique<Users::DictionaryBackend>();
        backend = store.get();
        Users::UserData::SetBackend(std::move(store));
        content = std::make_unique<engine::Content>(engine::ContentSettings{PIM_CONTENT_ROOT});
        // The game's own words, in Swedish.
        strings = std::make_unique<engine::text::Strings>(
            engine::text::Strings::LoadTables(content->Catalogue()));
        strings->AttachTo(GetEngine());
        stringsInstalled.emplace(*strings);
        audio = std::make_unique<Audio::testing::ContentAudio>(GetEngine(), content->Catalogue());
        world2d = std::make_unique<engine::physics2d::PhysicsWorld2D>(GetEngine());
    }
    void TearDown() override {
        world2d.reset();
        EngineFixture::TearDown();
        stringsInstalled.reset();
        strings.reset();
        content.reset();
        Users::UserData::SetBackend(nullptr);
    }

public:
    static std::string ActiveSceneName() {
        return engine::Engine::Current().Scenes().ActiveScene().Name();
    }

    // Loads "menu" in single mode and runs frames until it is the active scene.
    void LoadMenu() {
        engine::Engine::Current().Scenes().LoadSceneAsync("menu");
        for (int frame = 0; frame < 10 && ActiveSceneName() != "menu"; ++frame) {
            Step();
        }
        ASSERT_EQ(ActiveSceneName(), "menu");
        engine::ui::SetUiScreenSize({1280.0F, 720.0F});
        Step();
    }

    // An object of the menu's canvas by its path below the canvas ("ProfileMenu/Title").
    static engine::GameObject* Find(std::string_view path) {
        engine::GameObject* canvas = engine::FindByName("Canvas");
        if (canvas == nullptr) {
            return nullptr;
        }
        engine::Transform* found = canvas->GetTransform().Find(path);
        return found == nullptr ? nullptr : &found->GetGameObject();
    }

    static engine::Transform& ProfileHolder() {
        engine::GameObject* holder = Find("ProfileMenu/ProfileList/Content");
        EXPECT_NE(holder, nullptr);
        return holder->GetTransform();
    }

    // The live entries in list order: the profile labels, "*" after the active one, and "+" for
    // the add entry, e.g. "Spelare 1, Spelare 2*, +".
    static std::string Summary() {
        std::string text;
        bool first = true;
        engine::Transform& holder = ProfileHolder();
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            engine::GameObject& entry = holder.GetChild(i).GetGameObject();
            if (!entry.ActiveSelf() || entry.IsDestroyScheduled()) {
                continue;
            }
            text += first ? "" : ", ";
            first = false;
            if (const auto* item = entry.GetComponent<ProfileMenuItem>()) {
                text += item->ProfileName->Value;
                text += item->ActiveIndicator->ActiveSelf() ? "*" : "";
            } else {
                text += "+";
            }
        }
        return text;
    }

    // Every warning and error so far, one a line.
    std::string Problems() {
        std::string text;
        for (const engine::LogEntry& entry : LogSink().Entries()) {
            if (entry.Level != engine::LogLevel::Debug) {
                text += entry.Message + "\n";
            }
        }
        return text;
    }

    // The live entry at `index` (add entry included).
    static engine::GameObject& Entry(std::size_t index) {
        engine::Transform& holder = ProfileHolder();
        std::size_t live = 0;
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            engine::GameObject& entry = holder.GetChild(i).GetGameObject();
            if (entry.ActiveSelf() && !entry.IsDestroyScheduled() && live++ == index) {
                return entry;
            }
        }
        ADD_FAILURE() << "no entry " << index;
        return holder.GetGameObject();
    }

    static engine::ui::UiRect ScreenRectOf(engine::GameObject& object) {
        return object.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    }

    // A finger goes down and up at the centre of the object's rectangle, then a frame runs.
    void Tap(engine::GameObject& object) {
        const engine::ui::UiRect rect = ScreenRectOf(object);
        ASSERT_TRUE(engine::ui::EventSystem::HasCurrent());
        engine::ui::EventSystem& events = engine::ui::EventSystem::Current();
        const glm::vec2 at = rect.Center();
        events.Process(engine::ui::PointerSample{0, at, true, false});
        events.Process(engine::ui::PointerSample{0, at, false, true});
        Step();
    }
    void Tap(std::string_view path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(*object);
    }

    Users::DictionaryBackend* backend = nullptr;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::physics2d::PhysicsWorld2D> world2d;
    engine::input::Input menuInput;
    engine::ServiceInstall<engine::input::Input> menuInputInstalled{menuInput};
    std::unique_ptr<engine::text::Strings> strings;
    std::optional<engine::ServiceInstall<engine::text::Strings>> stringsInstalled;
    // The menu's buttons and screens play the game's sounds.
    std::unique_ptr<Audio::testing::ContentAudio> audio;
};

}  // namespace Pim::UI::testing

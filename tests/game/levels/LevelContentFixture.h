#pragma once
// The levels fixture over the game's own content folder (or another one), with every type the road
// into a level and back names registered, an empty profile store in memory for the menu, and the
// input service feeding the user interface as in the game: touches and keys queued on Input() reach
// the scenes' buttons and key listeners in the next frame. A 2D physics world runs, as in the game.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/anim/AnimTypes.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics3d/Physics3DTypes.h"
#include "engine/physics3d/pointer/PointerTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/text/Strings.h"
#include "engine/text/TextTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/input/UiInputBridge.h"
#include "game/audio/AudioTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/hud/HudTypes.h"
#include "game/input/InputTypes.h"
#include "game/mechanics/MechanicsTypes.h"
#include "game/onboarding/OnboardingTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/robot/RobotTypes.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"
#include "game/users/UsersMenuTypes.h"
#include "game/users/UsersTypes.h"
#include "tests/game/audio/ContentAudio.h"
#include "tests/game/levels/LevelsFixture.h"
#include "tests/game/workshop/assembly/WorkshopContentTypes.h"

namespace Pim::Levels::testing {

class LevelContentFixture : public LevelsFixture {
protected:
    explicit LevelContentFixture(const std::filesystem::path& root = PIM_CONTENT_ROOT) {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::render::RegisterRenderTypes(types);
        engine::particles::RegisterParticleTypes(types);
        engine::physics2d::RegisterPhysics2DTypes(types);
        engine::physics3d::RegisterPhysics3DTypes(types);
        engine::physics3d::RegisterPhysics3DPointerTypes(types);
        engine::ui::RegisterUiTypes(types);
        engine::text::RegisterTextTypes(types);
        engine::RegisterAnimTypes(types);
        Inputs::RegisterInputTypes(types);
        Audio::RegisterAudioTypes(types);
        RegisterCameraTypes(types);
        RegisterMechanicsTypes(types);
        RegisterPlayerTypes(types);
        // Every level carries the HUD of the level template.
        Hud::RegisterHudTypes(types);
        // Treasures show the robot part they give.
        Robots::RegisterRobotTypes(types);
        Users::RegisterUsersTypes(types);
        UI::RegisterUsersMenuTypes(types);
        Testing::RegisterWorkshopContentTypes(types);
        RegisterOnboardingTypes(types);
        Users::UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        GetEngine().AddSystem(input);
        physics2d = std::make_unique<engine::physics2d::PhysicsWorld2D>(GetEngine());
        bridge = std::make_unique<engine::ui::UiInputBridge>(GetEngine());
        content = std::make_unique<engine::Content>(engine::ContentSettings{root});
        // The game's own words, in Swedish.
        strings = std::make_unique<engine::text::Strings>(
            engine::text::Strings::LoadTables(content->Catalogue()));
        strings->AttachTo(GetEngine());
        stringsInstalled.emplace(*strings);
        // The game's sounds over the recording back end: the elevator hums, buttons click.
        audio = std::make_unique<Audio::testing::ContentAudio>(GetEngine(), content->Catalogue());
        SceneList::ReloadAsset();
    }
    void TearDown() override {
        bridge.reset();
        physics2d.reset();
        LevelsFixture::TearDown();
        audio.reset();
        stringsInstalled.reset();
        strings.reset();
        content.reset();
        Users::UserData::SetBackend(nullptr);
    }

public:
    engine::input::Input& Input() { return input; }

    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::text::Strings> strings;
    std::optional<engine::ServiceInstall<engine::text::Strings>> stringsInstalled;
    std::unique_ptr<Audio::testing::ContentAudio> audio;
    std::unique_ptr<engine::physics2d::PhysicsWorld2D> physics2d;

private:
    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> inputInstalled{input};
    std::unique_ptr<engine::ui::UiInputBridge> bridge;
};

}  // namespace Pim::Levels::testing

// The sounds of the level pieces against the recording audio back end: the laser's hum, placed
// on the beam where the listener is nearest, and the lever's, as strong as the arm is fast.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Find.h"
#include "engine/physics2d/Body2D.h"
#include "engine/render/RenderTypes.h"
#include "game/mechanics/Laser.h"
#include "game/mechanics/Lever.h"
#include "tests/game/mechanics/MechanicsFixture.h"

namespace Pim {
namespace {

using engine::audio::AudioAction;
using engine::audio::AudioRecord;
using Testing::MechanicsFixture;

class Sounds : public MechanicsFixture {
public:
    Sounds() {
        engine::render::RegisterRenderTypes(engine::TypeRegistry::Instance());
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        made->VoiceSeconds = 100.0;
        backend = made.get();
        engine::audio::SoundLibrary library = engine::audio::SoundLibrary::FromJsonText(
            R"({"groups": {"Hum": {"variations": [{"file": "sounds/hum.wav"}]},
                           "Creak": {"variations": [{"file": "sounds/creak.wav"}]}}})");
        library.Name = "SoundGroups";
        audio = std::make_unique<engine::audio::AudioService>(std::move(made), std::move(library));
        audio->AttachTo(GetEngine());
        installed.emplace(*audio);
        World().SetGravity({0.0F, 0.0F});
    }
    void TearDown() override {
        installed.reset();
        audio.reset();
        MechanicsFixture::TearDown();
    }
    // The volumes of the group's play and volume requests so far.
    std::vector<float> Volumes(const std::string& group) const {
        std::vector<float> volumes;
        for (const AudioRecord& record : backend->Records()) {
            if (record.Group == group &&
                (record.Action == AudioAction::Play || record.Action == AudioAction::Volume)) {
                volumes.push_back(record.Value);
            }
        }
        return volumes;
    }

    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> audio;
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> installed;
};

// A beam along +x from the origin, 100 m with nothing in the way; the listener is the main camera.
std::string HummingLaser(const std::string& camera) {
    return camera + R"({"name": "Laser", "components": [
      {"type": "engine.render.LineRenderer"},
      {"type": "Pim.Laser", "LaserSoundMaxDistance": 20, "LaserSoundSmoothTime": 0.1,
       "LaserSound": {"SoundGroups": [{"SoundGroup": "Hum"}]}}]})";
}

TEST_F(Sounds, TheLaserHumsFromTheBeamsNearestPointGrowingTowardsItsDistanceShare) {
    Load(HummingLaser(R"({"name": "Camera", "tag": "MainCamera",
      "transform": {"position": [5, 5, -10]}, "components": [{"type": "engine.render.Camera"}]},
    )"));
    Step(60);
    const engine::GameObject* player = engine::FindByName("Sound player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->GetTransform().Position().x, 5.0F, 1e-4F);
    EXPECT_NEAR(player->GetTransform().Position().y, 0.0F, 1e-4F);
    // sqrt(5^2 + 10^2) m away, of 20 m: the strength settles on about 0.56.
    EXPECT_NEAR(Get<Laser>("Laser").SoundStrength(), std::sqrt(125.0F) / 20.0F, 1e-3F);
    const std::vector<float> volumes = Volumes("Hum");
    ASSERT_FALSE(volumes.empty());
    EXPECT_NEAR(volumes.back(), std::sqrt(125.0F) / 20.0F, 1e-2F) << "the plain volume line";
}

TEST_F(Sounds, ALaserWithoutAListenerSaysSoAndStaysSilent) {
    Load(HummingLaser(""));
    Step(3);
    EXPECT_TRUE(Volumes("Hum").empty());
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings().front(), "[Laser:Pim.Laser] No Audio listener in scene");
}

TEST_F(Sounds, TheLeverCreaksAsStrongAsItsArmTurns) {
    Load(R"({"name": "Arm", "transform": {"rotation": 2}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [0.2, 2], "Offset": [0, 1]},
      {"type": "engine.physics2d.HingeJoint2D", "UseLimits": true,
       "Limits": {"Min": -40, "Max": 40}},
      {"type": "Pim.Lever", "LeverJoint": {"ref": "Arm"}, "MotorSpeed": 50,
       "VelocityToStrengthRatio": 0.01, "LeverSound": {"SoundGroups": [{"SoundGroup": "Creak"}]}}]})");
    auto& arm = Get<engine::physics2d::Body2D>("Arm");
    Step(10);
    const float speed = std::abs(arm.AngularVelocity());
    ASSERT_GT(speed, 10.0F);
    Step();
    const std::vector<float> volumes = Volumes("Creak");
    ASSERT_FALSE(volumes.empty());
    // The strength of the last step is its arm speed then, in hundredths (the volume curve is the
    // plain line).
    EXPECT_NEAR(volumes.back(), std::min(1.0F, speed * 0.01F), 0.1F);
    Step(100);
    EXPECT_LT(Volumes("Creak").back(), 0.05F) << "at rest against its limit";
}

}  // namespace
}  // namespace Pim

#pragma once
// SoundTest: for trying sounds out in a scene. From its start it plays Sounds1 following T1 at
// Strength every 5 seconds of game time, writing "Playing at strength <Strength>" to the debug
// log each time; it never stops by itself.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace Pim::Audio {

class SoundTest : public Utils::CustomComponent {
public:
    static constexpr float PERIOD_SECONDS = 5.0F;

    float Strength = 1.0F;
    engine::Ref<engine::Transform> T1;
    engine::Ref<engine::Transform> T2;
    SoundClip Sounds1;

    static void Reflect(engine::TypeBuilder<SoundTest>& type);

protected:
    void Start() override;

private:
    engine::Routine PlayForever();
};

}  // namespace Pim::Audio

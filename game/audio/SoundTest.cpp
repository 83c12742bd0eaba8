/*
 * Starts an endless routine that logs, plays Sounds1 at T1 and then waits out the period, so the
 * wait follows each play.
 */
#include "game/audio/SoundTest.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/LogValue.h"

namespace Pim::Audio {

PIM_REFLECT(SoundTest, "Pim.Audio.SoundTest",
            .Base<Utils::CustomComponent>()
                .Field("Strength", &SoundTest::Strength)
                .Field("T1", &SoundTest::T1)
                .Field("T2", &SoundTest::T2)
                .Field("Sounds1", &SoundTest::Sounds1));

void SoundTest::Start() {
    StartRoutine(PlayForever());
}

engine::Routine SoundTest::PlayForever() {
    while (true) {
        engine::Log::Debug("Playing at strength " + Utils::LogValue(Strength).TextOr(""), this);
        if (const engine::Transform* target = T1.Get()) {
            // The clip's own gate still applies: with a MinDelay of 12 and a play accepted at 0,
            // the requests at 5 and 10 are refused and the one at 15 passes.
            Sounds1.Play3D(*target, Strength);
        }
        co_await engine::WaitSeconds{PERIOD_SECONDS};
    }
}

}  // namespace Pim::Audio

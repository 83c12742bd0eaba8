/*
 * Plays the splash as a single routine, launched by Start, that waits, fades and then asks for the
 * next scene. The fade's progress lives in the routine's local variables, so nothing has to be
 * reset between runs.
 */
#include "game/levels/LoadSceneAfterDuration.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/TypeRegistry.h"

namespace pim {

void LoadSceneAfterDuration::Start() {
    StartRoutine(Run());
}

engine::Routine LoadSceneAfterDuration::Run() {
    co_await engine::WaitSeconds{DurationBeforeFadeOut};
    if (DebugOutput) {
        engine::Log::Debug("[LoadSceneAfterDuration] Starting fade", &GetGameObject());
    }
    // Read once, before the first tint is written, so each step scales the original alpha and not
    // an already faded one.
    const engine::ui::Image* image = SplashImage.Get();
    const float startAlpha = image != nullptr ? image->Tint.A : 1.0F;
    float t = 0.0F;
    // The duration test also guards the division below. Without an image the loop still runs its
    // full time, so the load comes no earlier.
    while (t < 1.0F && DurationFadeOut > 0.0F) {
        // Looked up again each frame, as the image may go away between frames. With a start alpha
        // of 0.8, t = 0.5 gives 0.4.
        if (engine::ui::Image* live = SplashImage.Get()) {
            live->Tint = engine::Color::White().WithAlpha(startAlpha + (0.0F - startAlpha) * t);
        }
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Engine::Current().Time().DeltaTime()) / DurationFadeOut;
    }
    if (DebugOutput) {
        engine::Log::Debug("[LoadSceneAfterDuration] Starting scene load", &GetGameObject());
    }
    engine::Engine::Current().Scenes().LoadSceneAsync(LoadSceneName, engine::LoadMode::Single);
}

void LoadSceneAfterDuration::Reflect(engine::TypeBuilder<LoadSceneAfterDuration>& type) {
    type.Name("pim.LoadSceneAfterDuration")
        .Field("DurationBeforeFadeOut", &LoadSceneAfterDuration::DurationBeforeFadeOut)
        .Tooltip("seconds")
        .Field("DurationFadeOut", &LoadSceneAfterDuration::DurationFadeOut)
        .Tooltip("seconds")
        .Field("LoadSceneName", &LoadSceneAfterDuration::LoadSceneName)
        .Field("SplashImage", &LoadSceneAfterDuration::SplashImage)
        .Field("DebugOutput", &LoadSceneAfterDuration::DebugOutput);
}

}  // namespace pim

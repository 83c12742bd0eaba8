#pragma once

// LoadSceneAfterDuration: the splash screen. When it starts it waits DurationBeforeFadeOut
// seconds, fades SplashImage from its alpha to transparent white over DurationFadeOut seconds
// (one step per frame, by the frame's game time), then loads LoadSceneName as the only scene,
// directly and not through the loading screen. With the defaults the fade starts after 1 s and
// the menu is asked for about 1.7 s after the start.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace pim {

class LoadSceneAfterDuration : public engine::Component {
public:
    float DurationBeforeFadeOut = 1.0F;  // seconds
    float DurationFadeOut = 0.7F;        // seconds; 0 or less: no fade
    std::string LoadSceneName = "menu";
    engine::Ref<engine::ui::Image> SplashImage;
    // Writes "[LoadSceneAfterDuration] Starting fade" and "... Starting scene load" to the log.
    bool DebugOutput = false;

    static void Reflect(engine::TypeBuilder<LoadSceneAfterDuration>& type);

protected:
    void Start() override;

private:
    engine::Routine Run();
};

}  // namespace pim

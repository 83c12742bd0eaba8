// The splash: with the default timings the image starts to fade after 1 s and the menu is asked
// for about 1.7 s after the start, as the only scene.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/levels/LoadSceneAfterDuration.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

class Splash : public LevelsFixture {
protected:
    Splash() {
        MakeScene("splash", [](engine::Scene& scene) {
            engine::GameObject& root = engine::GameObject::Create("Splash", scene);
            auto& image = root.AddComponent<engine::ui::Image>();
            image.Tint = engine::Color::White().WithAlpha(0.8F);
            root.AddComponent<pim::LoadSceneAfterDuration>().SplashImage =
                engine::Ref<engine::ui::Image>(image);
        });
        MakeScene("menu", [this](engine::Scene&) { menuBuiltAt = GetEngine().Time().Time(); });
    }

public:
    std::optional<double> menuBuiltAt;
};

TEST_F(Splash, FadesFromOneSecondAndOpensTheMenuAtAboutOnePointSeven) {
    GetEngine().Scenes().LoadSceneAsync("splash");
    Step(2);  // the request, then the load; the splash starts in the next frame
    const double start = GetEngine().Time().Time() + FrameSeconds();
    const engine::ui::Image* image =
        engine::FindByName("Splash")->GetComponent<engine::ui::Image>();

    std::optional<double> fadeSeenAt;
    float lastAlpha = image->Tint.A;
    while (!menuBuiltAt && GetEngine().Time().Time() < start + 5.0) {
        Step();
        if (menuBuiltAt) {
            break;
        }
        const float alpha = image->Tint.A;
        if (!fadeSeenAt && alpha < 0.8F) {
            fadeSeenAt = GetEngine().Time().Time();
        }
        EXPECT_LE(alpha, lastAlpha);
        lastAlpha = alpha;
    }
    ASSERT_TRUE(fadeSeenAt);
    ASSERT_TRUE(menuBuiltAt);
    const double frame = FrameSeconds();
    EXPECT_GE(*fadeSeenAt - start, 1.0 - 1e-6);
    EXPECT_LE(*fadeSeenAt - start, 1.0 + 2 * frame);
    // The last value before the load is close to transparent.
    EXPECT_LT(lastAlpha, 0.05F);
    // The load is asked for as the fade ends and happens at the end of the next frame.
    EXPECT_NEAR(*menuBuiltAt - start, 1.7, 3 * frame);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"menu"});
}

}  // namespace
}  // namespace Pim::Levels::testing

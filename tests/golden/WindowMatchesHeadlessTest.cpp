#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/WindowTarget.h"

namespace pim::golden {
namespace {

using namespace engine::render;

// Set in the copy of this test that runs under a virtual X display.
constexpr const char* UNDER_XVFB = "PIM_TEST_UNDER_XVFB";

// A window on an X display and an off-screen target draw the same frame to the same pixels: a
// window's frame is drawn into a frame buffer like an off-screen one and only copied to the
// screen. Under a virtual X display when xvfb-run is installed (the test runs itself again
// there), skipped otherwise.
class WindowMatchesHeadless : public engine::testing::EngineFixture {};

TEST_F(WindowMatchesHeadless, AFrameInAWindowHasTheHeadlessFramesPixels) {
    if (std::getenv(UNDER_XVFB) == nullptr) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // Under the sanitizers, what the X11 driver's D-Bus keeps is not this program's leak.
        const std::string command = std::string(UNDER_XVFB) + "=1 LSAN_OPTIONS=suppressions='" +
                                    PIM_WINDOW_LEAK_SUPPRESSIONS + "' xvfb-run -a '" + self +
                                    "' --gtest_filter=WindowMatchesHeadless.* >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowSettings settings;
    settings.Width = 320;
    settings.Height = 180;
    settings.VerticalSync = false;
    std::unique_ptr<WindowTarget> opened = WindowTarget::Create(settings);
    ASSERT_TRUE(opened);
    WindowTarget* window = opened.get();
    RegisterRenderTypes(engine::TypeRegistry::Instance());
    auto system = std::make_unique<RenderSystem>(GetEngine(), std::move(opened));

    engine::GameObject& eye = engine::GameObject::Create("Camera");
    eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<Camera>();
    struct Row {
        const char* name;
        ShapeKind shape;
        glm::vec3 position;
        engine::Color color;
    };
    const Row rows[] = {
        {"opaque rectangle", ShapeKind::Rectangle, {-3.0f, 1.0f, 0.0f}, {0.9f, 0.2f, 0.3f, 1.0f}},
        {"translucent circle", ShapeKind::Circle, {-2.0f, 0.5f, -1.0f}, {0.2f, 0.8f, 0.4f, 0.5f}},
        {"circle far off", ShapeKind::Circle, {4.0f, -2.0f, 2.0f}, {1.0f, 0.8f, 0.1f, 1.0f}},
    };
    for (const Row& row : rows) {
        engine::GameObject& object = engine::GameObject::Create(row.name);
        object.GetTransform().SetPosition(row.position);
        ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
        shape.Shape = row.shape;
        shape.Size = {3.0f, 2.0f};
        shape.Color = row.color;
    }
    engine::GameObject& label = engine::GameObject::Create("Label");
    label.GetTransform().SetPosition({1.0f, 2.5f, 0.0f});
    label.AddComponent<TextRenderer>().Text = "Hej Pim";
    Step();

    const std::vector<std::uint8_t> shown = window->ReadPixels();
    auto headless = OffscreenTarget::Create(settings.Width, settings.Height);
    ASSERT_TRUE(headless);
    system->DrawTo(*headless);
    const std::vector<std::uint8_t>& drawn = headless->ReadPixels();
    ASSERT_EQ(shown.size(), drawn.size());
    std::size_t differing = 0;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        differing += shown[at] != drawn[at] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0U);
    system.reset();
}

}  // namespace
}  // namespace pim::golden

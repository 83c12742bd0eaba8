#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/render/IRenderOverlay.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

using testing::BLACK;
using testing::RED;

// Writes down what the render system asked of it, frame by frame.
class RecordingOverlay final : public IRenderOverlay {
public:
    void DrawOverlay(RenderTarget& target) override {
        Calls.push_back("draw " + std::to_string(target.Size().x));
    }
    void UpdateWithoutDrawing(const glm::ivec2 screenPixels) override {
        Calls.push_back("update " + std::to_string(screenPixels.x) + "x" +
                        std::to_string(screenPixels.y));
    }

    std::vector<std::string> Calls;
};

class DrawnFrames : public testing::RenderFixture {
protected:
    DrawnFrames() {
        MakeCamera();
        system->AddOverlay(overlay);
    }
    void TearDown() override {
        system->RemoveOverlay(overlay);
        RenderFixture::TearDown();
    }

    RecordingOverlay overlay;
};

// A frame nobody asked for leaves the target as the last drawn frame left it, and the overlays
// still get their per-frame update; a request draws one frame and is used up by it.
TEST_F(DrawnFrames, OnRequestDrawsOnlyTheFramesAskedFor) {
    ShapeRenderer& rect = MakeRect("Red", {2.0f, 1.0f, 0.0f}, Color::Red());
    system->SetFrameDrawing(FrameDrawing::OnRequest);

    Step();  // frame 1: not asked for, so nothing is painted
    EXPECT_EQ(At(2.0f, 1.0f), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(system->FramesDrawn(), 0);

    system->DrawNextFrame();
    Step();  // frame 2: drawn
    EXPECT_EQ(At(2.0f, 1.0f), RED);

    rect.GetTransform().SetPosition({-2.0f, -1.0f, 0.0f});
    Step();  // frame 3: the request was used up; the target still shows frame 2
    Step();  // frame 4: likewise
    EXPECT_EQ(At(2.0f, 1.0f), RED);
    EXPECT_EQ(At(-2.0f, -1.0f), BLACK);

    system->DrawNextFrame();
    Step();  // frame 5: drawn, with the rectangle where it is now
    EXPECT_EQ(At(2.0f, 1.0f), BLACK);
    EXPECT_EQ(At(-2.0f, -1.0f), RED);

    EXPECT_EQ(system->FramesDrawn(), 2);
    EXPECT_EQ(overlay.Calls,
              (std::vector<std::string>{"update 200x100", "draw 200", "update 200x100",
                                        "update 200x100", "draw 200"}));
}

// A window draws every frame whether asked or not, and a request made there is not carried over
// into a later switch to drawing on request.
TEST_F(DrawnFrames, EveryFrameDrawsEachFrame) {
    MakeRect("Red", {2.0f, 1.0f, 0.0f}, Color::Red());
    Step();
    system->DrawNextFrame();
    Step();
    Step();
    EXPECT_EQ(At(2.0f, 1.0f), RED);
    EXPECT_EQ(system->FramesDrawn(), 3);

    system->DrawNextFrame();
    Step();
    system->SetFrameDrawing(FrameDrawing::OnRequest);
    Step();
    EXPECT_EQ(system->FramesDrawn(), 4);
    EXPECT_EQ(overlay.Calls, (std::vector<std::string>{"draw 200", "draw 200", "draw 200",
                                                       "draw 200", "update 200x100"}));
}

}  // namespace
}  // namespace engine::render

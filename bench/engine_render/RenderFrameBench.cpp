// What drawing a busy scene costs. Two figures, each a ratio against a baseline measured in the
// same run, the sides taking turns in rounds (bench/BenchRatio.h), printed at the end:
//   500 renderers: a frame of 250 sprites and 250 shapes (rectangles and circles, overlapping,
//                  tinted) drawn off-screen at 1280 x 720, over a bare clear-and-present of the
//                  same surface. The frame's own time is printed too, to compare with a display's
//                  16.7 ms frame.
//   engine overhead: the same frame over the same 500 quads handed straight to SDL (one
//                  SDL_RenderGeometry each, positions worked out beforehand; circles go as plain
//                  quads, so their extra triangles count against the engine): what the scene
//                  walk, sorting and projection add to the back end's own work (target <= 1.5).

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine::render;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int RENDERER_COUNT = 500;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

class NullSink : public engine::ILogSink {
public:
    void Write(const engine::LogEntry& /*entry*/) override {}
};

// A 32 x 32 image with a soft edge, like a small character sprite.
void WriteSprite(const std::filesystem::path& file) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16;
            const int dy = y - 16;
            const Uint8 alpha = dx * dx + dy * dy < 196 ? 255 : 0;
            const SDL_Rect pixel{x, y, 1, 1};
            SDL_FillRect(image, &pixel, SDL_MapRGBA(image->format, 255, 200, 120, alpha));
        }
    }
    IMG_SavePNG(image, file.string().c_str());
    SDL_FreeSurface(image);
}

void BM_ClearAndPresent(benchmark::State& state) {
    const auto target = OffscreenTarget::Create(WIDTH, HEIGHT);
    SDL_Renderer& renderer = target->Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(&renderer, 48, 77, 120, 255);
        SDL_RenderClear(&renderer);
        target->Present();
        benchmark::DoNotOptimize(target->Surface().pixels);
    }
}

// Where the i-th thing of the scene sits, in world units, spread over the whole view (about
// 17.8 x 10 units) without any randomness.
glm::vec2 Spot(const int i) {
    return {static_cast<float>((i * 37) % 178) / 10.0f - 8.9f,
            static_cast<float>((i * 53) % 100) / 10.0f - 5.0f};
}

void BM_Bare500Quads(benchmark::State& state) {
    const auto target = OffscreenTarget::Create(WIDTH, HEIGHT);
    SDL_Renderer& renderer = target->Renderer();
    const engine::testing::TempFolder content("pim-render-bench");
    WriteSprite(content.Path() / "ball.png");
    SDL_Texture* texture = IMG_LoadTexture(&renderer, (content.Path() / "ball.png").c_str());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
    // 72 pixels per unit, the camera's scale at orthographic size 5.
    std::vector<std::array<SDL_Vertex, 4>> quads;
    for (int i = 0; i < RENDERER_COUNT; ++i) {
        const glm::vec2 centre = Spot(i) * 72.0f + glm::vec2(WIDTH / 2, HEIGHT / 2);
        const glm::vec2 half = i % 2 == 0 ? glm::vec2(11.5f) : glm::vec2(14.4f, 10.8f);
        const SDL_Color color{200, 204, 255, static_cast<Uint8>(i % 4 == 0 ? 153 : 255)};
        quads.push_back({SDL_Vertex{{centre.x - half.x, centre.y + half.y}, color, {0, 1}},
                         SDL_Vertex{{centre.x + half.x, centre.y + half.y}, color, {1, 1}},
                         SDL_Vertex{{centre.x + half.x, centre.y - half.y}, color, {1, 0}},
                         SDL_Vertex{{centre.x - half.x, centre.y - half.y}, color, {0, 0}}});
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(&renderer, 48, 77, 120, 255);
        SDL_RenderClear(&renderer);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            SDL_RenderGeometry(&renderer, i % 2 == 0 ? texture : nullptr, quads[i].data(), 4, order,
                               6);
        }
        target->Present();
        benchmark::DoNotOptimize(target->Surface().pixels);
    }
    SDL_DestroyTexture(texture);
}

void BM_FrameOf500Renderers(benchmark::State& state) {
    double clock = 0.0;
    engine::EngineSettings settings;
    settings.WallClockSeconds = [&clock] { return clock; };
    settings.LogSink = std::make_unique<NullSink>();
    engine::Engine engine(std::move(settings));
    RegisterRenderTypes(engine::TypeRegistry::Instance());

    const engine::testing::TempFolder content("pim-render-bench");
    WriteSprite(content.Path() / "ball.png");
    RenderSettings renderSettings;
    renderSettings.ContentRoot = content.Path();
    RenderSystem system(engine, OffscreenTarget::Create(WIDTH, HEIGHT), renderSettings);

    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<Camera>().OrthographicSize = 5.0f;
    for (int i = 0; i < RENDERER_COUNT; ++i) {
        engine::GameObject& object = engine::GameObject::Create("Thing");
        const glm::vec2 spot = Spot(i);
        object.GetTransform().SetPosition({spot.x, spot.y, static_cast<float>(i % 7)});
        const engine::Color tint(0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f, 0.8f, 1.0f,
                                 i % 4 == 0 ? 0.6f : 1.0f);
        if (i % 2 == 0) {
            SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
            sprite.Sprite = "ball.png";
            sprite.Color = tint;
        } else {
            ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
            shape.Shape = i % 3 == 0 ? ShapeKind::Circle : ShapeKind::Rectangle;
            shape.Size = {0.4f, 0.3f};
            shape.Color = tint;
            shape.SortingOrder = i % 5;
        }
    }
    engine.Step(FRAME_SECONDS);
    for (auto _ : state) {
        clock += FRAME_SECONDS;
        engine.Step(FRAME_SECONDS);
    }
    if (system.DrawnCount() != RENDERER_COUNT) {
        state.SkipWithError("not every renderer was drawn");
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    const bench::Side frame{"BM_FrameOf500Renderers", BM_FrameOf500Renderers};
    bench::Comparisons comparisons(
        {
            {frame,
             {"BM_ClearAndPresent", BM_ClearAndPresent},
             "500 sprites and shapes at 1280x720"},
            {frame,
             {"BM_Bare500Quads", BM_Bare500Quads},
             "engine overhead over the same quads straight to SDL",
             1.5},
        },
        settings);
    const int result = comparisons.Run(argc, argv);
    if (const auto seconds = comparisons.MedianSeconds(frame)) {
        std::printf("frame of 500 renderers: %.2f ms (a display frame is 16.7 ms)\n",
                    *seconds * 1000.0);
    }
    return result;
}

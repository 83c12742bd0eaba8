// What drawing a busy scene costs. Each figure is a ratio against a baseline measured in the
// same run, the sides taking turns in rounds (bench/BenchRatio.h), printed at the end:
//   500 sprites: a frame of 500 tinted sprites of one image (some translucent, at several depths
//                and sorting orders) through the engine, off-screen at 1280 x 720, over the same
//                500 quads put in one vertex buffer beforehand and drawn with one draw call of
//                raw GL: what the scene walk, sorting, batching and uploading add to the
//                rasteriser's own work (target <= 1.3).
//   500 renderers: a frame of 250 sprites and 250 shapes (rectangles and circles, overlapping,
//                tinted) over a bare clear of the same frame buffer. The frame's own time is
//                printed too, to compare with a display's 16.7 ms frame.
// Every frame on either side ends in glFinish, so the rasteriser's work is inside the timing.

#include <array>
#include <cstdio>
#include <epoxy/gl.h>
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
#include "engine/render/DrawCache.h"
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
// 72 pixels per unit, the camera's scale at orthographic size 5.
constexpr float PIXELS_PER_UNIT = 72.0f;
constexpr float SPRITE_UNITS = 32.0f / 100.0f;  // a 32-pixel image at 100 pixels per unit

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

// Where the i-th thing of the scene sits, in world units, spread over the whole view (about
// 17.8 x 10 units) without any randomness.
glm::vec2 Spot(const int i) {
    return {static_cast<float>((i * 37) % 178) / 10.0f - 8.9f,
            static_cast<float>((i * 53) % 100) / 10.0f - 5.0f};
}

engine::Color TintOf(const int i) {
    return {0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f, 0.8f, 1.0f, i % 4 == 0 ? 0.6f : 1.0f};
}

void BM_ClearAndPresent(benchmark::State& state) {
    const auto target = OffscreenTarget::Create(WIDTH, HEIGHT);
    for (auto _ : state) {
        target->BeginDrawing();
        glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        target->Present();
        glFinish();
    }
}

// The engine's frame: a headless engine with one camera and the things `add` makes.
template <class Add>
void EngineFrames(benchmark::State& state, Add add) {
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
        add(object, i);
    }
    engine.Step(FRAME_SECONDS);
    glFinish();
    for (auto _ : state) {
        clock += FRAME_SECONDS;
        engine.Step(FRAME_SECONDS);
        glFinish();
    }
    if (system.DrawnCount() != RENDERER_COUNT) {
        state.SkipWithError("not every renderer was drawn");
    }
}

void BM_FrameOf500Sprites(benchmark::State& state) {
    EngineFrames(state, [](engine::GameObject& object, const int i) {
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.Sprite = "ball.png";
        sprite.Color = TintOf(i);
        sprite.SortingOrder = i % 5;
    });
}

void BM_FrameOf500Renderers(benchmark::State& state) {
    EngineFrames(state, [](engine::GameObject& object, const int i) {
        if (i % 2 == 0) {
            SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
            sprite.Sprite = "ball.png";
            sprite.Color = TintOf(i);
        } else {
            ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
            shape.Shape = i % 3 == 0 ? ShapeKind::Circle : ShapeKind::Rectangle;
            shape.Size = {0.4f, 0.3f};
            shape.Color = TintOf(i);
            shape.SortingOrder = i % 5;
        }
    });
}

unsigned CompileRaw(const GLenum kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same 500 quads as BM_FrameOf500Sprites, already in clip space in one buffer, drawn in one
// call with the smallest program that shows them.
void BM_Raw500Quads(benchmark::State& state) {
    const auto target = OffscreenTarget::Create(WIDTH, HEIGHT);
    target->BeginDrawing();
    const engine::testing::TempFolder content("pim-render-bench");
    WriteSprite(content.Path() / "ball.png");
    const unsigned texture = target->Cache().Texture(content.Path() / "ball.png").Texture;

    const unsigned program = glCreateProgram();
    glAttachShader(program, CompileRaw(GL_VERTEX_SHADER, R"(#version 300 es
in vec2 a_Position; in vec2 a_Uv; in vec4 a_Color; out vec2 v_Uv; out vec4 v_Color;
void main() { v_Uv = a_Uv; v_Color = a_Color; gl_Position = vec4(a_Position, 0.0, 1.0); })"));
    glAttachShader(program, CompileRaw(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float; uniform sampler2D u_Texture; in vec2 v_Uv; in vec4 v_Color;
out vec4 o_Color; void main() { o_Color = texture(u_Texture, v_Uv) * v_Color; })"));
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_Uv");
    glBindAttribLocation(program, 2, "a_Color");
    glLinkProgram(program);

    struct Vertex {
        float X, Y, U, V;
        std::array<std::uint8_t, 4> Color;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const glm::vec2 half =
        glm::vec2(SPRITE_UNITS * 0.5f * PIXELS_PER_UNIT) / glm::vec2(WIDTH * 0.5f, HEIGHT * 0.5f);
    for (int i = 0; i < RENDERER_COUNT; ++i) {
        const glm::vec2 centre = Spot(i) * PIXELS_PER_UNIT / glm::vec2(WIDTH / 2, HEIGHT / 2);
        const engine::Color tint = TintOf(i);
        const std::array<std::uint8_t, 4> color{
            static_cast<std::uint8_t>(tint.R * 255.0f), static_cast<std::uint8_t>(tint.G * 255.0f),
            static_cast<std::uint8_t>(tint.B * 255.0f), static_cast<std::uint8_t>(tint.A * 255.0f)};
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({centre.x - half.x, centre.y - half.y, 0, 1, color});
        vertices.push_back({centre.x + half.x, centre.y - half.y, 1, 1, color});
        vertices.push_back({centre.x + half.x, centre.y + half.y, 1, 0, color});
        vertices.push_back({centre.x - half.x, centre.y + half.y, 0, 0, color});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    unsigned vertexArray = 0;
    unsigned buffers[2] = {0, 0};
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    for (auto _ : state) {
        target->BeginDrawing();
        glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        target->Present();
        glFinish();
    }
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    const bench::Side sprites{"BM_FrameOf500Sprites", BM_FrameOf500Sprites};
    const bench::Side frame{"BM_FrameOf500Renderers", BM_FrameOf500Renderers};
    bench::Comparisons comparisons(
        {
            {sprites,
             {"BM_Raw500Quads", BM_Raw500Quads},
             "500 sprites through the engine over the same quads in one raw GL draw",
             1.3},
            {frame,
             {"BM_ClearAndPresent", BM_ClearAndPresent},
             "500 sprites and shapes at 1280x720"},
        },
        settings);
    const int result = comparisons.Run(argc, argv);
    if (const auto seconds = comparisons.MedianSeconds(frame)) {
        std::printf("frame of 500 renderers: %.2f ms (a display frame is 16.7 ms)\n",
                    *seconds * 1000.0);
    }
    return result;
}

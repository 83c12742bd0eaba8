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
//   30 models:   a frame of 30 tinted wheels of 2,000 triangles each (60,000 in all) with the
//                matcap shader, depth-tested, through the engine, over the same vertex and index
//                buffers made once and drawn with 30 draw calls of raw GL through the same
//                program: what the scene walk, the triangle lists and streaming every mesh each
//                frame add to the rasteriser's own work (target <= 1.2). The engine's frame time
//                is printed too.
//   culled:      the same 30 models with CullBackFaces on, over them drawing every face: what the
//                rasteriser saves on closed models.
// Every frame on either side ends in glFinish, so the rasteriser's work is inside the timing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCache.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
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

// The engine's frame: a headless engine with one orthographic camera, a content folder holding
// the pictures `write` puts in it, and the `count` renderers `populate` makes.
template <class Populate>
void EngineFrames(benchmark::State& state, void (*write)(const std::filesystem::path& folder),
                  const int count, Populate populate) {
    double clock = 0.0;
    engine::EngineSettings settings;
    settings.WallClockSeconds = [&clock] { return clock; };
    settings.LogSink = std::make_unique<bench::NullLogSink>();
    engine::Engine engine(std::move(settings));
    RegisterRenderTypes(engine::TypeRegistry::Instance());

    const engine::testing::TempFolder content("pim-render-bench");
    write(content.Path());
    RenderSettings renderSettings;
    renderSettings.ContentRoot = content.Path();
    RenderSystem system(engine, OffscreenTarget::Create(WIDTH, HEIGHT), renderSettings);

    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<Camera>().OrthographicSize = 5.0f;
    populate();
    engine.Step(FRAME_SECONDS);
    glFinish();
    for (auto _ : state) {
        clock += FRAME_SECONDS;
        engine.Step(FRAME_SECONDS);
        glFinish();
    }
    if (system.DrawnCount() != count) {
        state.SkipWithError("not every renderer was drawn");
    }
}

// 500 things spread over the view, each given its renderer by `add`.
template <class Add>
void FramesOf500(benchmark::State& state, Add add) {
    EngineFrames(
        state, [](const std::filesystem::path& folder) { WriteSprite(folder / "ball.png"); },
        RENDERER_COUNT,
        [&add] {
            for (int i = 0; i < RENDERER_COUNT; ++i) {
                engine::GameObject& object = engine::GameObject::Create("Thing");
                const glm::vec2 spot = Spot(i);
                object.GetTransform().SetPosition({spot.x, spot.y, static_cast<float>(i % 7)});
                add(object, i);
            }
        });
}

void BM_FrameOf500Sprites(benchmark::State& state) {
    FramesOf500(state, [](engine::GameObject& object, const int i) {
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.Sprite = "ball.png";
        sprite.Color = TintOf(i);
        sprite.SortingOrder = i % 5;
    });
}

void BM_FrameOf500Renderers(benchmark::State& state) {
    FramesOf500(state, [](engine::GameObject& object, const int i) {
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
    const auto frame = [&] {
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
    };
    // The first frame also compiles the rasteriser's code for this program and state, which the
    // engine's side does before its timing starts too.
    frame();
    for (auto _ : state) {
        frame();
    }
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

// ---------------------------------------------------------------------------------------------
// 30 models.

constexpr int MODEL_COUNT = 30;
constexpr int WHEEL_AROUND = 50;  // segments round the wheel
constexpr int WHEEL_TUBE = 20;    // segments round its tyre: 50 x 20 quads, 2,000 triangles

// A 64 x 64 matcap picture: a sphere lit from the upper left, darker towards its rim.
void WriteMatcap(const std::filesystem::path& file) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) - 24.0f) / 40.0f;
            const float dy = (static_cast<float>(y) - 24.0f) / 40.0f;
            const auto light =
                static_cast<Uint8>(255.0f * std::clamp(1.0f - (dx * dx + dy * dy), 0.2f, 1.0f));
            const SDL_Rect pixel{x, y, 1, 1};
            SDL_FillRect(image, &pixel, SDL_MapRGBA(image->format, light, light, light, 255));
        }
    }
    IMG_SavePNG(image, file.string().c_str());
    SDL_FreeSurface(image);
}

// A torus lying in the xy plane, 1.6 units across: 1,000 vertices with their normals, 2,000
// triangles.
Mesh Wheel() {
    constexpr float RING = 0.55f;
    constexpr float TUBE = 0.25f;
    constexpr float TURN = 6.2831853f;
    Mesh mesh;
    for (int a = 0; a < WHEEL_AROUND; ++a) {
        const float around = TURN * static_cast<float>(a) / WHEEL_AROUND;
        const glm::vec3 out(std::cos(around), std::sin(around), 0.0f);
        for (int t = 0; t < WHEEL_TUBE; ++t) {
            const float tube = TURN * static_cast<float>(t) / WHEEL_TUBE;
            const glm::vec3 normal = out * std::cos(tube) + glm::vec3(0.0f, 0.0f, std::sin(tube));
            mesh.Vertices.push_back(out * RING + normal * TUBE);
            mesh.Normals.push_back(normal);
        }
    }
    for (int a = 0; a < WHEEL_AROUND; ++a) {
        for (int t = 0; t < WHEEL_TUBE; ++t) {
            const int here = a * WHEEL_TUBE + t;
            const int next = ((a + 1) % WHEEL_AROUND) * WHEEL_TUBE + t;
            const int up = a * WHEEL_TUBE + (t + 1) % WHEEL_TUBE;
            const int nextUp = ((a + 1) % WHEEL_AROUND) * WHEEL_TUBE + (t + 1) % WHEEL_TUBE;
            mesh.Triangles.insert(mesh.Triangles.end(), {here, next, nextUp, here, nextUp, up});
        }
    }
    return mesh;
}

// Where the i-th wheel sits, in a grid of 6 x 5 over the view, and how it is turned, so its
// tyre shows both faces and rims.
glm::vec3 WheelSpot(const int i) {
    return {-7.5f + 3.0f * static_cast<float>(i % 6), -4.0f + 2.0f * static_cast<float>(i / 6),
            0.0f};
}

glm::quat WheelTurn(const int i) {
    return glm::quat(glm::vec3(0.4f + 0.1f * static_cast<float>(i % 4), 0.3f * (i % 3), 0.0f));
}

engine::Color WheelTint(const int i) {
    return {0.4f + 0.2f * static_cast<float>(i % 4), 0.9f - 0.1f * static_cast<float>(i % 5),
            0.5f + 0.1f * static_cast<float>(i % 6), 1.0f};
}

// The 30 wheels through the engine, culling their back faces or drawing every face.
void WheelFrames(benchmark::State& state, const bool cullBackFaces) {
    EngineFrames(
        state, [](const std::filesystem::path& folder) { WriteMatcap(folder / "matcap.png"); },
        MODEL_COUNT,
        [cullBackFaces] {
            // One material for every wheel, each renderer tinting its own copy, as robot parts
            // are.
            auto shared = std::make_shared<Material>("Wheel");
            shared->SetShader("matcap");
            shared->SetTexture("_MatCap", "matcap.png");
            const Mesh wheel = Wheel();
            for (int i = 0; i < MODEL_COUNT; ++i) {
                engine::GameObject& object = engine::GameObject::Create("Wheel");
                object.GetTransform().SetPosition(WheelSpot(i));
                object.GetTransform().SetRotation(WheelTurn(i));
                object.AddComponent<MeshFilter>().SetMesh(wheel);
                MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
                renderer.SetSharedMaterials({shared});
                renderer.SetMaterialColors({{"_Tint", WheelTint(i)}});
                renderer.CullBackFaces = cullBackFaces;
            }
        });
}

void BM_FrameOf30Models(benchmark::State& state) {
    WheelFrames(state, false);
}

void BM_FrameOf30CulledModels(benchmark::State& state) {
    WheelFrames(state, true);
}

// The same wheels as BM_FrameOf30Models, each in a vertex and an index buffer of its own made
// once (its tint already in its vertex colours), drawn with the same matcap program and picture.
void BM_Raw30Models(benchmark::State& state) {
    const auto target = OffscreenTarget::Create(WIDTH, HEIGHT);
    target->BeginDrawing();
    const engine::testing::TempFolder content("pim-render-bench");
    WriteMatcap(content.Path() / "matcap.png");
    target->Cache().SetFolders(content.Path(), DefaultShaderFolder());
    const ShaderProgram* program = target->Cache().Program("matcap");
    const unsigned matcap = target->Cache().MaterialTexture("matcap.png");
    if (program == nullptr || matcap == 0) {
        state.SkipWithError("the matcap program or picture is missing");
        return;
    }

    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        std::array<std::uint8_t, 4> Color;
        glm::vec3 Normal;
    };
    const Mesh wheel = Wheel();
    std::vector<std::uint32_t> indices(wheel.Triangles.begin(), wheel.Triangles.end());
    std::array<unsigned, MODEL_COUNT> arrays{};
    std::array<unsigned, 2 * MODEL_COUNT> buffers{};
    std::array<glm::mat4, MODEL_COUNT> models{};
    glGenVertexArrays(MODEL_COUNT, arrays.data());
    glGenBuffers(2 * MODEL_COUNT, buffers.data());
    for (int i = 0; i < MODEL_COUNT; ++i) {
        const std::array<std::uint8_t, 4> color = ToBytes(WheelTint(i));
        std::vector<Vertex> vertices;
        for (std::size_t v = 0; v < wheel.Vertices.size(); ++v) {
            vertices.push_back({wheel.Vertices[v], glm::vec2(0.0f), color, wheel.Normals[v]});
        }
        models[i] = glm::translate(glm::mat4(1.0f), WheelSpot(i)) * glm::mat4_cast(WheelTurn(i));
        glBindVertexArray(arrays[i]);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2 * i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2 * i + 1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
    }
    // The engine's orthographic camera at z = -10 looking along +z (GL's view looks down -z),
    // 5 units above and below.
    const float halfWidth = 5.0f * static_cast<float>(WIDTH) / static_cast<float>(HEIGHT);
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 10.0f));
    const glm::mat4 viewProjection =
        glm::ortho(-halfWidth, halfWidth, -5.0f, 5.0f, 0.3f, 1000.0f) * view;
    const auto frame = [&] {
        target->BeginDrawing();
        glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(program->Id());
        glUniformMatrix4fv(program->Uniform("u_ViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniformMatrix4fv(program->Uniform("u_View"), 1, GL_FALSE, glm::value_ptr(view));
        glUniform4f(program->Uniform("_Color"), 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform4f(program->Uniform("_Tint"), 1.0f, 1.0f, 1.0f, 1.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, matcap);
        glUniform1i(program->Uniform("_MatCap"), 0);
        for (int i = 0; i < MODEL_COUNT; ++i) {
            glBindVertexArray(arrays[i]);
            glUniformMatrix4fv(program->Uniform("u_Model"), 1, GL_FALSE, glm::value_ptr(models[i]));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                           nullptr);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        target->Present();
        glFinish();
    };
    frame();
    for (auto _ : state) {
        frame();
    }
    glDeleteBuffers(2 * MODEL_COUNT, buffers.data());
    glDeleteVertexArrays(MODEL_COUNT, arrays.data());
}

}  // namespace

int main(int argc, char** argv) {
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    const bench::Side sprites{"BM_FrameOf500Sprites", BM_FrameOf500Sprites};
    const bench::Side frame{"BM_FrameOf500Renderers", BM_FrameOf500Renderers};
    const bench::Side models{"BM_FrameOf30Models", BM_FrameOf30Models};
    bench::Comparisons comparisons(
        {
            {sprites,
             {"BM_Raw500Quads", BM_Raw500Quads},
             "500 sprites through the engine over the same quads in one raw GL draw",
             1.3},
            {frame,
             {"BM_ClearAndPresent", BM_ClearAndPresent},
             "500 sprites and shapes at 1280x720"},
            {models,
             {"BM_Raw30Models", BM_Raw30Models},
             "30 models of 2,000 triangles through the engine over raw GL draws of the same "
             "buffers",
             1.2},
            {{"BM_FrameOf30CulledModels", BM_FrameOf30CulledModels},
             models,
             "the 30 models culling their back faces over the same drawing every face"},
        },
        settings);
    const int result = comparisons.Run(argc, argv);
    if (const auto seconds = comparisons.MedianSeconds(frame)) {
        std::printf("frame of 500 renderers: %.2f ms (a display frame is 16.7 ms)\n",
                    *seconds * 1000.0);
    }
    if (const auto seconds = comparisons.MedianSeconds(models)) {
        std::printf("frame of 30 models: %.2f ms (60,000 triangles)\n", *seconds * 1000.0);
    }
    return result;
}

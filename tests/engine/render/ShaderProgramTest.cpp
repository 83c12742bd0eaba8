/*
 * Checks how compile messages are rewritten to name the shader file, and how materials drive
 * shader programs read from a folder. The first test is pure text work; the others use a fixture
 * whose render system reads programs and images from a temporary content folder. Each of those
 * writes or names a program, puts a material on a mesh square, steps the engine and then looks at
 * the pixels or the log. Program files have to be written before the step that first draws with
 * them.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"
#include "engine/render/DrawCache.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight afterwards. An existing file is replaced.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The leading 0 of a place is the compiler's source number, which gives way to the file path, and
// a column in brackets becomes a third part: "0:12(5):" turns into "shaders/lit.frag:12:5:". A
// kind in front, as in "ERROR: 0:3:", moves behind the place in lower case. The newline that ends
// a log is dropped.
TEST(CompileLogNames, EachMessagePointsIntoTheShaderFile) {
    struct Row {
        const char* name;
        std::string log;
        std::string named;
    };
    const std::vector<Row> rows = {
        {"line and column", "0:12(5): error: syntax error, unexpected IDENTIFIER",
         "shaders/lit.frag:12:5: error: syntax error, unexpected IDENTIFIER"},
        {"a kind before the place", "ERROR: 0:3: 'x' : undeclared identifier",
         "shaders/lit.frag:3: error: 'x' : undeclared identifier"},
        {"a warning", "0:7(1): warning: unused variable",
         "shaders/lit.frag:7:1: warning: unused variable"},
        {"no place kept as it is", "compilation terminated", "compilation terminated"},
        {"several messages, one a line", "0:2(1): error: first\n0:9(14): error: second\n",
         "shaders/lit.frag:2:1: error: first\nshaders/lit.frag:9:14: error: second"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NameCompileLog(row.log, "shaders/lit.frag"), row.named);
    }
}

// Draws through shader programs of a folder of its own: the content's programs plus those a test
// writes, with materials on a 2 x 2 unit mesh square at the centre of the view.
class ShaderPrograms : public testing::RenderFixture {
protected:
    // The base fixture has already built a system with default settings, so this one takes its
    // place. The old system goes first, so that two are never attached to the engine together, and
    // it takes its off-screen target with it; target must therefore point at the new one before
    // At() reads a pixel.
    ShaderPrograms() {
        std::filesystem::copy(DefaultShaderFolder(), Shaders());
        RenderSettings settings;
        settings.ContentRoot = folder.Path();
        settings.ShaderFolder = Shaders();
        system.reset();
        auto offscreen = OffscreenTarget::Create(WIDTH, HEIGHT);
        target = offscreen.get();
        system = std::make_unique<RenderSystem>(GetEngine(), std::move(offscreen), settings);
    }

    std::filesystem::path Shaders() const { return folder.Path() / "shaders"; }

    // A program whose fragment shader declares `uniforms` and sets o_Color to `color`.
    void WriteProgram(const std::string& name, const std::string& uniforms,
                      const std::string& color) {
        // GLSL wants #version before anything else, so the raw string opens with it and not with a
        // line break.
        Write(Shaders() / (name + ".vert"), R"(#version 300 es
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
in vec3 a_Position;
void main() { gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0); }
)");
        Write(Shaders() / (name + ".frag"),
              "#version 300 es\nprecision mediump float;\n" + uniforms +
                  "\nout vec4 o_Color;\nvoid main() { o_Color = " + color + "; }\n");
    }

    // Two triangles share the diagonal from corner 0 to corner 2. No vertex colours are set, and
    // the caller gives the returned renderer its material.
    MeshRenderer& MakeSquare(const std::string& name, const glm::vec3& position) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        Mesh& mesh = object.AddComponent<MeshFilter>().Mesh();
        mesh.Vertices = {
            {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
        mesh.Triangles = {0, 1, 2, 0, 2, 3};
        return object.AddComponent<MeshRenderer>();
    }

    const engine::testing::TempFolder folder{"pim-shaders"};
};

TEST_F(ShaderPrograms, ACompileErrorIsReportedOnceWithItsFileAndLine) {
    WriteProgram("broken", "uniform vec4 _Paint;", "_Paint * missing");  // line 5
    MakeCamera();
    auto material = std::make_shared<Material>("Broken");
    material->SetShader("broken");
    MakeSquare("Square", {0.0f, 0.0f, 0.0f}).SetSharedMaterial(material);

    // Three frames draw with the broken program, so a message logged on each draw would be counted
    // three times.
    Step(3);

    const std::vector<std::string> errors = LogSink().Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1U) << "reported once, not once a frame";
    // Only the place and the unknown name are looked for, since the rest of the wording is up to
    // the GLSL compiler.
    EXPECT_NE(errors[0].find("shaders/broken.frag:5:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("missing"), std::string::npos) << errors[0];
    // The renderer falls back to its own program rather than drawing nothing.
    EXPECT_EQ(At(0.0f, 0.0f), (Pixel{255, 255, 255, 255}));
}

TEST_F(ShaderPrograms, AMissingShaderFileIsNamed) {
    MakeCamera();
    auto material = std::make_shared<Material>("Nowhere");
    material->SetShader("nowhere");
    MakeSquare("Square", {0.0f, 0.0f, 0.0f}).SetSharedMaterial(material);

    Step();

    const std::vector<std::string> errors = LogSink().Messages(LogLevel::Error);
    // Further errors may follow; the first has to name the vertex file.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("nowhere.vert"), std::string::npos) << errors[0];
}

TEST_F(ShaderPrograms, MaterialPropertiesReachTheUniformsOfTheirNames) {
    // A 2 x 2 image, all blue, for the texture row.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // The image is saved at the content root, which is why the materials below can name it as just
    // "blue.png".
    SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 0, 0, 255, 255));
    IMG_SavePNG(image, (folder.Path() / "blue.png").string().c_str());
    SDL_FreeSurface(image);
    struct Row {
        const char* name;
        const char* uniforms;
        const char* color;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(Material&);
        Pixel expected;
    };
    const Row rows[] = {
        {"a colour", "uniform vec4 _Paint;", "_Paint",
         [](Material& m) { m.SetColor("_Paint", Color::Green()); }, testing::GREEN},
        {"a float", "uniform float _Amount;", "vec4(_Amount, 0.0, 0.0, 1.0)",
         [](Material& m) { m.SetFloat("_Amount", 1.0f); }, testing::RED},
        {"a float array", "uniform float _Steps[3];", "vec4(_Steps[0], _Steps[1], _Steps[2], 1.0)",
         [](Material& m) {
             // Red 1, green 0 and blue 1 give magenta, so a lost or shifted element would change
             // the pixel.
             m.SetFloatArray("_Steps", {1.0f, 0.0f, 1.0f});
         },
         Pixel{255, 0, 255, 255}},
        {"a colour array", "uniform vec4 _Ramp[2];", "_Ramp[1]",
         [](Material& m) {
             // The shader reads _Ramp[1], so blue shows that more than the first element arrives.
             m.SetColorArray("_Ramp", {Color::Red(), Color::Blue()});
         },
         testing::BLUE},
        {"a texture", "uniform sampler2D _Pattern;", "texture(_Pattern, vec2(0.5))",
         [](Material& m) { m.SetTexture("_Pattern", "blue.png"); }, testing::BLUE},
        {"names the program lacks are left out", "uniform vec4 _Paint;", "_Paint",
         [](Material& m) {
             m.SetColor("_Paint", Color::Red());
             m.SetFloat("_Unused", 2.0f);
             m.SetTexture("_AlsoUnused", "blue.png");
         },
         testing::RED},
    };
    MakeCamera();
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One render system serves all the rows, so each gets a program name of its own and cannot
        // be drawn with an earlier row's program.
        const std::string program = "paint" + std::to_string(index++);
        WriteProgram(program, row.uniforms, row.color);
        auto material = std::make_shared<Material>(row.name);
        material->SetShader(program);
        row.set(*material);
        MeshRenderer& square = MakeSquare("Square", {0.0f, 0.0f, 0.0f});
        square.SetSharedMaterial(material);

        Step();

        EXPECT_EQ(At(0.0f, 0.0f), row.expected);
        // The squares all sit at the origin, so one left behind would overlap the next row's.
        DestroyImmediate(square.GetGameObject());
    }
    // This also covers the last row: setting names the program lacks must not even warn.
    EXPECT_EQ(ErrorCount() + WarningCount(), 0U);
}

TEST_F(ShaderPrograms, AnObjectsOwnMaterialCopyLeavesTheSharedOneAlone) {
    WriteProgram("paint", "uniform vec4 _Paint;", "_Paint");
    auto shared = std::make_shared<Material>("Shared");
    shared->SetShader("paint");
    shared->SetColor("_Paint", Color::Green());
    MakeCamera();
    MeshRenderer& left = MakeSquare("Left", {-4.0f, 0.0f, 0.0f});
    MeshRenderer& right = MakeSquare("Right", {4.0f, 0.0f, 0.0f});
    left.SetSharedMaterial(shared);
    right.SetSharedMaterial(shared);

    // Material() gives this renderer a copy of its own, taken from the shared material set above,
    // so the red stays with the left square.
    left.Material().SetColor("_Paint", Color::Red());
    Step();

    EXPECT_EQ(At(-4.0f, 0.0f), testing::RED);
    EXPECT_EQ(At(4.0f, 0.0f), testing::GREEN);
    EXPECT_EQ(shared->GetColor("_Paint"), Color::Green());
    EXPECT_EQ(left.Material().Shader(), "paint") << "the copy draws with the same program";

    // A change to the shared material reaches every renderer still using it.
    shared->SetColor("_Paint", Color::Blue());
    Step();
    // The left square has its own copy by now, so the blue passes it by.
    EXPECT_EQ(At(-4.0f, 0.0f), testing::RED);
    EXPECT_EQ(At(4.0f, 0.0f), testing::BLUE);
}

}  // namespace
}  // namespace engine::render

// The two shaders that light meshes, seen in the pixels they draw: "matcap" reads its picture by
// the normal as the camera sees it, "mesh_lit" by the normal in the world against one fixed light.

#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjReader.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

using testing::BLUE;
using testing::GREEN;
using testing::RED;
constexpr Pixel WHITE{255, 255, 255, 255};

// A content folder holding "matcap.png": a 64 x 64 picture in four plain quarters, red at the
// upper left, green at the upper right, blue at the lower left and white at the lower right, so
// each pixel of a mesh tells which way its normal faced. Made before the render system that
// reads from it.
struct MatcapFolder {
    MatcapFolder() {
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        const auto quarter = [image](const int x, const int y, const Uint8 r, const Uint8 g,
                                     const Uint8 b) {
            const SDL_Rect rect{x, y, 32, 32};
            SDL_FillRect(image, &rect, SDL_MapRGBA(image->format, r, g, b, 255));
        };
        quarter(0, 0, 255, 0, 0);
        quarter(32, 0, 0, 255, 0);
        quarter(0, 32, 0, 0, 255);
        quarter(32, 32, 255, 255, 255);
        IMG_SavePNG(image, (content.Path() / "matcap.png").string().c_str());
        SDL_FreeSurface(image);
    }

    RenderSettings Settings() const {
        RenderSettings settings;
        settings.ContentRoot = content.Path();
        return settings;
    }

    const engine::testing::TempFolder content{"pim-lit-mesh"};
};

// Seen through the fixture's camera, with the matcap picture in its content folder.
class LitMesh : private MatcapFolder, public testing::RenderFixture {
protected:
    LitMesh() : RenderFixture(Settings()) {}

    static std::shared_ptr<Material> Matcap() {
        auto material = std::make_shared<Material>("Shiny");
        material->SetShader("matcap");
        material->SetTexture("_MatCap", "matcap.png");
        return material;
    }

    // A square two units wide facing the camera whose four corners all carry `normal`.
    MeshRenderer& MakeSquare(const glm::vec3& position, const glm::vec3& normal,
                             std::shared_ptr<Material> material) {
        GameObject& object = GameObject::Create("Square");
        object.GetTransform().SetPosition(position);
        MeshFilter& filter = object.AddComponent<MeshFilter>();
        filter.SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        filter.SetNormals({normal, normal, normal, normal});
        filter.SetTriangles({0, 1, 2, 0, 2, 3});
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterials({std::move(material)});
        return renderer;
    }
};

// A ball of the shipped sphere model, three units across its radius: its upper left shows the
// picture's upper left and so on round, and a camera rolled a quarter turn sees the same
// picture, since the normals are read as it sees them, not as the world holds them.
TEST_F(LitMesh, MatcapBallShowsThePictureAsTheCameraSeesIt) {
    Camera& camera = MakeCamera();
    const ObjModel sphere = ReadObjFile(PIM_CONTENT_ROOT, "models/sphere.obj");
    ASSERT_TRUE(sphere.Ok()) << sphere.Error;
    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetLocalScale(glm::vec3(6.0f));
    ball.AddComponent<MeshFilter>().SetMesh(sphere.Mesh);
    ball.AddComponent<MeshRenderer>().SetSharedMaterials({Matcap()});

    const ExpectedPixel quarters[] = {
        {"upper left", {-1.5f, 1.5f}, RED},
        {"upper right", {1.5f, 1.5f}, GREEN},
        {"lower left", {-1.5f, -1.5f}, BLUE},
        {"lower right", {1.5f, -1.5f}, WHITE},
    };
    Step();
    ExpectPixels(quarters);

    // Rolled about its view, the camera shows the ball's world right side at its top; the
    // picture on the screen stays as it was.
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    Step();
    ExpectPixels(quarters);
}

// The normals turn with their object, and the material's tint multiplies what the picture
// gives: a square whose normals lean to the upper left, rolled a quarter turn at a time.
TEST_F(LitMesh, MatcapNormalsTurnWithTheirObjectAndTheTintMultiplies) {
    MakeCamera();
    const glm::vec3 upperLeft = glm::normalize(glm::vec3(-0.6f, 0.6f, -0.5f));
    MeshRenderer& square = MakeSquare({0.0f, 0.0f, 0.0f}, upperLeft, Matcap());
    struct Row {
        const char* name;
        float degrees;  // about the view axis, counter-clockwise as the camera sees it
        Color tint;
        Pixel expected;
    };
    const Row rows[] = {
        {"unturned", 0.0f, Color::White(), RED},
        {"a quarter turn leans it to the lower left", 90.0f, Color::White(), BLUE},
        {"half a turn to the lower right", 180.0f, Color::White(), WHITE},
        {"three quarters to the upper right", 270.0f, Color::White(), GREEN},
        {"the white quarter under a yellow tint", 180.0f, Color{1, 1, 0, 1},
         Pixel{255, 255, 0, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The camera looks along +z with x to its right and y up, so a turn about +z is
        // counter-clockwise on the screen.
        square.GetTransform().SetRotation(
            glm::angleAxis(glm::radians(row.degrees), glm::vec3(0, 0, 1)));
        square.Materials()[0]->SetColor("_Tint", row.tint);
        Step();
        EXPECT_EQ(At(0.0f, 0.0f), row.expected);
    }
}

// "mesh_lit": a face turned to the light shows its full colour, one turned away only the
// ambient part of it (0.35), and "_Color" and "_Tint" multiply in.
TEST_F(LitMesh, LitMeshIsBrightestFacingTheLightAndKeepsItsAmbientAway) {
    MakeCamera();
    auto lit = std::make_shared<Material>("Lit");
    lit->SetShader("mesh_lit");
    const glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.4f, 0.6f, -0.7f));
    MakeSquare({-5.0f, 0.0f, 0.0f}, towardsLight, lit);
    MakeSquare({0.0f, 0.0f, 0.0f}, -towardsLight, lit);
    MeshRenderer& painted = MakeSquare({5.0f, 0.0f, 0.0f}, towardsLight, lit);
    painted.Materials()[0]->SetColor("_Color", Color{1, 0.5f, 1, 1});
    painted.Materials()[0]->SetColor("_Tint", Color{0, 1, 1, 1});
    Step();

    EXPECT_EQ(At(-5.0f, 0.0f), WHITE);
    const Pixel away = At(0.0f, 0.0f);
    EXPECT_NEAR(away.R, 0.35 * 255, 1.5);
    EXPECT_EQ(away.R, away.G);
    EXPECT_EQ(away.R, away.B);
    const Pixel paintedPixel = At(5.0f, 0.0f);
    EXPECT_EQ(paintedPixel.R, 0);
    EXPECT_NEAR(paintedPixel.G, 128, 1.5);
    EXPECT_EQ(paintedPixel.B, 255);
}

}  // namespace
}  // namespace engine::render

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

TEST(MaterialProperties, EachKindReadsBackAndOtherKindsFallBack) {
    Material material("Paint");
    material.SetColor("Color", Color::Red());
    material.SetFloat("Glow", 0.25f);
    material.SetTexture("MainTexture", "sprites/ball.png");
    material.SetFloatArray("Weights", {1.0f, 2.0f});
    material.SetColorArray("Palette", {Color::Blue(), Color::Green()});

    EXPECT_EQ(material.GetColor("Color"), Color::Red());
    EXPECT_FLOAT_EQ(material.GetFloat("Glow"), 0.25f);
    EXPECT_EQ(material.GetTexture("MainTexture"), "sprites/ball.png");
    EXPECT_EQ(material.GetFloatArray("Weights"), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(material.GetColorArray("Palette"),
              (std::vector<Color>{Color::Blue(), Color::Green()}));

    // Missing names and names of another kind give the fallback.
    EXPECT_EQ(material.GetColor("Missing", Color::Cyan()), Color::Cyan());
    EXPECT_FLOAT_EQ(material.GetFloat("Color", -1.0f), -1.0f);
    EXPECT_EQ(material.GetTexture("Glow"), "");
    EXPECT_TRUE(material.GetFloatArray("Palette").empty());
    // Setting another kind under a taken name replaces it.
    material.SetFloat("Color", 3.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("Color"), 3.0f);
    EXPECT_EQ(material.MainColor(), Color::White());
}

class RendererMaterials : public testing::RenderFixture {};

TEST_F(RendererMaterials, MaterialCopiesOnFirstAccessSharedMaterialIsShared) {
    auto shared = std::make_shared<Material>("Shared");
    shared->SetMainColor(Color::Red());
    ShapeRenderer& first = MakeRect("First", {0, 0, 0}, Color::White());
    ShapeRenderer& second = MakeRect("Second", {0, 0, 0}, Color::White());
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);

    // A change to the shared material reaches both.
    shared->SetMainColor(Color::Green());
    EXPECT_EQ(first.Tint(), Color::Green());
    EXPECT_EQ(second.Tint(), Color::Green());

    // The first access makes a copy for that renderer only; the copy starts as the shared one.
    Material& own = first.Material();
    EXPECT_TRUE(first.HasOwnMaterial());
    EXPECT_EQ(own.Name(), "Shared (Instance)");
    EXPECT_EQ(own.MainColor(), Color::Green());
    EXPECT_EQ(first.SharedMaterial().get(), &own);
    own.SetMainColor(Color::Blue());
    EXPECT_EQ(first.Tint(), Color::Blue());
    EXPECT_EQ(second.Tint(), Color::Green());
    EXPECT_EQ(shared->MainColor(), Color::Green());

    // Later accesses return the same copy, and the shared material no longer reaches it.
    EXPECT_EQ(&first.Material(), &own);
    shared->SetMainColor(Color::Yellow());
    EXPECT_EQ(first.Tint(), Color::Blue());
    EXPECT_EQ(second.Tint(), Color::Yellow());
    EXPECT_FALSE(second.HasOwnMaterial());

    // A renderer with no material gets a fresh default one on first access.
    ShapeRenderer& bare = MakeRect("Bare", {0, 0, 0}, Color::Red());
    EXPECT_EQ(bare.SharedMaterial(), nullptr);
    EXPECT_EQ(bare.Material().MainColor(), Color::White());
    EXPECT_EQ(bare.Tint(), Color::Red());
}

}  // namespace
}  // namespace engine::render

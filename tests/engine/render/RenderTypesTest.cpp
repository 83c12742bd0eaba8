#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

class RenderTypes : public testing::RenderFixture {};

TEST_F(RenderTypes, ContentCreatesComponentsByNameAndSetsTheirFields) {
    struct Row {
        std::string type;
        std::string field;
        Value value;
        // What reading the field back gives, when it differs from what was written.
        Value readBack = Value();
    };
    const std::vector<Row> rows = {
        {"Engine.Render.SpriteRenderer", "Sprite", "sprites/ball.png"},
        {"Engine.Render.SpriteRenderer", "Color", glm::vec4(1, 0, 0, 1)},
        {"Engine.Render.ShapeRenderer", "Shape", "Circle", 1},
        {"Engine.Render.ShapeRenderer", "SortingOrder", 3},
        {"Engine.Render.TextRenderer", "Text", "Hej"},
        {"Engine.Render.TextRenderer", "FontSize", 1.5},
        {"Engine.Render.Camera", "OrthographicSize", 7.0},
        {"Engine.Render.Camera", "Viewport", glm::vec4(0, 0, 0.5f, 1)},
        {"Engine.Render.Camera", "ClearMode", "Nothing", 1},
        {"Engine.Render.MeshFilter", "Vertices", Value::List{glm::vec3(1, 2, 3)}},
        {"Engine.Render.MeshRenderer", "Color", glm::vec4(0, 1, 0, 1)},
    };
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type + "." + row.field);
        const TypeInfo* type = registry.Find(row.type);
        ASSERT_NE(type, nullptr);
        GameObject& object = GameObject::Create("Made");
        Component& component = object.AddComponent(registry.Create(row.type));
        const FieldInfo* field = type->FindField(row.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->Set(component, row.value));
        EXPECT_EQ(field->Get(component),
                  row.readBack.Type() == ValueType::Empty ? row.value : row.readBack);
        EXPECT_EQ(registry.NameOf(component), row.type);
    }
}

TEST_F(RenderTypes, FieldWritesReachTheComponent) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    GameObject& object = GameObject::Create("Label");
    auto& text = static_cast<TextRenderer&>(
        object.AddComponent(registry.Create("Engine.Render.TextRenderer")));
    const TypeInfo& type = *registry.Find("Engine.Render.TextRenderer");
    ASSERT_TRUE(type.FindField("Text")->Set(text, Value("Ålö \"quoted\"")));
    ASSERT_TRUE(type.FindField("Alignment")->Set(text, Value("Left")));
    ASSERT_TRUE(type.FindField("Color")->Set(text, Value(glm::vec4(0, 0, 1, 1))));
    EXPECT_EQ(text.Text, "Ålö \"quoted\"");
    EXPECT_EQ(text.Alignment, TextAlignment::Left);
    EXPECT_EQ(text.Color, Color::Blue());
    // The base renderer is not something content can place on its own.
    EXPECT_EQ(registry.Create("Engine.Render.Renderer"), nullptr);
}

}  // namespace
}  // namespace engine::render

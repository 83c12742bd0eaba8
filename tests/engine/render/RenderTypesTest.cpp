/*
 * Checks that render components can be created by type name and have their fields set by name,
 * through the type registry that RenderFixture's constructor fills. One test runs a table of
 * fields, writing each through its FieldInfo and reading it back the same way. The other writes
 * through the registry but reads the C++ members, so a setter and getter that agreed only with
 * each other would not pass.
 */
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
        {"engine.render.SpriteRenderer", "Sprite", "sprites/ball.png"},
        {"engine.render.SpriteRenderer", "Color", glm::vec4(1, 0, 0, 1)},
        {"engine.render.ShapeRenderer", "Shape", "Circle", 1},
        {"engine.render.ShapeRenderer", "SortingOrder", 3},
        {"engine.render.TextRenderer", "Text", "Hej"},
        {"engine.render.TextRenderer", "FontSize", 1.5},
        {"engine.render.Camera", "OrthographicSize", 7.0},
        {"engine.render.Camera", "Viewport", glm::vec4(0, 0, 0.5f, 1)},
        {"engine.render.Camera", "ClearMode", "Nothing", 1},
        {"engine.render.MeshFilter", "Vertices", Value::List{glm::vec3(1, 2, 3)}},
        {"engine.render.MeshRenderer", "Color", glm::vec4(0, 1, 0, 1)},
        {"engine.render.MeshRenderer", "CullBackFaces", true},
    };
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type + "." + row.field);
        const TypeInfo* type = registry.Find(row.type);
        // The asserts guard the dereferences after them, and a failed one ends the whole test, so
        // the rows after it do not run.
        ASSERT_NE(type, nullptr);
        GameObject& object = GameObject::Create("Made");
        Component& component = object.AddComponent(registry.Create(row.type));
        const FieldInfo* field = type->FindField(row.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->Set(component, row.value));
        // An Empty readBack stands for "the same as written": SortingOrder is written as 3 and
        // must read 3, while Shape is written as "Circle" and must read 1, because enum fields
        // take a name and give back a number.
        EXPECT_EQ(field->Get(component),
                  row.readBack.Type() == ValueType::Empty ? row.value : row.readBack);
        EXPECT_EQ(registry.NameOf(component), row.type);
    }
}

TEST_F(RenderTypes, FieldWritesReachTheComponent) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    GameObject& object = GameObject::Create("Label");
    // AddComponent returns a plain Component here, and the cast holds because the registry was
    // asked for a TextRenderer by name.
    auto& text = static_cast<TextRenderer&>(
        object.AddComponent(registry.Create("engine.render.TextRenderer")));
    const TypeInfo& type = *registry.Find("engine.render.TextRenderer");
    // Letters outside ASCII and embedded quotes must arrive unchanged.
    ASSERT_TRUE(type.FindField("Text")->Set(text, Value("Ålö \"quoted\"")));
    ASSERT_TRUE(type.FindField("Alignment")->Set(text, Value("Left")));
    ASSERT_TRUE(type.FindField("Color")->Set(text, Value(glm::vec4(0, 0, 1, 1))));
    EXPECT_EQ(text.Text, "Ålö \"quoted\"");
    EXPECT_EQ(text.Alignment, TextAlignment::Left);
    EXPECT_EQ(text.Color, Color::Blue());
    // The base renderer is not something content can place on its own.
    EXPECT_EQ(registry.Create("engine.render.Renderer"), nullptr);
}

}  // namespace
}  // namespace engine::render

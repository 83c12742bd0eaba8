// Faces from sheets of 2 x 8 faces: the face number picks a sheet and a grid cell on the
// renderer's own copy of its material, and numbers out of range are reported and pulled back.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/FacialExpressions.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

class Faces : public testing::PlayerFixture {
protected:
    // Loads the face, gives its renderer a material and wakes it.
    void Show(const std::string& face) {
        // The scene text starts the object inactive, so the material is in place before the
        // components wake. Were it active on load, FacialExpressions could start on a renderer
        // with no material to copy.
        Load(face);
        Get<engine::render::MeshRenderer>("Face").SetSharedMaterials(
            {std::make_shared<engine::render::Material>("Face")});
        Object("Face").SetActive(true);
        Step(1);
    }
};

// The one object carries both components, and its Renderer reference names the object itself. The
// textures argument is pasted in as a JSON array, and std::to_string writes 2.5 as 2.500000, which
// is still a JSON number.
std::string Face(const std::string& textures, float face) {
    return R"({"name": "Face", "active": false, "components": [{"type": "engine.render.MeshRenderer"},
      {"type": "Pim.FacialExpressions", "Renderer": {"ref": "Face"}, "Textures": )" +
           textures + R"(, "CurrentFace": )" + std::to_string(face) + "}]}";
}

TEST_F(Faces, TheFaceNumberPicksTheSheetAndTheCellAndOutOfRangeIsPulledBack) {
    struct Row {
        const char* name;
        const char* textures;
        float face;
        // CurrentFace as it reads after the step: 17 on one sheet becomes 15, while 2.5 stays 2.5
        // because rounding affects only the choice of cell.
        float appliedFace;
        const char* sheet;
        // Scale x and y, then offset x and y. Cells run left to right and downwards while the
        // offset counts from the bottom: face 3 is column 1, row 1, so its offset is 1 x 0.5 and 1
        // - 2 x 0.125 = 0.75.
        std::vector<float> scaleOffset;
        const char* warning;
    };
    const std::vector<Row> rows = {
        {"face 0: top left",
         R"(["faces/a.png"])",
         0,
         0,
         "faces/a.png",
         {0.5F, 0.125F, 0, 0.875F},
         ""},
        {"face 3: second row, right",
         R"(["faces/a.png"])",
         3,
         3,
         "faces/a.png",
         {0.5F, 0.125F, 0.5F, 0.75F},
         ""},
        {"face 17 of 16: the last",
         R"(["faces/a.png"])",
         17,
         15,
         "faces/a.png",
         {0.5F, 0.125F, 0.5F, 0.0F},
         "[Face:Pim.FacialExpressions] CurrentFace too big, resetting to max value 15"},
        {"face 17 of two sheets: sheet 1, cell 1",
         R"(["faces/a.png", "faces/b.png"])",
         17,
         17,
         "faces/b.png",
         {0.5F, 0.125F, 0.5F, 0.875F},
         ""},
        {"face 2.5 rounds to the even 2",
         R"(["faces/a.png"])",
         2.5F,
         2.5F,
         "faces/a.png",
         {0.5F, 0.125F, 0.0F, 0.75F},
         ""},
        {"a negative face: 0",
         R"(["faces/a.png"])",
         -2,
         0,
         "faces/a.png",
         {0.5F, 0.125F, 0, 0.875F},
         "[Face:Pim.FacialExpressions] CurrentFace negative, resetting to 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row loads an object of the same name and reads the first warning in the log, so
        // both the scene and the log must start empty.
        ClearScene();
        LogSink().Clear();
        Show(Face(row.textures, row.face));
        const auto& faces = Get<FacialExpressions>("Face");
        EXPECT_FLOAT_EQ(faces.CurrentFace, row.appliedFace);
        auto& renderer = Get<engine::render::MeshRenderer>("Face");
        const engine::render::Material& material = *renderer.Materials()[0];
        EXPECT_EQ(material.GetTexture(engine::render::Material::MAIN_TEXTURE), row.sheet);
        EXPECT_EQ(material.GetFloatArray(FacialExpressions::SCALE_OFFSET), row.scaleOffset);
        const auto warnings = LogSink().Messages(engine::LogLevel::Warning);
        if (std::string(row.warning).empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // Asserted because front() on an empty vector is undefined; a failure here also ends
            // the remaining rows.
            ASSERT_FALSE(warnings.empty());
            EXPECT_EQ(warnings.front(), row.warning);
        }
    }
}

TEST_F(Faces, AnAnimatedFaceIsAppliedOnceItChangesAndTooFewSheetsIsAnError) {
    Show(Face(R"(["faces/a.png"])", 0));
    auto& faces = Get<FacialExpressions>("Face");
    // Written straight to the field, as an animation would do; the next step picks it up. 5.2
    // rounds to face 5: column 1, row 2, so the offset is 0.5 and 1 - 3 x 0.125 = 0.625.
    faces.CurrentFace = 5.2F;
    Step(1);
    const engine::render::Material& material =
        *Get<engine::render::MeshRenderer>("Face").Materials()[0];
    EXPECT_EQ(material.GetFloatArray(FacialExpressions::SCALE_OFFSET),
              (std::vector<float>{0.5F, 0.125F, 0.5F, 0.625F}));
    // With no sheets left there is no cell for face 1. SetExpression reports this within the call,
    // so no step is needed before reading the log.
    faces.Textures.clear();
    faces.SetExpression(1);
    EXPECT_EQ(LogSink().Messages(engine::LogLevel::Error),
              std::vector<std::string>{"[Face:Pim.FacialExpressions] Face count too high"});
}

}  // namespace
}  // namespace Pim

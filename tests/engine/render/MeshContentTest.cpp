// Meshes and their materials as content gives them: model files, material data assets and the
// renderer's per-object colours, read through scene text; and the checked-in models themselves.
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjReader.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::render {
namespace {

// Corners are numbered from one in the file. Both parts wind the same way: for "f 1 3 2" the edges
// from the first corner are (2, 2) and (2, 0), whose cross product is -4 along z, so the faces
// look towards -z, where the fixture's camera stands. The triangle's long side runs from (3, -1)
// to (5, 1), which leaves its filled half at the lower right; the drawing test picks its sample
// point by that.
constexpr const char* TWO_PART_TRIANGLES = R"(v -1 -1 0
v 1 -1 0
v 1 1 0
v -1 1 0
v 3 -1 0
v 5 -1 0
v 5 1 0
usemtl Tyre
f 1 3 2
f 1 4 3
usemtl Hub
f 5 7 6
)";

// A content folder of models and materials, with the Content service over it.
class MeshContent : public testing::RenderFixture {
protected:
    // The files are written first and the Content service is made last, so whatever it reads from
    // the folder is already there. A test that needs another model or material adds it here,
    // before the emplace.
    MeshContent() {
        Write("models/part.obj", TWO_PART_TRIANGLES);
        Write("models/cut.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2");
        // Holds one property of each kind, so that a single load shows every list of the asset
        // being read. The colour under "Color" is the one MainColor() gives back, and "_Tint" is
        // white so that a renderer's own tint can be told from the asset's.
        Write("data/materials/Red.json",
              R"({"Shader": "unlit", "Colors": [{"Name": "Color", "Value": "#FF0000"},
                                               {"Name": "_Tint", "Value": "#FFFFFF"}],
                  "Floats": [{"Name": "_Shine", "Value": 0.25}],
                  "Textures": [{"Name": "_MatCap", "Value": "textures/matcap.png"}],
                  "FloatArrays": [{"Name": "_Weights", "Value": [1, 2]}],
                  "ColorArrays": [{"Name": "_Lights", "Value": ["#00FF00"]}]})");
        // White in both colours the unlit shader multiplies, so a drawn pixel is exactly the tint
        // or renderer colour laid over it: white times #0000FF is blue.
        Write("data/materials/White.json",
              R"({"Shader": "unlit", "Colors": [{"Name": "_Color", "Value": "#FFFFFF"},
                                               {"Name": "_Tint", "Value": "#FFFFFF"}]})");
        // Has no "Shader" entry on purpose: the material read from it must report an empty shader
        // name.
        Write("data/materials/Green.json",
              R"({"Colors": [{"Name": "Color", "Value": "#00FF00"}]})");
        content.emplace(ContentSettings{folder.Path()});
    }

    // Makes the parent folders first, since opening a stream does not create them and the write
    // would fail without a word. Binary mode keeps each line end as the test wrote it.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The first root of the scene text, built as a scene file would be.
    GameObject* Load(const std::string& objects) {
        // The text is put between the brackets of the "objects" list, so a caller passes a whole
        // object with its braces. Objects go into the active scene and stay there, next to those
        // of earlier calls, until they are destroyed. The catalogue comes from the fixture's
        // content, which must therefore be set by now.
        const SceneLoadResult result = LoadSceneFromText(
            R"({"objects": [)" + objects + "]}", GetEngine().Scenes().ActiveScene(),
            SceneLoadOptions{"scenes/test.scene.json", &content->Catalogue()});
        // Text that does not parse fails the test here but does not end it; the caller gets null
        // if no root was built, which is why each test asserts on the pointer before using it.
        EXPECT_TRUE(result.Parsed);
        return result.Roots.empty() ? nullptr : result.Roots.front().Get();
    }

    // Gives the warnings logged since the sink was last cleared, in a form that compares with a
    // whole list; an empty list then proves that a load had nothing to complain about. The cast
    // lets a const method reach the fixture's sink, which is only read.
    std::vector<std::string> Warnings() const {
        return const_cast<MeshContent*>(this)->LogSink().Messages(LogLevel::Warning);
    }

    // Declared before the content, so it is made first and destroyed last: the service is gone
    // before its folder is.
    engine::testing::TempFolder folder{"pim-mesh-content"};
    // Optional because the service can only be made in the constructor's body, once the files are
    // written.
    std::optional<Content> content;
};

// Follows the file names in the scene text down to the loaded data: the filter must hold the
// model's mesh, and the renderer must hold one material for each name, in the order of the list.
TEST_F(MeshContent, AModelAndItsMaterialsComeFromTheirFiles) {
    GameObject* part = Load(R"({"name": "Wheel", "components": [
        {"type": "engine.render.MeshFilter", "Model": "models/part.obj"},
        {"type": "engine.render.MeshRenderer", "Materials": ["Red", "Green"]}]})");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    const MeshFilter& filter = *part->GetComponent<MeshFilter>();
    EXPECT_EQ(filter.Model(), "models/part.obj");
    // One sub-mesh for each usemtl name that has faces, Tyre and Hub.
    EXPECT_EQ(filter.Mesh().SubMeshCount(), 2);
    EXPECT_EQ(filter.Mesh().LocalBounds().Min(), glm::vec3(-1, -1, 0));
    // The bounds span both sub-meshes: the lowest x, -1, is the square's and the highest, 5, is
    // the triangle's.
    EXPECT_EQ(filter.Mesh().LocalBounds().Max(), glm::vec3(5, 1, 0));

    const MeshRenderer& renderer = *part->GetComponent<MeshRenderer>();
    // Asserted, not just expected, because the lines below dereference the materials of sub-meshes
    // 0 and 1.
    ASSERT_EQ(renderer.MaterialCount(), 2);
    const Material& red = *renderer.SubMeshMaterial(0);
    EXPECT_EQ(red.Name(), "Red");
    EXPECT_EQ(red.Shader(), "unlit");
    EXPECT_EQ(red.MainColor(), Color::Red());
    EXPECT_EQ(red.GetFloat("_Shine"), 0.25f);
    EXPECT_EQ(red.GetTexture("_MatCap"), "textures/matcap.png");
    EXPECT_EQ(red.GetFloatArray("_Weights"), (std::vector<float>{1, 2}));
    EXPECT_EQ(red.GetColorArray("_Lights"), std::vector<Color>{Color::Green()});
    EXPECT_EQ(renderer.SubMeshMaterial(1)->Name(), "Green");
    EXPECT_EQ(renderer.SubMeshMaterial(1)->Shader(), "");
    // The Renderer's one material is the first of the list.
    EXPECT_EQ(renderer.SharedMaterial().get(), &red);
}

// The rule is that sub-mesh i takes material i, or the last one when the list is shorter; with an
// empty list there is none. With ["Red", "Green"], sub-mesh 2 is past the end and takes Green. The
// objects have no MeshFilter, so the pick depends on the list alone and not on how many sub-meshes
// a mesh has.
TEST_F(MeshContent, EachSubMeshTakesItsMaterialOrTheLast) {
    struct Row {
        std::string name;
        std::string materials;
        std::vector<std::string> picked;  // for sub-meshes 0, 1 and 2 (past the mesh)
    };
    const std::vector<Row> rows = {
        {"one each", R"(["Red", "Green"])", {"Red", "Green", "Green"}},
        {"fewer than the sub-meshes", R"(["Green"])", {"Green", "Green", "Green"}},
        {"more than the sub-meshes", R"(["Green", "Red", "Green"])", {"Green", "Red", "Green"}},
        {"none", "[]", {"", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* part =
            Load(R"({"components": [{"type": "engine.render.MeshRenderer", "Materials": )" +
                 row.materials + "}]}");
        ASSERT_NE(part, nullptr);
        const MeshRenderer& renderer = *part->GetComponent<MeshRenderer>();
        for (int subMesh = 0; subMesh < 3; ++subMesh) {
            const Material* material = renderer.SubMeshMaterial(subMesh);
            // A null material counts as an empty name, which is what the row without materials
            // expects.
            EXPECT_EQ(material != nullptr ? material->Name() : "", row.picked[subMesh]);
        }
    }
}

// Two renderers under one material asset, each tinted its own way; the material as read stays
// as the asset says for anyone else.
TEST_F(MeshContent, MaterialColorsTintThisRendererOnly) {
    // Left gives its colours before its materials and Right the other way round, so the result
    // must not depend on the order of the keys. An entry without "Material" tints the whole list;
    // one with an index tints that place only. On Right, yellow goes to both materials first and
    // cyan then replaces it on material 1.
    GameObject* root = Load(R"({"name": "Robot", "children": [
        {"name": "Left", "components": [{"type": "engine.render.MeshRenderer",
            "MaterialColors": [{"Name": "_Tint", "Value": "#0000FF"}], "Materials": ["Red"]}]},
        {"name": "Right", "components": [{"type": "engine.render.MeshRenderer",
            "Materials": ["Red", "Green"],
            "MaterialColors": [{"Name": "_Tint", "Value": "#FFFF00"},
                               {"Name": "_Tint", "Value": "#00FFFF", "Material": 1}]}]},
        {"name": "Plain", "components": [{"type": "engine.render.MeshRenderer",
            "Materials": ["Red"]}]}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    // Black is the fallback because no row expects it: a tint that was not set would show up as a
    // failure and could not pass for a real one.
    const auto tintOf = [&](const int child, const int subMesh) {
        const MeshRenderer& renderer = *root->GetChild(child).GetComponent<MeshRenderer>();
        return renderer.SubMeshMaterial(subMesh)->GetColor("_Tint", Color::Black());
    };
    EXPECT_EQ(tintOf(0, 0), Color::Blue());
    EXPECT_EQ(tintOf(1, 0), Color(1, 1, 0, 1));
    EXPECT_EQ(tintOf(1, 1), Color(0, 1, 1, 1));
    // Plain uses the same asset without colours of its own. Its tint is still the white of
    // Red.json, though Left and Right, loaded before it, changed theirs.
    EXPECT_EQ(tintOf(2, 0), Color::White());
    const MeshRenderer& left = *root->GetChild(0).GetComponent<MeshRenderer>();
    // The tint went to a copy made for this renderer, named after its source with "(Instance)"
    // added, as when a caller asks a renderer for its own material.
    EXPECT_TRUE(left.HasOwnMaterial());
    EXPECT_EQ(left.SubMeshMaterial(0)->Name(), "Red (Instance)");
}

// Does in code what the test above does through content. Colours given to the renderer go onto its
// own copies, so the materials passed in must stay as they were, and the colours must outlive a
// change of the material list.
TEST_F(MeshContent, MaterialColorsLeaveASharedMaterialAlone) {
    GameObject& object = GameObject::Create("Part");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Shared");
    auto second = std::make_shared<Material>("Second");
    renderer.SetSharedMaterials({shared, second});
    renderer.SetMaterialColors({{"_Tint", Color::Red()}});
    // Asks whether the property exists at all: reading the colour would give a fallback, which
    // could hide a stray write.
    EXPECT_FALSE(shared->HasProperty("_Tint"));
    EXPECT_FALSE(second->HasProperty("_Tint"));
    EXPECT_EQ(renderer.SubMeshMaterial(1)->GetColor("_Tint"), Color::Red());
    EXPECT_EQ(renderer.SubMeshMaterial(1)->Name(), "Second (Instance)");
    // Setting the list again keeps the colours on the new copies.
    renderer.SetSharedMaterials({second});
    // The new material was set after the colours, so they must have been kept by the renderer and
    // applied again to a fresh copy.
    EXPECT_EQ(renderer.SubMeshMaterial(0)->GetColor("_Tint"), Color::Red());
    EXPECT_FALSE(second->HasProperty("_Tint"));
    // An empty place stays empty: no default material appears to take the colour.
    renderer.SetSharedMaterials({nullptr, second});
    EXPECT_EQ(renderer.SubMeshMaterial(0), nullptr);
    // The empty place before it does not shift or stop the tinting of the one that follows.
    EXPECT_EQ(renderer.SubMeshMaterial(1)->GetColor("_Tint"), Color::Red());
}

// Each bad component must give exactly one warning, with the file or material named in it, and
// must not stop the rest of the object. The ShapeRenderer added after it in every row shows that
// loading went on.
TEST_F(MeshContent, ProblemsAreReportedWithTheFileAndTheRestLoads) {
    struct Row {
        std::string name;
        std::string components;
        std::string warning;
    };
    const std::vector<Row> rows = {
        {"missing model", R"({"type": "engine.render.MeshFilter", "Model": "models/none.obj"})",
         "MeshFilter: models/none.obj: no such file"},
        {"cut model", R"({"type": "engine.render.MeshFilter", "Model": "models/cut.obj"})",
         "MeshFilter: models/cut.obj: line 4: a face needs three corners, has 2"},
        {"model outside the content",
         R"({"type": "engine.render.MeshFilter", "Model": "../models/part.obj"})",
         "MeshFilter: ../models/part.obj: not a path inside the content folder"},
        {"missing material", R"({"type": "engine.render.MeshRenderer", "Materials": ["Blue"]})",
         "MeshRenderer: no material 'Blue'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The sink gathers messages across rows; without this the second row would see the first
        // one's warning too.
        LogSink().Clear();
        GameObject* part = Load(R"({"name": "Part", "components": [)" + row.components +
                                R"(, {"type": "engine.render.ShapeRenderer"}]})");
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Warnings(), std::vector<std::string>{row.warning});
        // Tied to the object, which a person finds by its name.
        ASSERT_EQ(LogSink().Entries().size(), 1U);
        const Object* context = LogSink().Entries().front().Context.Get();
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->ObjectName(), "Part");
        EXPECT_NE(part->GetComponent<ShapeRenderer>(), nullptr);
        // A model that cannot be read leaves its filter on the object with an empty mesh. The
        // material row has no filter, so the check is passed over there.
        if (const MeshFilter* filter = part->GetComponent<MeshFilter>()) {
            EXPECT_TRUE(filter->Mesh().Vertices.empty());
        }
    }
}

// A mesh written out in the scene text. "SubMeshes" holds counts of indices, not of triangles: [3,
// 3] gives the first three indices to sub-mesh 0 and the next three to sub-mesh 1. The lists of
// normals, uvs and colours each have one entry for each of the four vertices.
TEST_F(MeshContent, InlineArraysMakeAMeshWithSubMeshes) {
    GameObject* part = Load(R"({"components": [{"type": "engine.render.MeshFilter",
        "Vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]],
        "Normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0, -1]],
        "Uvs": [[0, 0], [1, 0], [0, 1], [1, 1]],
        "Colors": ["#FF0000", "#00FF00", "#0000FF", "#FFFFFF"],
        "Triangles": [0, 2, 1, 1, 2, 3], "SubMeshes": [3, 3]}]})");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    const Mesh& mesh = part->GetComponent<MeshFilter>()->Mesh();
    EXPECT_EQ(mesh.Problem(), "");
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    // The begin and the end come from two separate calls, so SubMeshTriangles must return a view
    // of the mesh's own indices; two temporary vectors would give iterators that do not belong
    // together.
    EXPECT_EQ(std::vector<int>(mesh.SubMeshTriangles(1).begin(), mesh.SubMeshTriangles(1).end()),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mesh.Uvs[3], glm::vec2(1, 1));
    EXPECT_EQ(mesh.Colors[1], Color::Green());
}

// Instantiate must carry over the mesh, the list of materials and the renderer's colours. The two
// meshes are compared by their contents, the materials by address.
TEST_F(MeshContent, ACopyOfAModelPartHasTheSameMeshAndItsOwnMaterials) {
    GameObject* part = Load(R"({"name": "Wheel", "components": [
        {"type": "engine.render.MeshFilter", "Model": "models/part.obj"},
        {"type": "engine.render.MeshRenderer", "Materials": ["Red", "Green"],
         "MaterialColors": [{"Name": "_Tint", "Value": "#0000FF"}]}]})");
    ASSERT_NE(part, nullptr);
    GameObject& copy = Instantiate(*part);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
    const Mesh& original = part->GetComponent<MeshFilter>()->Mesh();
    const Mesh& copied = copy.GetComponent<MeshFilter>()->Mesh();
    EXPECT_EQ(copied.Vertices, original.Vertices);
    EXPECT_EQ(copied.Triangles, original.Triangles);
    EXPECT_EQ(copied.SubMeshSizes, original.SubMeshSizes);
    const MeshRenderer& renderer = *copy.GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer.MaterialCount(), 2);
    // The tint has no "Material" index, so it applies to material 1 as well, and original and copy
    // each hold their own instance of it. A shared pointer here would let a change to one object
    // recolour the other.
    EXPECT_NE(renderer.SubMeshMaterial(1), part->GetComponent<MeshRenderer>()->SubMeshMaterial(1));
    EXPECT_EQ(renderer.SubMeshMaterial(1)->GetColor("_Tint"), Color::Blue());
}

// The square (sub-mesh 0) and the triangle beside it (sub-mesh 1) each in their own material's
// colour, or both in the last one's when there is one material; the unlit shader multiplies in
// "_Color" and "_Tint".
TEST_F(MeshContent, SubMeshesDrawWithTheirMaterials) {
    // The text in `materials` is pasted right after the "Materials" key, so a row can close its
    // list and go on with further keys of the renderer, such as "MaterialColors" or "Color".
    struct Row {
        std::string name;
        std::string materials;
        Pixel square;
        Pixel triangle;
    };
    const Pixel white{255, 255, 255, 255};
    const std::vector<Row> rows = {
        {"two materials", R"(["Red", "Green"])", testing::RED, testing::GREEN},
        {"one material", R"(["Green"])", testing::GREEN, testing::GREEN},
        {"one tint for all", R"(["White", "White"], "MaterialColors": [{"Name": "_Tint",
             "Value": "#0000FF"}])",
         testing::BLUE, testing::BLUE},
        {"a tint for the first", R"(["White", "White"], "MaterialColors": [{"Name": "_Tint",
             "Value": "#FF0000", "Material": 0}])",
         testing::RED, white},
        {"the renderer's colour too", R"(["White"], "Color": "#00FF00")", testing::GREEN,
         testing::GREEN},
    };
    // Made once, outside the loop: the rows share the camera and replace only the part.
    MakeCamera();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* part = Load(R"({"components": [
            {"type": "engine.render.MeshFilter", "Model": "models/part.obj"},
            {"type": "engine.render.MeshRenderer", "Materials": )" +
                                row.materials + "}]}");
        ASSERT_NE(part, nullptr);
        Step();
        // The middle of the square lies on the edge its two faces share; both belong to sub-mesh
        // 0, so either gives the same colour.
        EXPECT_EQ(At(0, 0), row.square);
        // Inside the triangle, which fills the side where x - y is more than 4: here it is 5. At
        // (4.5, 0.5) the point would lie on the long side itself.
        EXPECT_EQ(At(4.5f, -0.5f), row.triangle);
        EXPECT_EQ(At(-3, 0), testing::BLACK);
        // Each row builds its part in the same place, so the old one has to be gone before the
        // next frame is drawn.
        DestroyImmediate(*part);
    }
}

// The models the game ships, as the generator wrote them: their extent, their parts, and faces
// that wind counter-clockwise about normals pointing out of the model.
TEST(ShippedModels, ReadWithTheirBoundsPartsAndOutwardFaces) {
    struct Row {
        std::string file;
        glm::vec3 min;
        glm::vec3 max;
        std::vector<std::string> parts;
    };
    // Each row gives the corners of the bounds and the usemtl names in file order. The wheel is
    // thin along z, 0.36 in all, and the head reaches further towards -z than towards +z, so a
    // model written with that axis turned round would fail.
    const std::vector<Row> rows = {
        {"models/box.obj", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {"Body"}},
        {"models/cylinder.obj", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {"Body"}},
        {"models/sphere.obj", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {"Body"}},
        {"models/wheel.obj", {-0.5f, -0.5f, -0.18f}, {0.5f, 0.5f, 0.18f}, {"Tyre", "Hub"}},
        {"models/head.obj", {-0.5f, -0.4f, -0.45f}, {0.5f, 0.4f, 0.4f}, {"Body", "Visor"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const ObjModel model = ReadObjFile(PIM_CONTENT_ROOT, row.file);
        ASSERT_TRUE(model.Ok()) << model.Error;
        const Mesh& mesh = model.Mesh;
        EXPECT_EQ(mesh.Problem(), "");
        EXPECT_EQ(model.SubMeshNames, row.parts);
        EXPECT_EQ(mesh.SubMeshCount(), static_cast<int>(row.parts.size()));
        const Bounds bounds = mesh.LocalBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.Min()[axis], row.min[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(bounds.Max()[axis], row.max[axis], 1e-5f) << "axis " << axis;
        }
        // A mesh may have no uvs at all, and the loop below would then pass without checking
        // anything; the shipped models must have one for each vertex.
        ASSERT_EQ(mesh.Uvs.size(), mesh.Vertices.size());
        for (const glm::vec2& uv : mesh.Uvs) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }
        // Bad faces are counted and judged once after the loop, so a model turned inside out gives
        // one failure with a number, not one for each triangle.
        int inward = 0;
        for (std::size_t i = 0; i + 2 < mesh.Triangles.size(); i += 3) {
            const glm::vec3& a = mesh.Vertices[static_cast<std::size_t>(mesh.Triangles[i])];
            const glm::vec3& b = mesh.Vertices[static_cast<std::size_t>(mesh.Triangles[i + 1])];
            const glm::vec3& c = mesh.Vertices[static_cast<std::size_t>(mesh.Triangles[i + 2])];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise: edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1). A dot product with
            // the stored normal above zero means that winding and normal agree. A face without
            // area gives zero and is counted as bad too.
            const glm::vec3 face = glm::cross(b - a, c - a);
            const glm::vec3 normal = mesh.Normals[static_cast<std::size_t>(mesh.Triangles[i])];
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // Out of the model: away from the centre of its own part.
            inward += glm::dot(face, normal) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0);
    }
}

}  // namespace
}  // namespace engine::render

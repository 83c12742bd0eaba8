/*
 * Checks what the OBJ reader makes of text in memory and of files under a content folder.
 * ReadObjText turns text into a model: a mesh, the names of its sub-meshes and an error, where an
 * empty error means success and a failed read leaves the mesh empty. ReadObjFile first judges the
 * path and the file, then gives the same result for its text, with the path put before any error.
 * Most tests are tables whose rows hold an input and the exact result, so a change to the wording
 * of an error must be made here too.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"
#include "engine/render/ObjReader.h"

namespace engine::render {
namespace {

// A unit square in two faces of one quad, a corner shared by both sub-meshes.
constexpr const char* TWO_PART_SQUARE = R"(# two parts
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
usemtl Body
f 1/1/1 2/2/1 3/3/1
usemtl Trim
f 1/1/1 3/3/1 4/4/1
)";

// Each row is a whole small file and the mesh it must become. Indices count from one in the text
// and from zero in the mesh, so "f 1 2 3" turns into {0, 1, 2}.
TEST(ObjText, GoodModelsGiveTheirVerticesTrianglesAndSubMeshes) {
    struct Row {
        std::string name;
        std::string text;
        std::size_t vertices;
        std::vector<int> triangles;
        // In indices, three to a triangle. Empty when all faces fall into one sub-mesh, though
        // that one still has its entry in the names.
        std::vector<int> subMeshSizes;
        std::vector<std::string> subMeshNames;
        bool hasUvs;
    };
    // Vertices are numbered as new combinations of position, uv and normal turn up. In the uv row
    // "1/2" becomes vertex 3, while "3/1" and "2/1" find 2 and 1 again. Triangles are grouped by
    // sub-mesh, not kept in file order: where A comes back after B, its second face (1, 2, 0)
    // moves in front of B's (2, 1, 0), and the sizes are 6 and 3.
    const std::vector<Row> rows = {
        {"a corner used twice is one vertex",
         TWO_PART_SQUARE,
         4,
         {0, 1, 2, 0, 2, 3},
         {3, 3},
         {"Body", "Trim"},
         true},
        {"a quad is a fan from its first corner",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n",
         4,
         {0, 1, 2, 0, 2, 3},
         {},
         {""},
         false},
        {"negative indices count back from the last",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n",
         3,
         {0, 1, 2},
         {},
         {""},
         false},
        {"the same position with another uv is another vertex",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nf 1/1 2/1 3/1\nf 1/2 3/1 2/1\n",
         4,
         {0, 1, 2, 3, 2, 1},
         {},
         {""},
         true},
        {"a name used again goes back to its sub-mesh",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\nf 1 2 3\nusemtl B\nf 3 2 1\nusemtl A\nf 2 3 1\n",
         3,
         {0, 1, 2, 1, 2, 0, 2, 1, 0},
         {6, 3},
         {"A", "B"},
         false},
        {"faces before any usemtl come first",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl A\nf 3 2 1\n",
         3,
         {0, 1, 2, 2, 1, 0},
         {3, 3},
         {"", "A"},
         false},
        {"a name without faces is no sub-mesh",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Empty\nusemtl A\nf 1 2 3\n",
         3,
         {0, 1, 2},
         {},
         {"A"},
         false},
        {"Windows and old Mac line ends",
         "v 0 0 0\r\nv 1 0 0\rv 0 1 0\r\nf 1 2 3\r\n",
         3,
         {0, 1, 2},
         {},
         {""},
         false},
        {"mtllib, groups, lines and comments are passed over",
         "mtllib ../../etc/passwd\no Part\ng a b\nv 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\n# f 9 9 9\n"
         "s off\nf 1 2 3\n",
         3,
         {0, 1, 2},
         {},
         {""},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ObjModel model = ReadObjText(row.text);
        ASSERT_TRUE(model.Ok()) << model.Error;
        EXPECT_EQ(model.Mesh.Vertices.size(), row.vertices);
        EXPECT_EQ(model.Mesh.Triangles, row.triangles);
        EXPECT_EQ(model.Mesh.SubMeshSizes, row.subMeshSizes);
        EXPECT_EQ(model.SubMeshNames, row.subMeshNames);
        // Normals are there for each vertex even when the text has none, while uvs are either
        // complete or left out.
        EXPECT_EQ(model.Mesh.Normals.size(), row.vertices);
        EXPECT_EQ(model.Mesh.Uvs.size(), row.hasUvs ? row.vertices : 0U);
        EXPECT_EQ(model.Mesh.Problem(), "");
    }
}

// The square's faces wind counter-clockwise seen from +z, yet its file gives normals towards -z.
// Reading -z back therefore proves that the file's normals were used and not made from the faces.
TEST(ObjText, NormalsAreTheFilesOrMadeFromTheFaces) {
    const ObjModel given = ReadObjText(TWO_PART_SQUARE);
    ASSERT_TRUE(given.Ok());
    for (const glm::vec3& normal : given.Mesh.Normals) {
        EXPECT_EQ(normal, glm::vec3(0, 0, -1));
    }
    // Counter-clockwise seen from +z: the made normals point to +z, whatever the uvs say.
    const ObjModel made = ReadObjText("v 0 0 0\nv 2 0 0\nv 0 2 0\nvt 0 0\nf 1/1 2/1 3/1\n");
    ASSERT_TRUE(made.Ok()) << made.Error;
    for (const glm::vec3& normal : made.Mesh.Normals) {
        // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), which has length 1
        // only after it is normalized.
        EXPECT_NEAR(normal.z, 1.0f, 1e-6f);
    }
    // One corner without a normal: the file's normals are not used for the others either.
    const ObjModel mixed = ReadObjText("v 0 0 0\nv 2 0 0\nv 0 2 0\nvn 1 0 0\nf 1//1 2//1 3\n");
    ASSERT_TRUE(mixed.Ok()) << mixed.Error;
    // The file's normal for this corner is (1, 0, 0), with z 0, so a z of 1 can only come from the
    // face.
    EXPECT_NEAR(mixed.Mesh.Normals[0].z, 1.0f, 1e-6f);
}

// Reading stops at the first fault and names its line, counted from one. Only the lack of any face
// has no line to point to.
TEST(ObjText, BadTextIsRefusedWithItsLine) {
    struct Row {
        std::string name;
        std::string text;
        std::string error;
    };
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::vector<Row> rows = {
        {"empty", "", "no faces"},
        {"vertices only", triangle, "no faces"},
        {"cut in a face", triangle + "f 1 2", "line 4: a face needs three corners, has 2"},
        {"cut in a vertex", "v 0 0 0\nv 1 0", "line 2: 'v' needs 3 numbers, has 2"},
        {"cut in a number", "v 0 0 0\nv 1 0 1e\n", "line 2: '1e' is not a finite number"},
        {"NaN", "v 0 nan 0\n", "line 1: 'nan' is not a finite number"},
        {"infinite", "v 0 0 -inf\n", "line 1: '-inf' is not a finite number"},
        {"overflowing", "vn 0 0 1e999\n", "line 1: '1e999' is not a finite number"},
        {"a word", "vt zero\n", "line 1: 'zero' is not a finite number"},
        {"a comma", "v 0,5 0 0\n", "line 1: '0,5' is not a finite number"},
        {"index past the end", triangle + "f 1 2 4\n",
         "line 4: corner 3 refers to an element that is not there"},
        {"index zero", triangle + "f 0 1 2\n",
         "line 4: corner 1 refers to an element that is not there"},
        {"huge index", triangle + "f 1 2 4294967298\n",
         "line 4: '4294967298' is not a corner (v, v/t, v//n or v/t/n)"},
        {"relative index before the first", triangle + "f -4 1 2\n",
         "line 4: corner 1 refers to an element that is not there"},
        {"uv that is not there", triangle + "f 1/1 2/1 3/1\n",
         "line 4: corner 1 refers to an element that is not there"},
        {"index to a vertex given later", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n",
         "line 3: corner 3 refers to an element that is not there"},
        {"four parts to a corner", triangle + "f 1/1/1/1 2 3\n",
         "line 4: '1/1/1/1' is not a corner (v, v/t, v//n or v/t/n)"},
        {"an index that is a word", triangle + "f 1 2 three\n",
         "line 4: 'three' is not a corner (v, v/t, v//n or v/t/n)"},
        {"the line of a later bad face", triangle + "f 1 2 3\n\n# fine so far\nf 1 2 3 9\n",
         "line 7: corner 4 refers to an element that is not there"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ObjModel model = ReadObjText(row.text);
        EXPECT_EQ(model.Error, row.error);
        // A failed read must not hand over the vertices it had gathered before the fault.
        EXPECT_TRUE(model.Mesh.Vertices.empty());
        EXPECT_TRUE(model.Mesh.Triangles.empty());
    }
}

// If the NUL were taken for a space, 99 would be read as a fourth corner that is not there and the
// text refused. It is appended as a single char because a string literal holding it would be cut
// short at that point when turned into a string.
TEST(ObjText, ANulEndsItsLine) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3";
    text += '\0';
    text += " 99\n";
    const ObjModel model = ReadObjText(text);
    ASSERT_TRUE(model.Ok()) << model.Error;
    EXPECT_EQ(model.Mesh.Triangles, (std::vector<int>{0, 1, 2}));
}

// Two separate folders: `root` plays the content folder, and `outside` holds a good model that
// must not be reachable from it.
class ObjFiles : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    engine::testing::TempFolder outside{"pim-obj-outside"};
    engine::testing::TempFolder root{"pim-obj"};
};

// Every path is tried against a root that holds one good model. The model outside is just as good,
// so only the check on the path can refuse it.
TEST_F(ObjFiles, FilesAreReadOnlyFromInsideTheContentFolder) {
    // Comes first because it also creates "models", which the link, the folder and the huge file
    // below are put into.
    Write("models/part.obj", TWO_PART_SQUARE);
    std::ofstream(outside.Path() / "secret.obj") << TWO_PART_SQUARE;
    // The path through this link has no ".." and looks as if it stayed inside; it leaves the
    // folder only once the link is followed.
    std::filesystem::create_symlink(outside.Path(), root.Path() / "models" / "link");
    std::filesystem::create_directories(root.Path() / "models" / "folder.obj");
    // One byte too many, refused before reading.
    std::ofstream(root.Path() / "models" / "huge.obj", std::ios::binary)
        << std::string(MAX_OBJ_BYTES + 1, '#');
    struct Row {
        std::string path;
        std::string error;
    };
    // A ".." is no fault in itself: "models/../models/part.obj" stays inside all the way and is
    // read. The errors also tell apart a path that is refused, a file that is missing, a folder
    // with a model's name and a file over the limit.
    const std::vector<Row> rows = {
        {"models/part.obj", ""},
        {"models/../models/part.obj", ""},
        // Out and back in again is out.
        {"../" + root.Path().filename().string() + "/models/part.obj",
         "../" + root.Path().filename().string() +
             "/models/part.obj: not a path inside the content folder"},
        {"models/missing.obj", "models/missing.obj: no such file"},
        {"models/folder.obj", "models/folder.obj: not a file"},
        {"models/huge.obj", "models/huge.obj: larger than 16777216 bytes"},
        {"", ": not a path inside the content folder"},
        {(outside.Path() / "secret.obj").string(),
         (outside.Path() / "secret.obj").string() + ": not a path inside the content folder"},
        {"../" + outside.Path().filename().string() + "/secret.obj",
         "../" + outside.Path().filename().string() +
             "/secret.obj: not a path inside the content folder"},
        {"models/link/secret.obj", "models/link/secret.obj: not a path inside the content folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const ObjModel model = ReadObjFile(root.Path(), row.path);
        EXPECT_EQ(model.Error, row.error);
        // The good model's square has four vertices; a refused path must give none.
        EXPECT_EQ(model.Mesh.Vertices.size(), row.error.empty() ? 4U : 0U);
    }
}

// The reader of text knows no file name, so ReadObjFile has to add the path in front of the
// message and keep the line number. The text has no final line end, and its last line is still
// read.
TEST_F(ObjFiles, AnErrorInTheTextNamesTheFile) {
    Write("models/cut.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2");
    EXPECT_EQ(ReadObjFile(root.Path(), "models/cut.obj").Error,
              "models/cut.obj: line 4: a face needs three corners, has 2");
}

}  // namespace
}  // namespace engine::render

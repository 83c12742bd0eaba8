/*
 * Turns OBJ text into a mesh in two passes over the same text. The first strictly checks numbers
 * and corners and notes the line of each face; the second lets tinyobj pass elements through
 * callbacks to a builder, which resolves indices, merges equal corners and gathers triangles per
 * material name. Faces are matched to their lines by count alone, so both passes must meet the
 * same faces in the same order. Reading from disk adds path, kind and size checks before that
 * route, and failures travel back as text in Error.
 */
#include "engine/render/ObjReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <tiny_obj_loader.h>
#include <tuple>
#include <unordered_map>

namespace engine::render {

namespace {

bool IsObjSpace(const char c) {
    return c == ' ' || c == '\t';
}

// The views point into the caller's text and last only as long as it does. Runs of separators
// yield no empty tokens.
std::vector<std::string_view> ObjTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (IsObjSpace(line[at]) || line[at] == '\r')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && !IsObjSpace(line[at]) && line[at] != '\r') {
            ++at;
        }
        if (at > start) {
            tokens.push_back(line.substr(start, at - start));
        }
    }
    return tokens;
}

// The library reads numbers leniently (a word reads as 0, "nan" as 0, a huge index wraps), so the
// text is checked first, with the line numbers the library does not report.
class ObjTextCheck {
public:
    // Empty when the text may be handed to the library; `faceLines` gets the line of each face.
    std::string Run(std::string_view text, std::vector<int>& faceLines) {
        int lineNumber = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            // Lines end as the library ends them: at "\n", "\r\n" or a lone "\r".
            std::size_t end = at;
            while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
                ++end;
            }
            std::string_view line = text.substr(at, end - at);
            at = end;
            if (at < text.size()) {
                // A "\r\n" pair is stepped over as one ending: counted as two, it would push every
                // later line number, in errors and in faceLines, one too high.
                at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            }
            ++lineNumber;
            // The library reads a line as a C string: nothing after a NUL counts.
            line = line.substr(0, line.find('\0'));
            std::string problem = CheckLine(line, lineNumber, faceLines);
            if (!problem.empty()) {
                return "line " + std::to_string(lineNumber) + ": " + problem;
            }
        }
        return {};
    }

private:
    // Judges only v, vn, vt and f lines; comments, groups and other keywords pass unexamined. A
    // face's line is recorded once all its corners have passed, giving one entry per f line in
    // text order.
    static std::string CheckLine(std::string_view line, const int lineNumber,
                                 std::vector<int>& faceLines) {
        const std::vector<std::string_view> tokens = ObjTokens(line);
        if (tokens.empty()) {
            return {};
        }
        const std::string_view keyword = tokens.front();
        const std::size_t given = tokens.size() - 1;
        if (keyword == "v" || keyword == "vn" || keyword == "vt") {
            const std::size_t needed = keyword == "vt" ? 1 : 3;
            if (given < needed) {
                return "'" + std::string(keyword) + "' needs " + std::to_string(needed) +
                       " numbers, has " + std::to_string(given);
            }
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                if (!FiniteNumber(tokens[i])) {
                    return "'" + std::string(tokens[i]) + "' is not a finite number";
                }
            }
        } else if (keyword == "f") {
            if (given < 3) {
                return "a face needs three corners, has " + std::to_string(given);
            }
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                if (std::string problem = CheckCorner(tokens[i]); !problem.empty()) {
                    return problem;
                }
            }
            faceLines.push_back(lineNumber);
        }
        return {};
    }

    // from_chars knows no leading plus, so one is dropped first. The whole token must be used up:
    // "1.5x" stops at the x and fails, "1e99" is out of a float's range, and "nan" or "inf" parse
    // but fall to isfinite.
    static bool FiniteNumber(std::string_view token) {
        if (!token.empty() && token.front() == '+') {
            token.remove_prefix(1);
        }
        float value = 0.0f;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        return error == std::errc() && end == token.data() + token.size() && std::isfinite(value);
    }

    // A corner is "v", "v/t", "v//n" or "v/t/n", each a whole number that fits an int.
    static std::string CheckCorner(std::string_view corner) {
        int part = 0;
        std::size_t at = 0;
        while (true) {
            const std::size_t slash = corner.find('/', at);
            std::string_view index =
                corner.substr(at, slash == std::string_view::npos ? slash : slash - at);
            // Only the uv may be left out, and only when a normal follows: "3//7" passes, while
            // "3/" ends in an empty part with no slash after it and "3/4/" has an empty third
            // part.
            const bool mayBeEmpty = part == 1 && slash != std::string_view::npos;
            if (index.empty() ? !mayBeEmpty : !WholeNumber(index)) {
                return "'" + std::string(corner) + "' is not a corner (v, v/t, v//n or v/t/n)";
            }
            if (slash == std::string_view::npos) {
                return {};
            }
            at = slash + 1;
            if (++part > 2) {
                return "'" + std::string(corner) + "' is not a corner (v, v/t, v//n or v/t/n)";
            }
        }
    }

    // Refuses what does not fit an int, such as "3000000000", and partial matches such as "2.0".
    // Zero and negative numbers pass, since only the builder knows how many elements a corner can
    // refer to.
    static bool WholeNumber(std::string_view token) {
        if (!token.empty() && token.front() == '+') {
            token.remove_prefix(1);
        }
        int value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        return error == std::errc() && end == token.data() + token.size();
    }
};

// Zero-based places in the builder's lists, with -1 for a uv or normal the corner does not have.
// Corners are one vertex only if all three agree, so a position with two normals becomes two
// vertices.
struct ObjCorner {
    int Position;
    int Uv;
    int Normal;
    bool operator==(const ObjCorner&) const = default;
};

struct ObjCornerHash {
    std::size_t operator()(const ObjCorner& c) const {
        std::size_t hash = std::hash<int>()(c.Position);
        hash = hash * 1000003U ^ std::hash<int>()(c.Uv);
        return hash * 1000003U ^ std::hash<int>()(c.Normal);
    }
};

// Collects what the library's callbacks hand over, checking every index as it comes.
class ObjBuilder {
public:
    // Run 0 has no entry in runByName, so no usemtl can lead back to it. runs and names grow
    // together, which keeps names[i] the name of runs[i].
    explicit ObjBuilder(std::vector<int> faceLines) : faceLines(std::move(faceLines)) {
        runs.emplace_back();  // faces before any usemtl
        names.emplace_back();
    }

    void Position(const float x, const float y, const float z) { positions.emplace_back(x, y, z); }
    void Normal(const float x, const float y, const float z) { normals.emplace_back(x, y, z); }
    void Uv(const float u, const float v) { uvs.emplace_back(u, v); }

    // A name seen before resumes its run: for "a", "b", "a" the runs are 1, 2 and 1 again, so both
    // "a" stretches end up in one sub-mesh.
    void UseMaterial(const std::string& name) {
        const auto found = runByName.find(name);
        if (found != runByName.end()) {
            current = found->second;
            return;
        }
        current = runs.size();
        runByName.emplace(name, current);
        runs.emplace_back();
        names.push_back(name);
    }

    // Call n takes the nth recorded line. Indices are resolved against the lists as they stand
    // now, so a face can refer only to elements above it in the text. Only the first error is
    // kept; after it faces add nothing, as Finish refuses the whole model.
    void Face(const tinyobj::index_t* indices, const int count) {
        const int line = faces < faceLines.size() ? faceLines[faces] : 0;
        ++faces;
        if (!error.empty()) {
            return;
        }
        corners.clear();
        for (int i = 0; i < count; ++i) {
            ObjCorner corner{};
            if (!Resolve(indices[i].vertex_index, positions.size(), false, corner.Position) ||
                !Resolve(indices[i].texcoord_index, uvs.size(), true, corner.Uv) ||
                !Resolve(indices[i].normal_index, normals.size(), true, corner.Normal)) {
                error = "line " + std::to_string(line) + ": corner " + std::to_string(i + 1) +
                        " refers to an element that is not there";
                return;
            }
            corners.push_back(VertexOf(corner));
        }
        std::vector<int>& run = runs[current];
        // Fan from corner 0: corners 0 1 2 3 give triangles 0 1 2 and 0 2 3, so n corners make n -
        // 2 triangles that keep the polygon's winding.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            run.insert(run.end(), {corners[0], corners[i], corners[i + 1]});
        }
    }

    // Joins the runs into one index list and turns the distinct corners into vertex arrays, so it
    // has to come after the last callback. An earlier error returns before the mesh is touched.
    ObjModel Finish() {
        ObjModel model;
        if (!error.empty()) {
            model.Error = error;
            return model;
        }
        Mesh& mesh = model.Mesh;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].empty()) {
                continue;
            }
            mesh.Triangles.insert(mesh.Triangles.end(), runs[i].begin(), runs[i].end());
            // Counts indices, not triangles: a run of one quad adds 6.
            mesh.SubMeshSizes.push_back(static_cast<int>(runs[i].size()));
            model.SubMeshNames.push_back(names[i]);
        }
        if (mesh.Triangles.empty()) {
            model.Error = "no faces";
            return model;
        }
        bool everyNormal = true;
        bool anyUv = false;
        for (const ObjCorner& corner : vertices) {
            mesh.Vertices.push_back(positions[static_cast<std::size_t>(corner.Position)]);
            everyNormal = everyNormal && corner.Normal >= 0;
            anyUv = anyUv || corner.Uv >= 0;
        }
        // One corner without a normal gives up the file's normals altogether, which also means the
        // lookup below never meets a -1.
        if (everyNormal) {
            for (const ObjCorner& corner : vertices) {
                mesh.Normals.push_back(normals[static_cast<std::size_t>(corner.Normal)]);
            }
        } else {
            mesh.RecalculateNormals();
        }
        if (anyUv) {
            for (const ObjCorner& corner : vertices) {
                mesh.Uvs.push_back(corner.Uv >= 0 ? uvs[static_cast<std::size_t>(corner.Uv)]
                                                  : glm::vec2(0.0f));
            }
        }
        // With a single run the sizes go but SubMeshNames keeps its one name, so the two lists
        // differ in length in that case alone.
        if (mesh.SubMeshSizes.size() == 1) {
            mesh.SubMeshSizes.clear();
        }
        return model;
    }

private:
    // OBJ counts from 1, and from the end for negative indices; 0 is "none" where that is allowed.
    static bool Resolve(const int index, const std::size_t size, const bool optional, int& out) {
        if (index == 0) {
            out = -1;
            return optional;
        }
        // With 8 elements, 1 gives 0, 8 gives 7 and 9 is refused; -1 gives 7, -8 gives 0 and -9
        // gives -1, also refused. long long keeps the sum signed.
        const long long resolved =
            index > 0 ? static_cast<long long>(index) - 1 : static_cast<long long>(size) + index;
        if (resolved < 0 || resolved >= static_cast<long long>(size)) {
            return false;
        }
        out = static_cast<int>(resolved);
        return true;
    }

    // try_emplace offers the next free number and keeps the old one if the corner is known, so
    // numbers follow first use and match the corner's place in vertices.
    int VertexOf(const ObjCorner& corner) {
        const auto [found, added] =
            vertexByCorner.try_emplace(corner, static_cast<int>(vertices.size()));
        if (added) {
            vertices.push_back(corner);
        }
        return found->second;
    }

    std::vector<int> faceLines;
    std::size_t faces = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<ObjCorner> vertices;
    std::unordered_map<ObjCorner, int, ObjCornerHash> vertexByCorner;
    std::vector<std::vector<int>> runs;
    std::vector<std::string> names;
    std::map<std::string, std::size_t> runByName;
    // An index and not a pointer, because runs moves its elements when it grows.
    std::size_t current = 0;
    std::vector<int> corners;
    std::string error;
};

// data is the address of ReadObjText's builder, handed to the library as user data, so the cast
// holds only inside its callbacks.
ObjBuilder& BuilderOf(void* data) {
    return *static_cast<ObjBuilder*>(data);
}

// Lexically inside the root, and inside it after links are followed as far as they exist.
bool InsideContentRoot(const std::filesystem::path& root, const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return false;
    }
    // Normalising first lets "a/../b" through, as it stays inside, while "a/../../b" becomes
    // "../b" and is refused.
    for (const std::filesystem::path& part : relative.lexically_normal()) {
        if (part == "..") {
            return false;
        }
    }
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    if (error) {
        return false;
    }
    const std::filesystem::path full = std::filesystem::weakly_canonical(root / relative, error);
    if (error) {
        return false;
    }
    // Compared by path parts, not characters, so "/data/content2" does not count as inside
    // "/data/content".
    const auto [rootEnd, fullAt] =
        std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return rootEnd == base.end();
}

}  // namespace

ObjModel ReadObjText(std::string text) {
    std::vector<int> faceLines;
    if (std::string problem = ObjTextCheck().Run(text, faceLines); !problem.empty()) {
        ObjModel refused;
        refused.Error = std::move(problem);
        return refused;
    }
    ObjBuilder builder(std::move(faceLines));
    tinyobj::callback_t callbacks;
    // callback_t holds plain function pointers, so the lambdas capture nothing and reach the
    // builder through data.
    callbacks.vertex_cb = [](void* data, const tinyobj::real_t x, const tinyobj::real_t y,
                             const tinyobj::real_t z,
                             tinyobj::real_t) { BuilderOf(data).Position(x, y, z); };
    callbacks.normal_cb = [](void* data, const tinyobj::real_t x, const tinyobj::real_t y,
                             const tinyobj::real_t z) { BuilderOf(data).Normal(x, y, z); };
    callbacks.texcoord_cb = [](void* data, const tinyobj::real_t u, const tinyobj::real_t v,
                               tinyobj::real_t) { BuilderOf(data).Uv(u, v); };
    callbacks.index_cb = [](void* data, tinyobj::index_t* indices, const int count) {
        BuilderOf(data).Face(indices, count);
    };
    callbacks.usemtl_cb = [](void* data, const char* name, int) {
        BuilderOf(data).UseMaterial(name);
    };
    std::istringstream in(std::move(text));
    std::string warnings;
    std::string errors;
    // No material reader: a `mtllib` line opens nothing.
    tinyobj::LoadObjWithCallback(in, callbacks, &builder, nullptr, &warnings, &errors);
    ObjModel model = builder.Finish();
    // The library's own complaint counts only if the builder had none; the model is replaced so
    // that no mesh comes with an error.
    if (model.Ok() && !errors.empty()) {
        model = ObjModel{};
        model.Error = errors;
    }
    return model;
}

// Tests go from path to kind to size, so the file is not opened before all have passed. An empty
// file gets through them and is refused as having no faces.
ObjModel ReadObjFile(const std::filesystem::path& root, const std::string_view relative) {
    const std::string name(relative);
    const auto refuse = [&name](const std::string& why) {
        ObjModel refused;
        refused.Error = name + ": " + why;
        return refused;
    };
    if (!InsideContentRoot(root, std::filesystem::path(name))) {
        return refuse("not a path inside the content folder");
    }
    const std::filesystem::path path = root / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return refuse(std::filesystem::exists(path, error) ? "not a file" : "no such file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // file_size returns the largest value on failure, so error has to be asked first for the right
    // message.
    if (error || size > MAX_OBJ_BYTES) {
        return refuse(error ? "cannot be read"
                            : "larger than " + std::to_string(MAX_OBJ_BYTES) + " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank since its size was taken fails here, as read wants every byte.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return refuse("cannot be read");
    }
    // A file that grew since its size was taken is read only up to that size.
    ObjModel model = ReadObjText(std::move(text));
    if (!model.Ok()) {
        model.Error = name + ": " + model.Error;
    }
    return model;
}

}  // namespace engine::render

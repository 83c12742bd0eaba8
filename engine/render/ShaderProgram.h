#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::render {

class Material;

// A GL program linked from two GLSL ES 3.00 files, "<folder>/<name>.vert" and
// "<folder>/<name>.frag", compiled once when loaded. Every program reads the same vertex
// attributes (a_Position at 0, a_Uv at 1, a_Color at 2, a_Normal at 3) and may use the
// uniforms the renderer sets (u_ViewProjection, u_Model, u_View, u_MainTexture); the rest of its
// uniforms come from a material by name.
class ShaderProgram {
public:
    // The linked program, or null with an error logged that names the file and line of each
    // compile error ("shaders/sprite.frag:12:5: error: ...") or the link's complaint.
    static std::unique_ptr<ShaderProgram> Load(const std::filesystem::path& folder,
                                               std::string_view name);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned Id() const { return id; }
    // The location of a uniform, -1 when the program has none of that name.
    int Uniform(std::string_view uniform) const;

    // Binds each property of `material` whose name is a uniform of this program, the program
    // being in use: colours as vec4, floats, float and colour arrays, and textures on units from
    // `firstUnit` up, each texture name given by `texture` (0 for one that cannot be had).
    void BindMaterial(const Material& material,
                      const std::function<unsigned(const std::string& path)>& texture,
                      int firstUnit) const;

private:
    explicit ShaderProgram(unsigned id) : id(id) {}

    unsigned id;
    mutable std::map<std::string, int, std::less<>> uniforms;
};

// A GL compile log with each message's "<source>:<line>(<column>)" (or "<source>:<line>")
// replaced by "<file>:<line>:<column>", so the log points into the shader file; lines of
// another form are kept as they are.
std::string NameCompileLog(std::string_view log, std::string_view file);

}  // namespace engine::render

/*
 * Reads a pair of shader files, compiles and links them into a GL program, and feeds that program
 * from a material. Load runs Compile for both stages; Compile takes its text from ReadSource and,
 * when GL refuses it, passes the log through NameCompileLog and NameLine. BindMaterial finds each
 * property's location through Uniform, which fills a map even on a const program. The GL context
 * must be current for loading, binding and destruction alike.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <cctype>
#include <epoxy/gl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine::render {

namespace {

// Shader files are a few kilobytes; anything far larger is not a shader.
constexpr std::streamoff MAX_SHADER_BYTES = 1 << 20;

// Reads digits from `text` at `at`; false when there are none.
bool ReadNumber(const std::string_view text, std::size_t& at, std::string& number) {
    // When there are no digits, `at` stays where it was and `number` ends up empty; otherwise `at`
    // stops just past the last digit.
    const std::size_t start = at;
    // The cast is needed because isdigit is undefined for negative values, which a char outside
    // ASCII can be.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    number = std::string(text.substr(start, at - start));
    return !number.empty();
}

// One log line as "<file>:<line>:<column>: rest", or the line unchanged.
std::string NameLine(std::string_view line, const std::string_view file) {
    std::string prefix;
    // Two message forms are understood. With file "a.frag", "0:12(5): error: x" becomes
    // "a.frag:12:5: error: x", and "ERROR: 0:12: x" becomes "a.frag:12: error: x".
    if (line.starts_with("ERROR: ") || line.starts_with("WARNING: ")) {
        const std::size_t space = line.find(' ');
        // In "ERROR: " the space is at index 6, so five characters are kept and the colon at index
        // 5 is dropped.
        prefix = std::string(line.substr(0, space - 1));  // without the colon
        line.remove_prefix(space + 1);
    }
    std::size_t at = 0;
    std::string source;
    std::string lineNumber;
    std::string column;
    // The source number only serves to recognise the form and is then dropped, as the file name
    // takes its place. A line that fails here gets its prefix back with its letter case unchanged.
    if (!ReadNumber(line, at, source) || at >= line.size() || line[at] != ':') {
        return std::string(prefix.empty() ? "" : prefix + ": ") + std::string(line);
    }
    ++at;
    if (!ReadNumber(line, at, lineNumber)) {
        return std::string(prefix.empty() ? "" : prefix + ": ") + std::string(line);
    }
    if (at < line.size() && line[at] == '(') {
        ++at;
        if (ReadNumber(line, at, column) && at < line.size() && line[at] == ')') {
            ++at;
        }
    }
    std::string rest(line.substr(at));
    // The separator after the position goes, because ": " is added again below; without this the
    // result would hold it twice.
    if (rest.starts_with(":")) {
        rest.erase(0, 1);
    }
    while (rest.starts_with(" ")) {
        rest.erase(0, 1);
    }
    std::string named = std::string(file) + ":" + lineNumber;
    if (!column.empty()) {
        named += ":" + column;
    }
    named += ": ";
    if (!prefix.empty()) {
        // Lower case makes "ERROR" read like the "error" that the other message form carries in
        // its own text.
        for (char& letter : prefix) {
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
        named += prefix + ": ";
    }
    return named + rest;
}

// Gives nothing when the file cannot be opened, is not a regular file or is larger than
// MAX_SHADER_BYTES. An empty file is not a failure here: it gives an empty text and is left to the
// compiler.
std::optional<std::string> ReadSource(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream's state alone is not enough, since on some platforms a directory opens without an
    // error.
    if (!in || !std::filesystem::is_regular_file(path)) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    if (in.tellg() > MAX_SHADER_BYTES) {
        return std::nullopt;
    }
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The compiled shader, or 0 with the errors logged against `shown` (the file as the log names
// it).
unsigned Compile(const GLenum kind, const std::filesystem::path& path, const std::string& shown) {
    const std::optional<std::string> source = ReadSource(path);
    if (!source) {
        Log::Error("[Render] cannot read shader " + path.string());
        return 0;
    }
    const unsigned shader = glCreateShader(kind);
    const char* text = source->c_str();
    // With an explicit length GL does not look for a terminating null, so the whole file is passed
    // even if it holds one.
    const auto length = static_cast<GLint>(source->size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // GL's length counts the terminating null. At least one byte is kept so that a length of 0
    // still leaves a terminated buffer, and the resize below then cuts the text at its first null.
    std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    log.resize(std::char_traits<char>::length(log.c_str()));
    glDeleteShader(shader);
    Log::Error("[Render] shader " + shown + " does not compile:\n" + NameCompileLog(log, shown));
    return 0;
}

}  // namespace

// Works line by line, since each line carries its own position. Empty lines are dropped and the
// result has no newline at its end: "a\n\nb\n" gives "a\nb".
std::string NameCompileLog(const std::string_view log, const std::string_view file) {
    std::string named;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string_view::npos) {
            end = log.size();
        }
        const std::string_view line = log.substr(start, end - start);
        if (!line.empty()) {
            if (!named.empty()) {
                named += '\n';
            }
            named += NameLine(line, file);
        }
        // After a last line without a newline this is one past the log's size, which ends the
        // loop.
        start = end + 1;
    }
    return named;
}

std::unique_ptr<ShaderProgram> ShaderProgram::Load(const std::filesystem::path& folder,
                                                   const std::string_view name) {
    const std::string base(name);
    const std::string shownFolder = folder.filename().string();
    // Both stages are compiled before either result is tested, so one load reports the errors of
    // both files.
    const unsigned vertex =
        Compile(GL_VERTEX_SHADER, folder / (base + ".vert"), shownFolder + "/" + base + ".vert");
    const unsigned fragment =
        Compile(GL_FRAGMENT_SHADER, folder / (base + ".frag"), shownFolder + "/" + base + ".frag");
    if (vertex == 0 || fragment == 0) {
        // One of the two may be 0 here, which glDeleteShader ignores.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return nullptr;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bound locations take effect only when the program is linked, so these calls must come before
    // glLinkProgram. The numbers are the ones StreamBuffers::Upload uses for its attributes;
    // change them together.
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_Uv");
    glBindAttribLocation(program, 2, "a_Color");
    glBindAttribLocation(program, 3, "a_Normal");
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion and goes with the program, so no
    // later code has to free it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        log.resize(std::char_traits<char>::length(log.c_str()));
        Log::Error("[Render] shader program " + shownFolder + "/" + base +
                   " does not link: " + log);
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(id);
}

int ShaderProgram::Uniform(const std::string_view uniform) const {
    // The map's transparent comparison allows a search by string_view without building a string. A
    // location of -1 is stored too, so GL is asked just once for a name the program lacks.
    if (const auto known = uniforms.find(uniform); known != uniforms.end()) {
        return known->second;
    }
    // GL needs a null-terminated name, which a string_view does not promise; hence the copy.
    const int location = glGetUniformLocation(id, std::string(uniform).c_str());
    uniforms.emplace(std::string(uniform), location);
    return location;
}

void ShaderProgram::BindMaterial(const Material& material,
                                 const std::function<unsigned(const std::string&)>& texture,
                                 const int firstUnit) const {
    int unit = firstUnit;
    for (const auto& [name, value] : material.Properties()) {
        const int location = Uniform(name);
        // Leaving before the value is looked at means that an unused texture is never requested
        // and takes no unit.
        if (location < 0) {
            continue;
        }
        if (const auto* color = std::get_if<Color>(&value)) {
            glUniform4f(location, color->R, color->G, color->B, color->A);
        } else if (const auto* number = std::get_if<float>(&value)) {
            glUniform1f(location, *number);
        } else if (const auto* numbers = std::get_if<std::vector<float>>(&value)) {
            glUniform1fv(location, static_cast<GLsizei>(numbers->size()), numbers->data());
        } else if (const auto* colors = std::get_if<std::vector<Color>>(&value)) {
            // The colours are copied into plain floats in the order red, green, blue, alpha, so
            // the upload does not depend on how Color is laid out. The count passed to GL is in
            // vec4s: two colours give eight floats and a count of 2.
            std::vector<float> flat;
            flat.reserve(colors->size() * 4);
            for (const Color& each : *colors) {
                flat.insert(flat.end(), {each.R, each.G, each.B, each.A});
            }
            glUniform4fv(location, static_cast<GLsizei>(colors->size()), flat.data());
        } else if (const auto* image = std::get_if<Material::TexturePath>(&value)) {
            // The unit is made active before `texture` runs, so if that call binds something while
            // loading, it lands on this unit and is replaced at once. With `firstUnit` 1, two used
            // textures take units 1 and 2.
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, texture(image->Path));
            glUniform1i(location, unit);
            ++unit;
        }
    }
    // Code that binds a texture without choosing a unit expects unit 0, so it is made active
    // again.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::render

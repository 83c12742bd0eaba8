/*
 * Finds content files by name and loads what is in them. Refresh walks the root once and fills one
 * name-to-file map per kind; FindFile looks names up there, and ReadText opens the file found.
 * Templates are parsed on first request and cached, while plain text and data assets are read from
 * disk again on each call. The cache is filled from a const method without a lock, which is why
 * the class belongs to one thread.
 */
#include "engine/content/AssetCatalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReporter.h"
#include "engine/content/JsonText.h"
#include "engine/content/JsonValueReader.h"
#include "engine/content/Template.h"

namespace engine {

namespace {

constexpr std::string_view SCENE_SUFFIX = ".scene.json";
constexpr std::string_view TEMPLATE_SUFFIX = ".template.json";
constexpr std::string_view DATA_SUFFIX = ".json";
constexpr std::string_view DATA_FOLDER = "data/";

// The text must be longer than the suffix, so a file called just ".json" does not match and no
// asset gets an empty name.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The file name must already have passed EndsWith, or the subtraction could wrap round.
// "menu.scene.json" has 15 characters and the suffix 11, which leaves the 4 of "menu".
std::string WithoutSuffix(const std::string& fileName, std::string_view suffix) {
    return fileName.substr(0, fileName.size() - suffix.size());
}

void AddToIndex(std::map<std::string, std::string, std::less<>>& index, std::string name,
                const std::string& file, std::string_view kind, ContentReporter& reporter) {
    // When the name is taken, emplace changes nothing and `at` is the earlier entry, so the
    // warning can name the file that won. `name` may have been moved from by then, hence
    // at->first.
    const auto [at, added] = index.emplace(std::move(name), file);
    if (!added) {
        reporter.Warn(file, "",
                      "another " + std::string(kind) + " is called '" + at->first + "' (" +
                          at->second + "); this one is ignored");
    }
}

}  // namespace

AssetCatalogue::AssetCatalogue(std::filesystem::path root) : root(std::move(root)) {
    Refresh();
}

// Defined here, where Template is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete one.
AssetCatalogue::~AssetCatalogue() = default;

// Everything is cleared before the root is checked, so a missing folder leaves an empty catalogue,
// not a stale one. Pointers from FindFile and FindTemplate are invalid after this call.
void AssetCatalogue::Refresh() {
    scenes.clear();
    templateFiles.clear();
    dataFiles.clear();
    templates.clear();
    ContentReporter reporter;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        reporter.Warn(root.generic_string(), "", "the content folder does not exist");
        return;
    }
    // Sorted first, so which of two same-named files wins never depends on the file system.
    std::vector<std::string> files;
    // The error_code overloads keep the walk from throwing. If it cannot start or advance, it ends
    // there, and the files found so far are still indexed.
    auto walk = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    for (const auto end = std::filesystem::recursive_directory_iterator(); !error && walk != end;
         walk.increment(error)) {
        if (walk->is_regular_file(error)) {
            // The generic form uses '/' on every platform, which the test for the data/ folder
            // below relies on.
            files.push_back(std::filesystem::relative(walk->path(), root, error).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string fileName = std::filesystem::path(file).filename().string();
        // The longer suffixes come first because they too end in ".json": tested the other way
        // round, data/menu.scene.json would become a data asset called "menu.scene". A plain .json
        // file outside data/ matches no branch and is left out.
        if (EndsWith(fileName, SCENE_SUFFIX)) {
            AddToIndex(scenes, WithoutSuffix(fileName, SCENE_SUFFIX), file, "scene", reporter);
        } else if (EndsWith(fileName, TEMPLATE_SUFFIX)) {
            AddToIndex(templateFiles, WithoutSuffix(fileName, TEMPLATE_SUFFIX), file, "template",
                       reporter);
        } else if (EndsWith(fileName, DATA_SUFFIX) && file.starts_with(DATA_FOLDER)) {
            AddToIndex(dataFiles, WithoutSuffix(fileName, DATA_SUFFIX), file, "data asset",
                       reporter);
        }
    }
}

const std::map<std::string, std::string, std::less<>>& AssetCatalogue::Index(AssetKind kind) const {
    switch (kind) {
        case AssetKind::Scene:
            return scenes;
        case AssetKind::Template:
            return templateFiles;
        case AssetKind::Data:
            break;
    }
    return dataFiles;
}

// The pointer leads into the index and holds until the next Refresh.
const std::string* AssetCatalogue::FindFile(AssetKind kind, std::string_view name) const {
    const auto& index = Index(kind);
    const auto at = index.find(name);
    return at != index.end() ? &at->second : nullptr;
}

std::vector<std::string> AssetCatalogue::Names(AssetKind kind) const {
    std::vector<std::string> names;
    for (const auto& [name, file] : Index(kind)) {
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> AssetCatalogue::ReadText(AssetKind kind, std::string_view name) const {
    const std::string* file = FindFile(kind, name);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::ifstream stream(root / *file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // This catches a file that did not open. An empty file sets the fail state of `text`, not of
    // `stream`, so it gives an empty string and not nullopt.
    if (!stream) {
        ContentReporter reporter;
        reporter.Warn(*file, "", "the file cannot be read");
        return std::nullopt;
    }
    return text.str();
}

const Template* AssetCatalogue::FindTemplate(std::string_view name) const {
    // The cache is asked before the index, so a template from AddTemplate needs no file and hides
    // one of the same name. A null found here is an earlier failure, returned without a second
    // warning.
    if (const auto known = templates.find(name); known != templates.end()) {
        return known->second.get();
    }
    const std::string* file = FindFile(AssetKind::Template, name);
    if (file == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Template> loaded;
    ContentReporter reporter;
    if (const auto text = ReadText(AssetKind::Template, name)) {
        if (auto json = ParseJsonText(*text, *file, reporter)) {
            if (json->is_object()) {
                loaded =
                    std::make_unique<Template>(std::string(name), *file, std::move(*json), this);
            } else {
                reporter.Warn(*file, "",
                              "a template is one JSON object, not " + JsonPreview(*json));
            }
        }
    }
    // Taken before the move below empties `loaded`; the Template itself stays where it is.
    const Template* result = loaded.get();
    templates.emplace(std::string(name), std::move(loaded));
    return result;
}

bool AssetCatalogue::AddTemplate(const std::string& name, std::string_view text) {
    const std::string file = "templates/" + name + std::string(TEMPLATE_SUFFIX);
    ContentReporter reporter;
    auto json = ParseJsonText(text, file, reporter);
    if (!json) {
        return false;
    }
    if (!json->is_object()) {
        reporter.Warn(file, "", "a template is one JSON object, not " + JsonPreview(*json));
        return false;
    }
    // Replacing a template destroys the old one, so pointers to it from FindTemplate become
    // invalid; malformed text returned earlier and left the old one in place. The file index is
    // not touched, so Names and FindFile do not show the addition.
    templates[name] = std::make_unique<Template>(name, file, std::move(*json), this);
    return true;
}

std::optional<nlohmann::ordered_json> AssetCatalogue::LoadDataJson(std::string_view name) const {
    ContentReporter reporter;
    const std::string* file = FindFile(AssetKind::Data, name);
    if (file == nullptr) {
        // Reported here because ReadText says nothing about an unknown name; a file that cannot be
        // read it reports itself, so no warning is added for that below.
        reporter.Warn(root.generic_string(), "",
                      "no data asset called '" + std::string(name) + "'");
        return std::nullopt;
    }
    const auto text = ReadText(AssetKind::Data, name);
    if (!text) {
        return std::nullopt;
    }
    return ParseJsonText(*text, *file, reporter);
}

std::optional<Value> AssetCatalogue::ReadData(std::string_view name, const FieldType& type) const {
    const auto json = LoadDataJson(name);
    if (!json) {
        return std::nullopt;
    }
    ContentReporter reporter;
    // LoadDataJson gave a value, so the name is in the index and FindFile cannot return null here.
    const ReadContext context{&reporter, *FindFile(AssetKind::Data, name), "", nullptr, nullptr};
    return JsonValueReader(context).Read(*json, type, std::string(name));
}

}  // namespace engine

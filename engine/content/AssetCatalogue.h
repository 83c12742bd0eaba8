#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine {

class Template;

enum class AssetKind {
    Scene,     // <name>.scene.json anywhere under the root
    Template,  // <name>.template.json anywhere under the root
    Data,      // <name>.json under the root's data/ folder
};

// Finds content by name under the content root and loads templates and data assets.
//
// The index is made when the catalogue is made (and again on Refresh) by walking the root: a name
// is the file name without its suffix, and is looked up exactly (case matters). Two files with
// the same name and kind are reported; the first in path order wins. File paths in messages are
// relative to the root with '/' ("scenes/menu.scene.json").
//
// Problems (a missing root, an unreadable or malformed file, bad values) are logged as warnings
// and give nullopt or null; nothing throws. Main thread only.
class AssetCatalogue {
public:
    explicit AssetCatalogue(std::filesystem::path root);
    ~AssetCatalogue();
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;

    const std::filesystem::path& Root() const { return root; }

    // Walks the root again and forgets loaded templates (copies made from them are not touched).
    void Refresh();

    // The file of a name, relative to the root, or null when there is none.
    const std::string* FindFile(AssetKind kind, std::string_view name) const;
    // Every name of a kind, sorted.
    std::vector<std::string> Names(AssetKind kind) const;
    // The text of a file, or nullopt (reported when the file is indexed but cannot be read;
    // silent for a name that is not there).
    std::optional<std::string> ReadText(AssetKind kind, std::string_view name) const;

    // The template called `name`, loaded on first use and kept until Refresh (or AddTemplate of
    // the same name); null when there is none (silent) or its file is malformed (reported once).
    const Template* FindTemplate(std::string_view name) const;
    // Adds (or replaces) a template given as text, as if it were the file
    // "templates/<name>.template.json"; for tools and tests. False when the text is malformed.
    bool AddTemplate(const std::string& name, std::string_view text);

    // A data asset as JSON, or nullopt (reported when missing or malformed). The caller includes
    // <nlohmann/json.hpp> to use it.
    std::optional<nlohmann::ordered_json> LoadDataJson(std::string_view name) const;
    // A data asset read into T, a registered struct whose fields the JSON object's members name:
    // members that do not fit (reported) and members left out keep T's defaults. Nullopt
    // (reported) when the asset is missing, malformed or not an object.
    template <class T>
    std::optional<T> LoadData(std::string_view name) const {
        const std::optional<Value> value = ReadData(name, FieldTypeOf<T>());
        if (!value) {
            return std::nullopt;
        }
        T result{};
        if (!FieldTraits<T>::FromValue(*value, result)) {
            return std::nullopt;
        }
        return result;
    }

private:
    std::optional<Value> ReadData(std::string_view name, const FieldType& type) const;
    const std::map<std::string, std::string, std::less<>>& Index(AssetKind kind) const;

    std::filesystem::path root;
    std::map<std::string, std::string, std::less<>> scenes;
    std::map<std::string, std::string, std::less<>> templateFiles;
    std::map<std::string, std::string, std::less<>> dataFiles;
    // Loaded templates; a null entry is one whose file failed, so it is reported only once.
    mutable std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
};

}  // namespace engine

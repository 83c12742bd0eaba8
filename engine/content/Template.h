#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

class AssetCatalogue;

// A template: an object tree read from a template file, kept by the asset catalogue and
// built anew by each Instantiate (Instantiate.h). Its root's name as written in the file (or,
// without one, the template's name) is the name every copy gets.
class Template {
public:
    Template(std::string name, std::string file, nlohmann::ordered_json root,
             const AssetCatalogue* catalogue)
        : name(std::move(name)),
          file(std::move(file)),
          root(std::move(root)),
          catalogue(catalogue) {}

    // The catalogue name ("Robot").
    const std::string& Name() const { return name; }
    // The file under the content root, as messages name it ("templates/Robot.template.json").
    const std::string& File() const { return file; }
    // The root object's JSON.
    const nlohmann::ordered_json& Root() const { return root; }
    // Where the templates this one uses are found; null for a free-standing template.
    const AssetCatalogue* Catalogue() const { return catalogue; }

private:
    std::string name;
    std::string file;
    nlohmann::ordered_json root;
    const AssetCatalogue* catalogue;
};

}  // namespace engine

#pragma once

// Internal to content: FileScope, the objects that one scene file or one template copy made, and
// how a reference by path ("Robot/Head", "Robot/Head:Pim.Renderer") finds one of them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonValueReader.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Object;

// The objects one file (one scene, or one copy of a template) made, for references by path.
// A scene's paths begin with the name of one of its roots; a template's with its root's name as
// written in the template file, even when the copy was renamed. The tree builder fills in Roots
// as it builds them; roots destroyed since are passed over.
class FileScope final : public IReferenceScope {
public:
    // `templateRootName` is empty for a scene.
    FileScope(std::string file, std::string templateRootName);

    // Walks the path from a root, one child name per '/', taking the first child of each name;
    // after the last ':' comes a registered component type, and the answer is the object's first
    // component of that type or of one derived from it. Fails, with the reason in `problem`, when
    // a step of the path finds no object, the type is unknown or not a component, or the object
    // has no such component.
    Object* Resolve(std::string_view reference, std::string& problem) const override;

    std::string File;
    std::string TemplateRootName;
    std::vector<Ref<GameObject>> Roots;
};

}  // namespace engine

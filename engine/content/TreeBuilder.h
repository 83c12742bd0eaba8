#pragma once

// Internal to content: builds GameObject trees from scene and template JSON.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentReporter.h"
#include "engine/content/JsonValueReader.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetCatalogue;
class Component;
class FieldInfo;
class FileScope;
class GameObject;
class Scene;
class Template;
class Transform;
class TypeInfo;

// Builds in two phases: first every object and component of the tree (with names, tags, layers,
// active flags, poses and enabled flags), then, in ApplyFields, every field value, so that a
// reference can name any object of its file whatever the order. The caller holds an
// ActivationBatch around both phases, so Awake sees a finished tree.
class TreeBuilder {
public:
    // Where a new root goes: under Parent when set, else a root of IntoScene (of the active
    // scene when that is null too).
    struct Placement {
        Scene* IntoScene = nullptr;
        Transform* Parent = nullptr;
    };

    TreeBuilder(const AssetCatalogue* catalogue, ContentReporter& reporter);
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // The objects of a scene document ({"objects": [...]}) as roots of `scene`. `document` must
    // live until ApplyFields has run.
    std::vector<Ref<GameObject>> BuildScene(const Json& document, const std::string& file,
                                            Scene& scene);
    // One copy of a template; null when its root could not be built (reported).
    GameObject* BuildTemplate(const Template& source, Placement where);
    // The second phase.
    void ApplyFields();

private:
    // What a node's keys are written onto: an object made for the node, or the copy of a
    // template that the node, an instance of it, overrides. Over a copy the node's name replaces
    // the copy's, and each of its components sets the fields of the copy's component of the same
    // type when there is one.
    enum class NodeTarget : std::uint8_t { NewObject, TemplateCopy };
    struct PendingField {
        Ref<Component> Target;
        const TypeInfo* Type;
        const FieldInfo* Field;
        const Json* Source;
        const FileScope* Scope;
        std::string ObjectPath;
    };

    FileScope& NewScope(const std::string& file, const std::string& templateRootName);
    GameObject* BuildObject(const Json& node, Placement where, FileScope& scope,
                            const std::string& parentPath, int depth);
    GameObject* BuildInstance(const Json& node, Placement where, FileScope& scope,
                              const std::string& parentPath, int depth);
    GameObject* BuildTemplateRoot(const Template& source, Placement where, int depth,
                                  const std::string& usedFrom, const std::string& usedAt);
    void ApplyObjectKeys(const Json& node, GameObject& object, const FileScope& scope,
                         const std::string& path, NodeTarget target);
    void ApplyTransform(const Json& node, GameObject& object, const FileScope& scope,
                        const std::string& path);
    void AddComponents(const Json& node, GameObject& object, FileScope& scope,
                       const std::string& path, NodeTarget target);
    void BuildChildren(const Json& node, GameObject& object, FileScope& scope,
                       const std::string& path, int depth);

    const AssetCatalogue* catalogue;
    ContentReporter& reporter;
    std::vector<std::unique_ptr<FileScope>> scopes;
    std::vector<PendingField> pending;
    std::vector<std::string> templateStack;  // templates being built, to refuse cycles
};

}  // namespace engine

// Index, in file order:
//   the entry points: BuildScene, BuildTemplate, and BuildTemplateRoot, which refuses a template
//     that contains itself
//   one node: BuildObject, and BuildInstance, a template copy with the node's overrides
//   a node's own keys: ApplyObjectKeys (name, tag, layer, active flag), ApplyTransform
//   a node's components and children: AddComponents, BuildChildren
//   the second phase: ApplyFields
// References by path are resolved by FileScope (FileScope.h), field values read by
// JsonValueReader.

#include "engine/content/TreeBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/FileScope.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Scenes are shallow; the limit keeps hostile input from exhausting the stack.
constexpr int MAX_OBJECT_DEPTH = 100;

// Used for a node without a usable name; BuildTemplateRoot replaces it when a template's root has
// no "name" key.
constexpr const char* DEFAULT_OBJECT_NAME = "GameObject";

// Roots are built with an empty parent path, so they get no leading slash: "" and "Robot" give
// "Robot", then "Robot" and "Head" give "Robot/Head".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// A parent takes precedence over a scene, and BuildChildren relies on this by passing only the
// parent. With neither, the object is created from its name alone.
GameObject& CreateObject(std::string name, const TreeBuilder::Placement& where) {
    if (where.Parent != nullptr) {
        return GameObject::Create(std::move(name), *where.Parent);
    }
    if (where.IntoScene != nullptr) {
        return GameObject::Create(std::move(name), *where.IntoScene);
    }
    return GameObject::Create(std::move(name));
}

// The name written in a node, or `fallback` (reported when "name" is there but not a string).
std::string NodeName(const Json& node, const std::string& fallback) {
    // Nothing is reported at this point, although a bad name falls back silently: ApplyObjectKeys
    // goes over the same node later and warns there. That lets BuildInstance call this twice for
    // one node without a double warning.
    const auto name = node.find("name");
    if (name != node.end() && name->is_string()) {
        return name->get<std::string>();
    }
    return fallback;
}

}  // namespace

// ---- Entry points ----

TreeBuilder::TreeBuilder(const AssetCatalogue* catalogue, ContentReporter& reporter)
    : catalogue(catalogue), reporter(reporter) {}

// Defined here, where FileScope.h is included, because destroying a std::unique_ptr<FileScope>
// needs the complete type.
TreeBuilder::~TreeBuilder() = default;

// Each file in use, and each separate use of a template, gets its own scope. The scopes are held
// by pointer so that a reference to one stays valid when the vector grows, which happens while a
// caller up the stack is still building with its own scope. They also have to live until
// ApplyFields, since the pending fields point at them.
FileScope& TreeBuilder::NewScope(const std::string& file, const std::string& templateRootName) {
    scopes.push_back(std::make_unique<FileScope>(file, templateRootName));
    return *scopes.back();
}

std::vector<Ref<GameObject>> TreeBuilder::BuildScene(const Json& document, const std::string& file,
                                                     Scene& scene) {
    FileScope& scope = NewScope(file, "");
    if (!document.is_object()) {
        reporter.Warn(
            file, "",
            "a scene is a JSON object {\"objects\": [...]}, not " + JsonPreview(document));
        return {};
    }
    const Json* objects = nullptr;
    for (const auto& [key, value] : document.items()) {
        if (key == "objects") {
            // This points into the document and is not a copy. The fields queued further down keep
            // such pointers too, so the document must outlive the call to ApplyFields.
            objects = &value;
        } else {
            reporter.Warn(file, "", "unknown key '" + key + "'");
        }
    }
    if (objects == nullptr) {
        reporter.Warn(file, "", "the scene has no \"objects\" list");
        return {};
    }
    if (!objects->is_array()) {
        reporter.Warn(file, "", "\"objects\" must be a list, not " + JsonPreview(*objects));
        return {};
    }
    // A node that fails has already been reported and is just left out, so one bad root does not
    // stop the others, and a root's position in the result can be lower than its position in the
    // file.
    for (const Json& node : *objects) {
        if (GameObject* root = BuildObject(node, Placement{&scene, nullptr}, scope, "", 0)) {
            scope.Roots.emplace_back(root);
        }
    }
    // The caller gets a copy; the scope keeps its own list of roots for the references that are
    // resolved in ApplyFields.
    return scope.Roots;
}

// There is no using node at this level, so the template's own file, with an empty path, stands in
// as the place of use in messages.
GameObject* TreeBuilder::BuildTemplate(const Template& source, Placement where) {
    return BuildTemplateRoot(source, where, 0, source.File(), "");
}

GameObject* TreeBuilder::BuildTemplateRoot(const Template& source, Placement where, int depth,
                                           const std::string& usedFrom, const std::string& usedAt) {
    // The stack holds the templates being built right now, not those already finished. If A
    // contains B and B contains A, the stack is [A, B] when A comes up again, and that use is
    // refused. Two copies of B side by side are fine, because the first is popped before the
    // second starts.
    if (std::find(templateStack.begin(), templateStack.end(), source.Name()) !=
        templateStack.end()) {
        reporter.Warn(usedFrom, usedAt, "template '" + source.Name() + "' contains itself");
        return nullptr;
    }
    const std::string rootName =
        source.Root().is_object() ? NodeName(source.Root(), source.Name()) : source.Name();
    FileScope& scope = NewScope(source.File(), rootName);
    // Tested before BuildObject is called, which would otherwise see the "template" key and build
    // the root as an instance of another template.
    if (source.Root().is_object() && source.Root().contains("template")) {
        reporter.Warn(source.File(), "", "a template's root cannot itself be a template");
        return nullptr;
    }
    templateStack.push_back(source.Name());
    // The depth carries on from the using node and does not restart at 0, so the nesting limit
    // covers templates within templates as well.
    GameObject* root = BuildObject(source.Root(), where, scope, "", depth);
    templateStack.pop_back();
    if (root != nullptr) {
        // An unnamed template root takes the template's name.
        if (!source.Root().contains("name")) {
            root->SetName(source.Name());
        }
        scope.Roots.emplace_back(root);
    }
    return root;
}

// ---- One node ----

GameObject* TreeBuilder::BuildObject(const Json& node, Placement where, FileScope& scope,
                                     const std::string& parentPath, int depth) {
    // Roots have depth 0, so depths 0 to 100 are built and an object at depth 101 is dropped
    // together with everything below it. Its ancestors stay.
    if (depth > MAX_OBJECT_DEPTH) {
        reporter.Warn(scope.File, parentPath, "objects nested too deeply; the rest is left out");
        return nullptr;
    }
    if (!node.is_object()) {
        reporter.Warn(scope.File, parentPath,
                      "an object must be a JSON object, not " + JsonPreview(node));
        return nullptr;
    }
    // A node with this key is built by copying and overriding, so it must branch off before an
    // object is created for it.
    if (node.contains("template")) {
        return BuildInstance(node, where, scope, parentPath, depth);
    }
    const std::string name = NodeName(node, DEFAULT_OBJECT_NAME);
    const std::string path = Join(parentPath, name);
    GameObject& object = CreateObject(name, where);
    // The order is fixed whatever the order of keys in the file: the object's own keys, then its
    // components, then its children. Problems in these steps are reported but do not undo the
    // object, which is returned in any case.
    ApplyObjectKeys(node, object, scope, path, NodeTarget::NewObject);
    if (const auto components = node.find("components"); components != node.end()) {
        AddComponents(*components, object, scope, path, NodeTarget::NewObject);
    }
    if (const auto children = node.find("children"); children != node.end()) {
        BuildChildren(*children, object, scope, path, depth + 1);
    }
    return &object;
}

// Builds the template first and then applies the node to the finished copy, as overrides. Two
// scopes are involved: what comes from the template resolves its references in the template's
// scope, while overrides and extra children from this node use the scope of the file that contains
// it.
GameObject* TreeBuilder::BuildInstance(const Json& node, Placement where, FileScope& scope,
                                       const std::string& parentPath, int depth) {
    // BuildObject has checked that the key exists; on a const Json, operator[] must not be used
    // with a missing key.
    const Json& nameJson = node["template"];
    if (!nameJson.is_string()) {
        reporter.Warn(scope.File, parentPath,
                      "\"template\" must be a template name, not " + JsonPreview(nameJson));
        return nullptr;
    }
    const auto templateName = nameJson.get<std::string>();
    // This path is for problems found before there is a copy, so an unnamed node is shown under
    // the template's name. Once the copy exists, the path is worked out again from the root's
    // actual name.
    const std::string usedAt = Join(parentPath, NodeName(node, templateName));
    const Template* source = catalogue != nullptr ? catalogue->FindTemplate(templateName) : nullptr;
    if (source == nullptr) {
        // Tells a misspelled name apart from a template whose file the catalogue knows but has no
        // usable Template for, so that the message points to the right place.
        const bool exists = catalogue != nullptr &&
                            catalogue->FindFile(AssetKind::Template, templateName) != nullptr;
        reporter.Warn(scope.File, usedAt,
                      exists
                          ? "template '" + templateName + "' cannot be used: its file did not load"
                          : "unknown template '" + templateName + "'");
        return nullptr;
    }
    GameObject* root = BuildTemplateRoot(*source, where, depth, scope.File, usedAt);
    if (root == nullptr) {
        return nullptr;
    }
    // What the instance says overrides the template: its name, tag, layer, active flag and pose,
    // the fields of components the template has (others are added), and extra children.
    const std::string path = Join(parentPath, NodeName(node, root->Name()));
    // This has to follow BuildTemplateRoot, which sets the template's own values on the root; in
    // the other order the template would overwrite the instance. Keys the node leaves out keep the
    // template's values.
    ApplyObjectKeys(node, *root, scope, path, NodeTarget::TemplateCopy);
    if (const auto components = node.find("components"); components != node.end()) {
        AddComponents(*components, *root, scope, path, NodeTarget::TemplateCopy);
    }
    if (const auto children = node.find("children"); children != node.end()) {
        BuildChildren(*children, *root, scope, path, depth + 1);
    }
    return root;
}

// ---- A node's own keys ----

void TreeBuilder::ApplyObjectKeys(const Json& node, GameObject& object, const FileScope& scope,
                                  const std::string& path, NodeTarget target) {
    for (const auto& [key, value] : node.items()) {
        if (key == "name") {
            if (!value.is_string()) {
                reporter.Warn(scope.File, path,
                              "\"name\" must be a string, not " + JsonPreview(value), &object);
            } else if (target == NodeTarget::TemplateCopy) {
                // Only a template copy is renamed. A new object was already created under its name
                // by BuildObject.
                object.SetName(value.get<std::string>());
            }
        } else if (key == "tag") {
            if (value.is_string()) {
                object.SetTag(value.get<std::string>());
            } else {
                reporter.Warn(scope.File, path,
                              "\"tag\" must be a string, not " + JsonPreview(value), &object);
            }
        } else if (key == "layer") {
            // Json counts unsigned numbers as integers too, but not floats, so 5 is accepted and
            // 5.0 is reported. An unsigned number too large for std::int64_t turns negative in the
            // conversion and fails the lower bound.
            if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                value.get<std::int64_t>() <= 31) {
                object.SetLayer(static_cast<int>(value.get<std::int64_t>()));
            } else {
                reporter.Warn(scope.File, path,
                              "\"layer\" must be a whole number 0..31, not " + JsonPreview(value),
                              &object);
            }
        } else if (key == "active") {
            if (value.is_boolean()) {
                object.SetActive(value.get<bool>());
            } else {
                reporter.Warn(scope.File, path,
                              "\"active\" must be true or false, not " + JsonPreview(value),
                              &object);
            }
        } else if (key == "transform") {
            ApplyTransform(value, object, scope, path);
        } else if (key == "template" && target == NodeTarget::TemplateCopy) {
            // BuildInstance has already used this key. A new object never has it, since
            // BuildObject sends such nodes to BuildInstance.
            continue;
        } else if (key != "components" && key != "children") {
            // "components" and "children" pass without a warning because the caller handles them
            // after this loop.
            reporter.Warn(scope.File, path, "unknown key '" + key + "'", &object);
        }
    }
}

// Position, rotation and scale are independent: one that is missing or malformed leaves that part
// of the transform alone, so an instance can move a template copy without repeating its rotation
// or scale.
void TreeBuilder::ApplyTransform(const Json& node, GameObject& object, const FileScope& scope,
                                 const std::string& path) {
    Transform& transform = object.GetTransform();
    if (!node.is_object()) {
        reporter.Warn(scope.File, path, "\"transform\" must be an object, not " + JsonPreview(node),
                      &object);
        return;
    }
    for (const auto& [key, value] : node.items()) {
        if (key == "position") {
            if (const auto n = JsonNumbers(value, 2, 3)) {
                // Two numbers still set all three axes: [3, 4] becomes (3, 4, 0), and on a
                // template copy that replaces the template's z.
                const float z = n->size() == 3 ? static_cast<float>((*n)[2]) : 0.0F;
                transform.SetLocalPosition(
                    glm::vec3(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]), z));
            } else {
                reporter.Warn(
                    scope.File, path,
                    "transform position: expected [x, y] or [x, y, z], got " + JsonPreview(value),
                    &object);
            }
        } else if (key == "rotation") {
            if (const auto rotation = JsonRotation(value)) {
                transform.SetLocalRotation(*rotation);
            } else {
                reporter.Warn(scope.File, path,
                              "transform rotation: expected degrees about Z, [x, y, z] degrees or "
                              "[x, y, z, w], got " +
                                  JsonPreview(value),
                              &object);
            }
        } else if (key == "scale") {
            // A single number scales all axes, so 2 becomes (2, 2, 2). A pair leaves the depth
            // unscaled, so [2, 3] becomes (2, 3, 1); the default is 1 and not 0 as for a position,
            // because 0 would flatten the object.
            if (value.is_number() && std::isfinite(value.get<double>())) {
                transform.SetLocalScale(glm::vec3(static_cast<float>(value.get<double>())));
            } else if (const auto n = JsonNumbers(value, 2, 3)) {
                const float z = n->size() == 3 ? static_cast<float>((*n)[2]) : 1.0F;
                transform.SetLocalScale(
                    glm::vec3(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]), z));
            } else {
                reporter.Warn(scope.File, path,
                              "transform scale: expected a number, [x, y] or [x, y, z], got " +
                                  JsonPreview(value),
                              &object);
            }
        } else {
            reporter.Warn(scope.File, path, "unknown transform key '" + key + "'", &object);
        }
    }
}

// ---- Components and children ----

void TreeBuilder::AddComponents(const Json& node, GameObject& object, FileScope& scope,
                                const std::string& path, NodeTarget target) {
    if (!node.is_array()) {
        reporter.Warn(scope.File, path, "\"components\" must be a list, not " + JsonPreview(node),
                      &object);
        return;
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const Json& entry : node) {
        // For an entry that is not an object, typeJson is only a placeholder; the condition below
        // tests is_object first and so never dereferences it.
        const auto typeJson = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || typeJson == entry.end() || !typeJson->is_string()) {
            reporter.Warn(scope.File, path,
                          "a component is an object with a \"type\", not " + JsonPreview(entry),
                          &object);
            continue;
        }
        const auto typeName = typeJson->get<std::string>();
        const TypeInfo* type = registry.Find(typeName);
        if (type == nullptr) {
            reporter.Warn(scope.File, path, "unknown component type '" + typeName + "'", &object);
            continue;
        }
        if (type->Category() != TypeCategory::Component) {
            reporter.Warn(scope.File, path, "'" + typeName + "' is not a component type", &object);
            continue;
        }
        if (type->CppType() == std::type_index(typeid(Transform))) {
            reporter.Warn(scope.File, path,
                          "every object has its transform; set it with \"transform\"", &object);
            continue;
        }
        Component* component = nullptr;
        // On a template copy an entry changes the first component of its type and adds one only if
        // there is none. Two entries of the same type therefore both reach that first component,
        // while on a new object they make two components.
        if (target == NodeTarget::TemplateCopy) {
            for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                if (registry.TypeOf(object.GetComponentAt(i)) == type) {
                    component = &object.GetComponentAt(i);
                    break;
                }
            }
        }
        if (component == nullptr) {
            // Create can come back empty for a registered type; the entry is then reported and
            // skipped along with its fields.
            std::unique_ptr<Component> created = type->Create();
            if (!created) {
                reporter.Warn(scope.File, path, typeName + " cannot be created from content",
                              &object);
                continue;
            }
            // Ownership passes to the object here, so from now on the component is reached through
            // the reference AddComponent returned.
            component = &object.AddComponent(std::move(created));
        }
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") {
                continue;
            }
            // The enabled flag is set at once, since it needs no other object. Fields wait for the
            // second phase.
            if (key == "enabled") {
                if (value.is_boolean()) {
                    component->SetEnabled(value.get<bool>());
                } else {
                    reporter.Warn(scope.File, path,
                                  typeName + ": \"enabled\" must be true or false", &object);
                }
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                reporter.Warn(scope.File, path, typeName + " has no field '" + key + "'", &object);
                continue;
            }
            if (field->IsReadOnly()) {
                reporter.Warn(scope.File, path, typeName + "." + key + " is read-only", &object);
                continue;
            }
            // The field is queued, not written, because its value may refer to objects that are
            // not built yet. The entry points at the JSON value and the scope, so the document or
            // template and this builder must stay alive until ApplyFields; the path is copied.
            pending.push_back(
                PendingField{Ref<Component>(component), type, field, &value, &scope, path});
        }
    }
}

void TreeBuilder::BuildChildren(const Json& node, GameObject& object, FileScope& scope,
                                const std::string& path, int depth) {
    if (!node.is_array()) {
        reporter.Warn(scope.File, path, "\"children\" must be a list, not " + JsonPreview(node),
                      &object);
        return;
    }
    for (const Json& child : node) {
        // The scene is left null because the parent decides where the child goes. The result is
        // ignored: a child that fails has been reported, and its siblings are still built.
        BuildObject(child, Placement{nullptr, &object.GetTransform()}, scope, path, depth);
    }
}

// ---- The second phase ----

void TreeBuilder::ApplyFields() {
    // Fields are written in file order (a template's before its instance's overrides), so the
    // last word on a field wins.
    std::vector<PendingField> work = std::move(pending);
    // A moved-from vector has no guaranteed content. Clearing it makes sure that a second call
    // does not apply these fields again and that later builds start with an empty queue.
    pending.clear();
    for (const PendingField& item : work) {
        // The queue holds a Ref and not a plain pointer, so a component that is gone by now shows
        // up as null and its fields are dropped without a message.
        Component* component = item.Target.Get();
        if (component == nullptr) {
            continue;
        }
        // The context only views the file name and object path. Both outlive the reader, as the
        // scope belongs to this builder and item stays in work for the whole loop.
        const ReadContext context{&reporter, item.Scope->File, item.ObjectPath, item.Scope,
                                  &component->GetGameObject()};
        const JsonValueReader reader(context);
        const std::string where = item.Type->Name() + "." + item.Field->Name();
        const std::optional<Value> value = reader.Read(*item.Source, item.Field->Type(), where);
        // Read has already reported a missing value, and the field then keeps what it had. An
        // empty Value, such as null for an optional curve, does count as a value and is passed to
        // Set, whose refusal is reported here.
        if (value && !item.Field->Set(*component, *value)) {
            reader.Report(where, "the value " + value->Describe() + " does not fit");
        }
    }
}

}  // namespace engine

/*
 * Copies an object tree, from live objects or from a template, and puts the copy where the caller
 * asks. The Instantiate overloads pack their arguments into a Destination; CopyLive and
 * BuildFromTemplate then follow one order inside an ActivationBatch: build the tree where
 * BuildPlacement says, settle its pose and parent with Place, and fill in component fields last.
 * The named forms look the template up first and pass on a null when there is none.
 */
#include "engine/content/Instantiate.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/Content.h"
#include "engine/content/ContentReporter.h"
#include "engine/content/Template.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Where the copy's root goes and which pose it ends with.
struct Destination {
    // Null leaves the copy a root.
    Transform* Parent = nullptr;
    // Has an effect only with a parent and no WorldPose; a given pose is a world pose in either
    // mode.
    ParentMode Mode = ParentMode::KeepLocal;
    // A world pose to end with; without one the copy keeps the local values it was built with
    // (for KeepWorld: the world pose it had as a root).
    std::optional<std::pair<glm::vec3, glm::quat>> WorldPose;
};

// 1. Build the root where the pose can be set: under the parent for KeepLocal, else as a root
//    (of the parent's scene, so KeepWorld does not move it across scenes later).
// 2. Once built, set the world pose asked for, then move under the parent keeping it.
TreeBuilder::Placement BuildPlacement(const Destination& destination) {
    if (destination.Parent == nullptr) {
        return {};
    }
    // Local values mean the same under the new parent, so the copy can be created there at once
    // and Place has nothing left to do.
    if (destination.Mode == ParentMode::KeepLocal && !destination.WorldPose) {
        return TreeBuilder::Placement{nullptr, destination.Parent};
    }
    return TreeBuilder::Placement{&destination.Parent->GetGameObject().GetScene(), nullptr};
}

void Place(GameObject& root, const Destination& destination) {
    Transform& transform = root.GetTransform();
    // The pose goes in before the move below, because KeepWorld preserves whatever pose the root
    // has at that moment.
    if (destination.WorldPose) {
        transform.SetPositionAndRotation(destination.WorldPose->first,
                                         destination.WorldPose->second);
    }
    // A copy built directly under its parent is skipped here and so keeps its local values.
    if (destination.Parent != nullptr && transform.Parent() != destination.Parent) {
        transform.SetParent(destination.Parent, ParentMode::KeepWorld);
    }
}

// ---- Copies of live objects ----

struct CopiedComponent {
    // A bare pointer, so the original must stay alive until CopyFields has run; the copy is held
    // by a Ref and checked before use.
    const Component* Source;
    Ref<Component> Copy;
    const TypeInfo* Type;
};

// Works in two passes, in this order: CopyObject creates the objects and components and records
// each original beside its copy, then CopyFields writes the fields with the help of that record.
// Both containers only grow, so one instance serves one copied tree.
class TreeCopier {
public:
    GameObject& CopyObject(const GameObject& source, const TreeBuilder::Placement& where) {
        // Taken before the copy exists: a copy made under its own original must not copy itself.
        std::vector<const GameObject*> children;
        for (std::size_t i = 0; i < source.ChildCount(); ++i) {
            children.push_back(&source.GetChild(i));
        }
        GameObject& copy =
            where.Parent != nullptr      ? GameObject::Create(source.Name(), *where.Parent)
            : where.IntoScene != nullptr ? GameObject::Create(source.Name(), *where.IntoScene)
                                         : GameObject::Create(source.Name());
        copy.SetTag(source.Tag());
        copy.SetLayer(source.Layer());
        if (!source.ActiveSelf()) {
            copy.SetActive(false);
        }
        const Transform& from = source.GetTransform();
        Transform& to = copy.GetTransform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        // Object and Transform are recorded separately, since a field may refer to either one.
        copies[&source] = &copy;
        copies[&from] = &to;

        const TypeRegistry& registry = TypeRegistry::Instance();
        for (std::size_t i = 0; i < source.ComponentCount(); ++i) {
            const Component& component = source.GetComponentAt(i);
            // The new object already has its Transform, filled in above, so a second one must not
            // be added.
            if (dynamic_cast<const Transform*>(&component) != nullptr) {
                continue;
            }
            const TypeInfo* type = registry.TypeOf(component);
            // A component left out here gets no entry in `copies`, so references to it from inside
            // the tree keep pointing at the original.
            if (type == nullptr || !type->CanCreate()) {
                Log::Warning("[" + source.Name() + ":" + registry.NameOf(component) +
                                 "] left out of the copy: " +
                                 (type == nullptr ? "its type is not registered"
                                                  : "the registry cannot create it"),
                             &source);
                continue;
            }
            Component& added = copy.AddComponent(type->Create());
            added.SetEnabled(component.Enabled());
            copies[&component] = &added;
            components.push_back(CopiedComponent{&component, Ref<Component>(added), type});
        }
        // Each child is created under the copy's Transform, in the order of the list taken at the
        // start. `where` therefore matters only for the top object.
        for (const GameObject* child : children) {
            CopyObject(*child, TreeBuilder::Placement{nullptr, &to});
        }
        return copy;
    }

    // Every field once the whole tree exists, so references to any part of it can be remapped.
    void CopyFields() {
        for (const CopiedComponent& item : components) {
            Component* copy = item.Copy.Get();
            // The component may have been destroyed since it was added; its fields are then passed
            // over.
            if (copy == nullptr) {
                continue;
            }
            for (const FieldInfo* field : item.Type->Fields()) {
                if (field->IsReadOnly()) {
                    continue;
                }
                Value value = field->Get(*item.Source);
                // Redirects references in the local value before it is written, so the copy is
                // never given a reference to an original that has a recorded copy.
                Remap(value);
                if (!field->Set(*copy, value)) {
                    Log::Warning("[" + copy->GetGameObject().Name() + ":" + item.Type->Name() +
                                     "] field '" + field->Name() + "' could not be copied",
                                 copy);
                }
            }
        }
    }

private:
    // Goes down through lists and structs to reach nested references. A list holding a copied
    // child and an outside object becomes the child's copy and the same outside object. Null
    // references and other kinds of value stay as they are.
    void Remap(Value& value) const {
        if (auto* reference = value.Get<Ref<Object>>()) {
            if (const auto at = copies.find(reference->Get()); at != copies.end()) {
                *reference = Ref<Object>(at->second);
            }
        } else if (auto* items = value.Get<Value::List>()) {
            for (Value& item : *items) {
                Remap(item);
            }
        } else if (auto* members = value.Get<Value::Struct>()) {
            for (Value::Member& member : *members) {
                Remap(member.Data);
            }
        }
    }

    // From each original object, Transform and component to its copy, for the whole tree.
    std::unordered_map<const Object*, Object*> copies;
    std::vector<CopiedComponent> components;
};

// The batch is declared first and so ends last, after the pose and all fields have been written.
GameObject& CopyLive(const GameObject& original, const Destination& destination) {
    const ActivationBatch batch;
    TreeCopier copier;
    GameObject& copy = copier.CopyObject(original, BuildPlacement(destination));
    // The local values copied so far are relative to the original's parent. An original at local
    // (1, 0, 0) under an unrotated, unscaled parent at (2, 0, 0) would land at (1, 0, 0) as a
    // root; writing the world pose puts it at (3, 0, 0).
    if (!destination.WorldPose &&
        (destination.Parent == nullptr || destination.Mode == ParentMode::KeepWorld)) {
        // Plain and KeepWorld copies start where the original is in the world.
        const Transform& from = original.GetTransform();
        copy.GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
        // Only a copy that will move under a parent with KeepWorld takes the world scale. With
        // local scale 2 under a parent of scale 3, it gets 6, while a plain copy keeps 2.
        if (destination.Parent != nullptr) {
            copy.GetTransform().SetLocalScale(from.LossyScale());
        }
    }
    Place(copy, destination);
    copier.CopyFields();
    return copy;
}

// ---- Copies of templates ----

GameObject* BuildFromTemplate(const Template& source, const Destination& destination) {
    const ActivationBatch batch;
    ContentReporter reporter;
    TreeBuilder builder(source.Catalogue(), reporter);
    GameObject* root = builder.BuildTemplate(source, BuildPlacement(destination));
    // Without a root there is nothing to place, and no fields are applied.
    if (root == nullptr) {
        return nullptr;
    }
    Place(*root, destination);
    // Uses the same builder that made the tree, after placement, matching the order in CopyLive.
    builder.ApplyFields();
    return root;
}

// Missing content is logged as an error and an unknown name as a warning; both give null, which
// callers must test before using the template.
const Template* NamedTemplate(std::string_view name) {
    if (!Content::HasCurrent()) {
        Log::Error("InstantiateTemplate('" + std::string(name) + "'): no content is loaded");
        return nullptr;
    }
    Content& content = Content::Current();
    const Template* source = content.Catalogue().FindTemplate(name);
    if (source == nullptr) {
        Log::Warning("InstantiateTemplate: unknown template '" + std::string(name) + "'");
    }
    return source;
}

}  // namespace

GameObject& Instantiate(const GameObject& original) {
    return CopyLive(original, Destination{});
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation) {
    return CopyLive(original, Destination{nullptr, ParentMode::KeepLocal, {{position, rotation}}});
}

GameObject& Instantiate(const GameObject& original, Transform& parent, ParentMode mode) {
    return CopyLive(original, Destination{&parent, mode, std::nullopt});
}

// Built first as a root in the parent's scene, then posed, then moved. Position (5, 0, 0) under an
// unrotated, unscaled parent at (2, 0, 0) ends as local (3, 0, 0).
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform& parent) {
    return CopyLive(original, Destination{&parent, ParentMode::KeepWorld, {{position, rotation}}});
}

GameObject* Instantiate(const Template& source) {
    return BuildFromTemplate(source, Destination{});
}

GameObject* Instantiate(const Template& source, const glm::vec3& position,
                        const glm::quat& rotation) {
    return BuildFromTemplate(source,
                             Destination{nullptr, ParentMode::KeepLocal, {{position, rotation}}});
}

// A template root written at (0, 1, 0) ends at that world position with KeepWorld, and at that
// offset from the parent with KeepLocal.
GameObject* Instantiate(const Template& source, Transform& parent, ParentMode mode) {
    return BuildFromTemplate(source, Destination{&parent, mode, std::nullopt});
}

GameObject* Instantiate(const Template& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform& parent) {
    return BuildFromTemplate(source,
                             Destination{&parent, ParentMode::KeepWorld, {{position, rotation}}});
}

// Null can mean that the lookup failed or that the template's root could not be built.
GameObject* InstantiateTemplate(std::string_view name) {
    const Template* source = NamedTemplate(name);
    return source != nullptr ? Instantiate(*source) : nullptr;
}

GameObject* InstantiateTemplate(std::string_view name, const glm::vec3& position,
                                const glm::quat& rotation) {
    const Template* source = NamedTemplate(name);
    return source != nullptr ? Instantiate(*source, position, rotation) : nullptr;
}

GameObject* InstantiateTemplate(std::string_view name, Transform& parent, ParentMode mode) {
    const Template* source = NamedTemplate(name);
    return source != nullptr ? Instantiate(*source, parent, mode) : nullptr;
}

GameObject* InstantiateTemplate(std::string_view name, const glm::vec3& position,
                                const glm::quat& rotation, Transform& parent) {
    const Template* source = NamedTemplate(name);
    return source != nullptr ? Instantiate(*source, position, rotation, parent) : nullptr;
}

}  // namespace engine

/*
 * Turns a written reference into a live object: it splits off an optional component type, picks a
 * root by the first step of the path and goes down one child for each further step. The hierarchy
 * is read as it stands at the time of the call, so names, child order and the roots recorded so
 * far decide the answer. Failure is a null result, with the reason left in the caller's string.
 */
#include "engine/content/FileScope.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

GameObject* ChildNamed(const GameObject& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        GameObject& child = parent.GetChild(i);
        if (child.Name() == name) {
            return &child;
        }
    }
    return nullptr;
}

}  // namespace

FileScope::FileScope(std::string file, std::string templateRootName)
    : File(std::move(file)), TemplateRootName(std::move(templateRootName)) {}

Object* FileScope::Resolve(std::string_view reference, std::string& problem) const {
    std::string_view path = reference;
    std::string_view typeName;
    // The last colon splits, so "Robot/Head:Pim.Renderer" gives "Robot/Head" and "Pim.Renderer".
    // With nothing after the colon the type is empty and the object itself is the answer.
    if (const std::size_t colon = reference.rfind(':'); colon != std::string_view::npos) {
        path = reference.substr(0, colon);
        typeName = reference.substr(colon + 1);
    }
    const auto missing = [&] {
        problem = "no object at '" + std::string(path) + "'";
        if (!TemplateRootName.empty()) {
            problem += " (paths in this template begin with '" + TemplateRootName + "')";
        }
        return nullptr;
    };
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* at = nullptr;
    for (const Ref<GameObject>& root : Roots) {
        GameObject* live = root.Get();
        if (live == nullptr) {
            continue;
        }
        // In a template the written root name stands for the first live root, whatever that root
        // is called now.
        if (TemplateRootName.empty() ? live->Name() == first : TemplateRootName == first) {
            at = live;
            break;
        }
    }
    if (at == nullptr) {
        return missing();
    }
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // `slash` does not change, so the loop ends by break or return; a path without a slash skips
    // it and yields the root. "Robot/Arm/Hand" looks for "Arm", then "Hand".
    while (slash != std::string_view::npos) {
        const std::size_t next = rest.find('/');
        at = ChildNamed(*at, rest.substr(0, next));
        if (at == nullptr) {
            return missing();
        }
        if (next == std::string_view::npos) {
            break;
        }
        rest = rest.substr(next + 1);
    }
    if (typeName.empty()) {
        return at;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (type == nullptr || type->Category() != TypeCategory::Component) {
        problem = "unknown component type '" + std::string(typeName) + "' in '" +
                  std::string(reference) + "'";
        return nullptr;
    }
    for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
        Component& component = at->GetComponentAt(i);
        if (type->IsInstance(component)) {
            return &component;
        }
    }
    problem = "'" + std::string(path) + "' has no " + type->Name();
    return nullptr;
}

}  // namespace engine

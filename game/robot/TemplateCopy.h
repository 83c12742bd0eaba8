#pragma once
// Copies of templates that must carry a component of a known type on their root (a robot box, an
// empty robot model), as the workshop makes them.

#include <string>
#include <string_view>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Pim {

// A copy of the template `name`, under `parent` (with the template's local pose) or as a root,
// named after the template; its T. A missing template, or one whose root has no T, logs an error
// naming `what`, leaves no copy behind and gives null.
template <class T>
T* InstantiateWith(std::string_view name, engine::Transform* parent, std::string_view what) {
    engine::GameObject* copy = parent != nullptr ? engine::InstantiateTemplate(name, *parent)
                                                 : engine::InstantiateTemplate(name);
    T* found = copy != nullptr ? copy->GetComponent<T>() : nullptr;
    if (found == nullptr) {
        engine::Log::Error("The " + std::string(what) + " template '" + std::string(name) +
                           "' makes no " + std::string(what));
        if (copy != nullptr) {
            copy->SetActive(false);
            engine::Destroy(*copy);
        }
        return nullptr;
    }
    copy->SetName(std::string(name));
    return found;
}

}  // namespace Pim

/*
 * Reads the variant behind a state value and turns it into an object, a transform or log text. The
 * object readers go through the handle on each call, so their answer can change to null between
 * two calls.
 */
#include "game/ai/StateValue.h"

#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Pim::AI {

bool StateValue::IsNone() const {
    if (std::holds_alternative<std::monostate>(value)) {
        // Only the empty alternative counts here; an empty string or the number 0 is still a
        // value.
        return true;
    }
    if (const auto* object = std::get_if<engine::Ref<engine::Object>>(&value)) {
        return object->Get() == nullptr;
    }
    return false;
}

engine::Object* StateValue::Object() const {
    const auto* object = std::get_if<engine::Ref<engine::Object>>(&value);
    return object != nullptr ? object->Get() : nullptr;
}

engine::Transform* StateValue::Transform() const {
    engine::Object* object = Object();
    // A null object fails all three casts and ends at the null return.
    if (auto* transform = dynamic_cast<engine::Transform*>(object)) {
        return transform;
    }
    if (auto* component = dynamic_cast<engine::Component*>(object)) {
        return &component->GetTransform();
    }
    if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) {
        return &gameObject->GetTransform();
    }
    return nullptr;
}

std::string StateValue::Describe() const {
    // Tested first, so a handle to a destroyed object gives "none" and not an empty text.
    if (IsNone()) {
        return "none";
    }
    if (engine::Object* object = Object()) {
        return std::string(object->ObjectName());
    }
    if (const std::string* text = Text()) {
        return *text;
    }
    // Default stream formatting keeps six significant digits: 2.0 prints as 2, and 1234567 as
    // 1.23457e+06.
    std::ostringstream out;
    if (const float* number = Number()) {
        out << *number;
    } else if (const glm::vec3* point = Point()) {
        out << "(" << point->x << ", " << point->y << ", " << point->z << ")";
    }
    return out.str();
}

}  // namespace Pim::AI

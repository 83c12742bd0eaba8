#pragma once

// StateValue: the value one behaviour hands to the next (a target object, a string, a number or
// a point), called the state object in scene data and logs. An object is held by a handle, so a
// target destroyed meanwhile reads as no value at all.

#include <string>
#include <utility>
#include <variant>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Pim::AI {

class StateValue {
public:
    StateValue() = default;
    StateValue(engine::Object& object) : value(engine::Ref<engine::Object>(object)) {}  // NOLINT
    StateValue(engine::Ref<engine::Object> object) : value(std::move(object)) {}        // NOLINT
    StateValue(std::string text) : value(std::move(text)) {}                            // NOLINT
    StateValue(const char* text) : value(std::string(text)) {}                          // NOLINT
    StateValue(float number) : value(number) {}                                         // NOLINT
    StateValue(const glm::vec3& point) : value(point) {}                                // NOLINT

    // No value, or an object that no longer exists.
    bool IsNone() const;
    void Reset() { value = std::monostate{}; }

    // Each is null unless the value is of that kind.
    const float* Number() const { return std::get_if<float>(&value); }
    const std::string* Text() const { return std::get_if<std::string>(&value); }
    const glm::vec3* Point() const { return std::get_if<glm::vec3>(&value); }
    engine::Object* Object() const;
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(Object());
    }
    // The value itself when it is a transform, the transform of a component or a game object,
    // otherwise null.
    engine::Transform* Transform() const;

    // For logs: "none", the object's name, the text, the number or "(x, y, z)".
    std::string Describe() const;

private:
    std::variant<std::monostate, engine::Ref<engine::Object>, std::string, float, glm::vec3> value;
};

}  // namespace Pim::AI

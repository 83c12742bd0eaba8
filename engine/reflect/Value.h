#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// What a Value holds.
enum class ValueType {
    Empty,
    Bool,
    Int,    // std::int64_t: every integer field and enum numbers
    Float,  // double: float and double fields
    String,
    Vec2,
    Vec3,
    Vec4,  // also colours (r, g, b, a)
    Quat,
    Reference,  // Ref<Object>: a game object or a component (a Transform included)
    List,       // Value::List
    Struct,     // Value::Struct: named members, in order
    Curve,      // engine::AnimationCurve: curve fields, optional ones included
};

// A field's value in a form that needs no knowledge of the C++ type: what the type registry reads
// from and writes to designer fields, what content files turn into, what instantiation copies and
// what the tweak panel edits. Cheap to copy for the small kinds; lists and structs copy deeply.
class Value {
public:
    struct Member;
    using List = std::vector<Value>;
    using Struct = std::vector<Member>;

    Value();
    Value(bool value);              // NOLINT(google-explicit-constructor): values convert.
    Value(int value);               // NOLINT(google-explicit-constructor)
    Value(std::int64_t value);      // NOLINT(google-explicit-constructor)
    Value(float value);             // NOLINT(google-explicit-constructor)
    Value(double value);            // NOLINT(google-explicit-constructor)
    Value(std::string value);       // NOLINT(google-explicit-constructor)
    Value(const char* value);       // NOLINT(google-explicit-constructor)
    Value(const glm::vec2& value);  // NOLINT(google-explicit-constructor)
    Value(const glm::vec3& value);  // NOLINT(google-explicit-constructor)
    Value(const glm::vec4& value);  // NOLINT(google-explicit-constructor)
    Value(const glm::quat& value);  // NOLINT(google-explicit-constructor)
    Value(Ref<Object> value);       // NOLINT(google-explicit-constructor)
    Value(List value);              // NOLINT(google-explicit-constructor)
    Value(Struct value);            // NOLINT(google-explicit-constructor)
    Value(AnimationCurve value);    // NOLINT(google-explicit-constructor)

    ValueType Type() const { return static_cast<ValueType>(data.index()); }
    bool IsEmpty() const { return Type() == ValueType::Empty; }

    // The held value when it is a T (one of the types above), else null.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&data);
    }
    template <class T>
    T* Get() {
        return std::get_if<T>(&data);
    }

    // A number as a double (Int or Float), else null.
    std::optional<double> AsNumber() const;

    // The member called `name` of a Struct value, else null.
    const Value* FindMember(std::string_view name) const;

    // Short readable text for log messages: true, 3, 2.5, "text", (1, 2, 3), ref Door, [..], {..},
    // curve of 2 keys.
    std::string Describe() const;

    // Deep comparison; references compare by their current target.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2, glm::vec3,
                 glm::vec4, glm::quat, Ref<Object>, List, Struct, AnimationCurve>
        data;
};

struct Value::Member {
    std::string Name;
    Value Data;

    friend bool operator==(const Member& a, const Member& b) = default;
};

// Defined once Member is complete: each one may need to destroy any alternative.
inline Value::Value() = default;
inline Value::Value(bool value) : data(value) {}
inline Value::Value(int value) : data(std::int64_t{value}) {}
inline Value::Value(std::int64_t value) : data(value) {}
inline Value::Value(float value) : data(double{value}) {}
inline Value::Value(double value) : data(value) {}
inline Value::Value(std::string value) : data(std::move(value)) {}
inline Value::Value(const char* value) : data(std::string(value)) {}
inline Value::Value(const glm::vec2& value) : data(value) {}
inline Value::Value(const glm::vec3& value) : data(value) {}
inline Value::Value(const glm::vec4& value) : data(value) {}
inline Value::Value(const glm::quat& value) : data(value) {}
inline Value::Value(Ref<Object> value) : data(std::move(value)) {}
inline Value::Value(List value) : data(std::move(value)) {}
inline Value::Value(Struct value) : data(std::move(value)) {}
inline Value::Value(AnimationCurve value) : data(std::move(value)) {}

// "a bool", "an int", "a float", ... for messages.
std::string_view ValueTypeName(ValueType type);

}  // namespace engine

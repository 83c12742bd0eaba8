/*
 * Reads, compares and describes Values without knowing the C++ field they came from. Everything
 * branches on Type(), which is the index of the variant's current alternative, and then fetches
 * that alternative with Get. The text made here is for messages and is not meant to be read back,
 * since it rounds numbers and shortens lists and structs to their size.
 */
#include "engine/reflect/Value.h"

#include <array>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

std::string Number(double value) {
    std::array<char, 32> text{};
    // %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5" and 1234567 gives
    // "1.23457e+06". The longest results stay well below 32 characters.
    std::snprintf(text.data(), text.size(), "%g", value);
    return text.data();
}

// N is not checked against the vector, so it must not exceed its length. A vec3 of 1, 2.5 and 0
// gives "(1, 2.5, 0)".
template <class Vector, int N>
std::string Components(const Vector& vector) {
    std::string text = "(";
    for (int i = 0; i < N; ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += Number(vector[i]);
    }
    return text + ")";
}

}  // namespace

std::optional<double> Value::AsNumber() const {
    if (const auto* integer = Get<std::int64_t>()) {
        // Integers beyond 2^53 may be rounded here. A Bool does not count as a number.
        return static_cast<double>(*integer);
    }
    if (const auto* real = Get<double>()) {
        return *real;
    }
    return std::nullopt;
}

const Value* Value::FindMember(std::string_view name) const {
    if (const auto* members = Get<Struct>()) {
        // The first member of that name wins. The pointer leads into this Value and is only good
        // while its members stay in place.
        for (const Member& member : *members) {
            if (member.Name == name) {
                return &member.Data;
            }
        }
    }
    return nullptr;
}

std::string Value::Describe() const {
    // The Get calls are dereferenced unchecked because Type() has just named the alternative. That
    // holds only while ValueType lists its kinds in the same order as the variant in Value.h.
    switch (Type()) {
        case ValueType::Empty:
            return "nothing";
        case ValueType::Bool:
            return *Get<bool>() ? "true" : "false";
        case ValueType::Int:
            return std::to_string(*Get<std::int64_t>());
        case ValueType::Float:
            return Number(*Get<double>());
        case ValueType::String:
            return "\"" + *Get<std::string>() + "\"";
        case ValueType::Vec2:
            return Components<glm::vec2, 2>(*Get<glm::vec2>());
        case ValueType::Vec3:
            return Components<glm::vec3, 3>(*Get<glm::vec3>());
        case ValueType::Vec4:
            return Components<glm::vec4, 4>(*Get<glm::vec4>());
        case ValueType::Quat: {
            const glm::quat& q = *Get<glm::quat>();
            // Copied by component name, so the text reads x, y, z, w.
            return "quat" + Components<glm::vec4, 4>(glm::vec4(q.x, q.y, q.z, q.w));
        }
        case ValueType::Reference: {
            const Object* target = Get<Ref<Object>>()->Get();
            return target != nullptr ? "ref " + std::string(target->ObjectName()) : "ref none";
        }
        case ValueType::List:
            return "[" + std::to_string(Get<List>()->size()) + " items]";
        case ValueType::Struct:
            return "{" + std::to_string(Get<Struct>()->size()) + " members}";
        case ValueType::Curve: {
            const std::size_t keys = Get<AnimationCurve>()->KeyCount();
            return "curve of " + std::to_string(keys) + (keys == 1 ? " key" : " keys");
        }
    }
    return "?";
}

bool operator==(const Value& a, const Value& b) {
    // Int 1 and Float 1.0 are unequal, as their types differ. This test also ensures that b holds
    // a reference before it is dereferenced below.
    if (a.Type() != b.Type()) {
        return false;
    }
    if (a.Type() == ValueType::Reference) {
        return a.Get<Ref<Object>>()->Get() == b.Get<Ref<Object>>()->Get();
    }
    // Lists and structs compare element by element through this same operator, so references
    // nested in them also compare by target. The order of struct members counts.
    return a.data == b.data;
}

// The names carry their article so that they fit straight into a sentence. They are literals, so
// the returned view stays valid.
std::string_view ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Empty:
            return "nothing";
        case ValueType::Bool:
            return "a bool";
        case ValueType::Int:
            return "an int";
        case ValueType::Float:
            return "a number";
        case ValueType::String:
            return "a string";
        case ValueType::Vec2:
            return "a vec2";
        case ValueType::Vec3:
            return "a vec3";
        case ValueType::Vec4:
            return "a vec4";
        case ValueType::Quat:
            return "a quaternion";
        case ValueType::Reference:
            return "a reference";
        case ValueType::List:
            return "a list";
        case ValueType::Struct:
            return "a struct";
        case ValueType::Curve:
            return "a curve";
    }
    return "?";
}

}  // namespace engine

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/Value.h"

// How C++ types map onto field kinds and Values.
//
// FieldTraits<T> exists for every type a designer field (or an event-callable method's parameter)
// may have: bool, integers, float, double, std::string, glm::vec2/3/4, glm::quat, engine::Color,
// enums, Ref<GameObject>/Ref<Transform>/Ref<SomeComponent>, std::vector of any of these, plain
// structs with a Reflect function, engine::AnimationCurve and std::optional<AnimationCurve>,
// EventHook (EventHook.h) and engine::Value itself. Each has
//   static FieldType Describe();
//   static Value ToValue(const T& value);
//   static bool FromValue(const Value& value, T& out);   // false (out unchanged) when it does not
//   fit
// A module that brings a new value type (a layer mask type, say) adds a specialisation next to
// that type.

namespace engine {

template <class T>
class TypeBuilder;
class TypeInfo;

// The registration of T (registering it on first use when T has a Reflect function). Defined in
// TypeRegistry.h, which every user of the registry includes.
template <class T>
const TypeInfo& ReflectedType();

namespace detail {
Value StructToValue(const TypeInfo& type, const void* object);
bool StructFromValue(const TypeInfo& type, const Value& value, void* object);
std::optional<std::int64_t> EnumNumberByName(std::type_index enumType, std::string_view name);

template <class T>
bool AcceptsObject(const Object& object) {
    if constexpr (std::is_same_v<T, Object>) {
        static_cast<void>(object);
        return true;
    } else {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
}
}  // namespace detail

// A type with its own registration function: `static void Reflect(engine::TypeBuilder<T>& type)`.
template <class T>
concept Reflectable = requires(TypeBuilder<T>& type) {
    T::Reflect(type);
};

template <class T>
struct FieldTraits;  // undefined: T is not a field type

// T can be a designer field (FieldTraits<T> is defined).
template <class T>
concept FieldValue = requires {
    FieldTraits<T>::Describe();
};

// The field type of T, made once.
template <FieldValue T>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<T>::Describe();
    return type;
}

namespace detail {
template <class T>
FieldType Simple(FieldKind kind) {
    FieldType type;
    type.Kind = kind;
    type.CppType = typeid(T);
    return type;
}

// A whole number that fits [min, max] from an Int or a whole Float.
inline std::optional<std::int64_t> WholeNumber(const Value& value, std::int64_t min,
                                               std::int64_t max) {
    std::int64_t number = 0;
    if (const auto* integer = value.Get<std::int64_t>()) {
        number = *integer;
    } else if (const auto* real = value.Get<double>()) {
        // 2^63 is exact in a double; anything at or past it does not fit an int64.
        if (!std::isfinite(*real) || std::floor(*real) != *real || *real < -9.2233720368547758e18 ||
            *real >= 9.2233720368547758e18) {
            return std::nullopt;
        }
        number = static_cast<std::int64_t>(*real);
    } else {
        return std::nullopt;
    }
    if (number < min || number > max) {
        return std::nullopt;
    }
    return number;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static FieldType Describe() { return detail::Simple<bool>(FieldKind::Bool); }
    static Value ToValue(bool value) { return value; }
    static bool FromValue(const Value& value, bool& out) {
        if (const auto* held = value.Get<bool>()) {
            out = *held;
            return true;
        }
        return false;
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldTraits<T> {
    static constexpr std::int64_t Min() {
        return static_cast<std::int64_t>(std::numeric_limits<T>::min());
    }
    static constexpr std::int64_t Max() {
        if constexpr (std::numeric_limits<T>::max() >
                      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::numeric_limits<std::int64_t>::max();
        } else {
            return static_cast<std::int64_t>(std::numeric_limits<T>::max());
        }
    }
    static FieldType Describe() {
        FieldType type = detail::Simple<T>(FieldKind::Int);
        type.IntMin = Min();
        type.IntMax = Max();
        return type;
    }
    static Value ToValue(T value) { return static_cast<std::int64_t>(value); }
    static bool FromValue(const Value& value, T& out) {
        if (const auto number = detail::WholeNumber(value, Min(), Max())) {
            out = static_cast<T>(*number);
            return true;
        }
        return false;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldTraits<T> {
    static FieldType Describe() {
        return detail::Simple<T>(std::is_same_v<T, float> ? FieldKind::Float : FieldKind::Double);
    }
    static Value ToValue(T value) { return static_cast<double>(value); }
    static bool FromValue(const Value& value, T& out) {
        if (const auto number = value.AsNumber()) {
            out = static_cast<T>(*number);
            return true;
        }
        return false;
    }
};

template <>
struct FieldTraits<std::string> {
    static FieldType Describe() { return detail::Simple<std::string>(FieldKind::String); }
    static Value ToValue(const std::string& value) { return value; }
    static bool FromValue(const Value& value, std::string& out) {
        if (const auto* held = value.Get<std::string>()) {
            out = *held;
            return true;
        }
        return false;
    }
};

namespace detail {
// Vectors, quaternions: the Value holds exactly the glm type.
template <class T, FieldKind K>
struct GlmTraits {
    static FieldType Describe() { return Simple<T>(K); }
    static Value ToValue(const T& value) { return value; }
    static bool FromValue(const Value& value, T& out) {
        if (const auto* held = value.Get<T>()) {
            out = *held;
            return true;
        }
        return false;
    }
};
}  // namespace detail

template <>
struct FieldTraits<glm::vec2> : detail::GlmTraits<glm::vec2, FieldKind::Vec2> {};
template <>
struct FieldTraits<glm::vec3> : detail::GlmTraits<glm::vec3, FieldKind::Vec3> {};
template <>
struct FieldTraits<glm::vec4> : detail::GlmTraits<glm::vec4, FieldKind::Vec4> {};
template <>
struct FieldTraits<glm::quat> : detail::GlmTraits<glm::quat, FieldKind::Quat> {};

template <>
struct FieldTraits<Color> {
    static FieldType Describe() { return detail::Simple<Color>(FieldKind::Color); }
    static Value ToValue(const Color& value) { return value.ToVector(); }
    static bool FromValue(const Value& value, Color& out) {
        if (const auto* held = value.Get<glm::vec4>()) {
            out = Color::FromVector(*held);
            return true;
        }
        return false;
    }
};

// Enums travel as their number; a name is accepted too when the enum is registered.
template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
    using Underlying = std::underlying_type_t<T>;
    static FieldType Describe() {
        FieldType type = detail::Simple<T>(FieldKind::Enum);
        type.NamedType = typeid(T);
        type.IntMin = FieldTraits<Underlying>::Min();
        type.IntMax = FieldTraits<Underlying>::Max();
        return type;
    }
    static Value ToValue(T value) { return static_cast<std::int64_t>(value); }
    static bool FromValue(const Value& value, T& out) {
        std::optional<std::int64_t> number;
        if (const auto* name = value.Get<std::string>()) {
            number = detail::EnumNumberByName(typeid(T), *name);
        } else {
            number = detail::WholeNumber(value, FieldTraits<Underlying>::Min(),
                                         FieldTraits<Underlying>::Max());
        }
        if (!number) {
            return false;
        }
        out = static_cast<T>(*number);
        return true;
    }
};

// References hold the target object; an empty Value or an empty reference clears the field. A
// game object given to a component reference picks its first component of that type (see
// FitReference), so content and event arguments can name objects.
template <class T>
requires std::is_base_of_v<Object, T>
struct FieldTraits<Ref<T>> {
    static FieldType Describe() {
        FieldType type = detail::Simple<Ref<T>>(FieldKind::Reference);
        type.NamedType = typeid(T);
        if constexpr (std::is_same_v<T, GameObject>) {
            type.Target = ReferenceTarget::GameObject;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            type.Target = ReferenceTarget::Component;
        } else {
            type.Target = ReferenceTarget::Object;
        }
        type.Accepts = &detail::AcceptsObject<T>;
        return type;
    }
    static Value ToValue(const Ref<T>& value) { return Ref<Object>(value); }
    static bool FromValue(const Value& value, Ref<T>& out) {
        if (value.IsEmpty()) {
            out = Ref<T>();
            return true;
        }
        const auto* held = value.Get<Ref<Object>>();
        if (held == nullptr) {
            return false;
        }
        Object* target = held->Get();
        if (target == nullptr) {
            out = Ref<T>();
            return true;
        }
        Object* fit = FitReference(FieldTypeOf<Ref<T>>(), target);
        if (fit == nullptr) {
            return false;
        }
        out = Ref<T>(dynamic_cast<T*>(fit));
        return true;
    }
};

template <FieldValue E>
struct FieldTraits<std::vector<E>> {
    static FieldType Describe() {
        FieldType type = detail::Simple<std::vector<E>>(FieldKind::List);
        type.Element = &FieldTypeOf<E>();
        return type;
    }
    static Value ToValue(const std::vector<E>& value) {
        Value::List items;
        items.reserve(value.size());
        for (const E& item : value) {
            items.push_back(FieldTraits<E>::ToValue(item));
        }
        return items;
    }
    // All or nothing: one element that does not fit leaves the whole list unchanged.
    static bool FromValue(const Value& value, std::vector<E>& out) {
        const auto* items = value.Get<Value::List>();
        if (items == nullptr) {
            return false;
        }
        std::vector<E> converted(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            E element{};
            if (!FieldTraits<E>::FromValue((*items)[i], element)) {
                return false;
            }
            converted[i] = std::move(element);
        }
        out = std::move(converted);
        return true;
    }
    // Elements that want to know the component holding them (event hooks) are told.
    static void Adopt(std::vector<E>& value, Component& owner) requires
        requires(E& element, Component& holder) {
        FieldTraits<E>::Adopt(element, holder);
    }
    {
        for (E& element : value) {
            FieldTraits<E>::Adopt(element, owner);
        }
    }
};

// A plain struct with its own Reflect function travels as a Struct value of its fields. Members
// a Struct value does not mention keep their values, so a partial struct is an update.
template <class T>
requires(Reflectable<T> && !std::is_base_of_v<Object, T>) struct FieldTraits<T> {
    // Registers T, so that content finds its fields through the field type. (A struct cannot
    // hold fields of its own type, directly or in a list: its field type would be made while it
    // is being made.)
    static FieldType Describe() {
        ReflectedType<T>();
        FieldType type = detail::Simple<T>(FieldKind::Struct);
        type.NamedType = typeid(T);
        return type;
    }
    static Value ToValue(const T& value) {
        return detail::StructToValue(ReflectedType<T>(), &value);
    }
    static bool FromValue(const Value& value, T& out) {
        T updated = out;
        if (!detail::StructFromValue(ReflectedType<T>(), value, &updated)) {
            return false;
        }
        out = std::move(updated);
        return true;
    }
};

namespace detail {
// Every number of every key is finite: what the curve JSON reader lets into content, and what a
// field takes from anywhere else (a panel, a listener's constant), so no field holds a NaN curve.
bool IsFiniteCurve(const AnimationCurve& curve);
}  // namespace detail

// Curves travel whole, as the curve itself; content writes them in the JSON form of
// engine/anim/AnimationCurveJson.h.
template <>
struct FieldTraits<AnimationCurve> {
    static FieldType Describe() { return detail::Simple<AnimationCurve>(FieldKind::Curve); }
    static Value ToValue(const AnimationCurve& value) { return value; }
    static bool FromValue(const Value& value, AnimationCurve& out) {
        const auto* held = value.Get<AnimationCurve>();
        if (held == nullptr || !detail::IsFiniteCurve(*held)) {
            return false;
        }
        out = *held;
        return true;
    }
};

// An optional curve is an empty Value while it holds none, and an empty Value clears it.
template <>
struct FieldTraits<std::optional<AnimationCurve>> {
    static FieldType Describe() {
        FieldType type = detail::Simple<std::optional<AnimationCurve>>(FieldKind::Curve);
        type.Optional = true;
        return type;
    }
    static Value ToValue(const std::optional<AnimationCurve>& value) {
        return value ? Value(*value) : Value();
    }
    static bool FromValue(const Value& value, std::optional<AnimationCurve>& out) {
        if (value.IsEmpty()) {
            out.reset();
            return true;
        }
        AnimationCurve curve;
        if (!FieldTraits<AnimationCurve>::FromValue(value, curve)) {
            return false;
        }
        out = std::move(curve);
        return true;
    }
};

template <>
struct FieldTraits<Value> {
    static FieldType Describe() { return detail::Simple<Value>(FieldKind::Any); }
    static Value ToValue(const Value& value) { return value; }
    static bool FromValue(const Value& value, Value& out) {
        out = value;
        return true;
    }
};

}  // namespace engine

#pragma once

// LogValue: one value of a log message, already turned into its text, or "missing" (a null
// pointer, an empty handle, an empty optional, nullptr itself).
//
// The text of a value is its ordinary string form:
//   text (std::string, string_view, const char*)   as it is
//   bool                                           "true" / "false"
//   integers, enums                                decimal digits (enums by their number)
//   float, double                                  the shortest digits that read back as the same
//                                                  number ("0.5", "3", "1e+20", "nan", "inf")
//   glm vectors and quaternions                    "(1, 2, 3)" / "(x, y, z, w)"
//   engine::Color                                  "RGBA(1, 0.5, 0, 1)"
//   objects (reference, pointer or Ref)            the object's name
//   anything with an operator<< for std::ostream   what that writes
// Making a LogValue from a type with none of these does not compile.

#include <concepts>
#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"

namespace Pim::Utils {

std::string FormatNumber(float value);
std::string FormatNumber(double value);
std::string FormatVector(const float* components, int count);
std::string FormatColor(const engine::Color& color);

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRefHandle : std::false_type {};
template <class T>
struct IsRefHandle<engine::Ref<T>> : std::true_type {};

template <class T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};
}  // namespace detail

// The text of `value` (see the top of this header), or no value when `value` is missing.
template <class T>
std::optional<std::string> ToLogText(const T& value) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, bool>) {
        return std::string(value ? "true" : "false");
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_convertible_v<const D&, std::string_view> &&
                         !std::is_pointer_v<D>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        if constexpr (std::is_same_v<D, float>) {
            return FormatNumber(value);
        } else {
            return FormatNumber(static_cast<double>(value));
        }
    } else if constexpr (std::is_same_v<D, glm::vec2> || std::is_same_v<D, glm::vec3> ||
                         std::is_same_v<D, glm::vec4>) {
        return FormatVector(&value.x, static_cast<int>(D::length()));
    } else if constexpr (std::is_same_v<D, glm::quat>) {
        const float components[] = {value.x, value.y, value.z, value.w};
        return FormatVector(components, 4);
    } else if constexpr (std::is_same_v<D, engine::Color>) {
        return FormatColor(value);
    } else if constexpr (std::is_base_of_v<engine::Object, D>) {
        return std::string(value.ObjectName());
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<engine::Object,
                                           std::remove_cv_t<std::remove_pointer_t<D>>>) {
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value->ObjectName());
    } else if constexpr (detail::IsRefHandle<D>::value) {
        if (!value) {
            return std::nullopt;
        }
        return std::string(value->ObjectName());
    } else if constexpr (detail::IsOptional<D>::value) {
        if (!value.has_value()) {
            return std::nullopt;
        }
        return ToLogText(*value);
    } else {
        static_assert(detail::Streamable<D>, "LogValue: this type has no string form");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

class LogValue {
public:
    // A missing value.
    LogValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): values convert.

    template <class T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, LogValue>)
        LogValue(const T& value)  // NOLINT(google-explicit-constructor): values convert.
        : text(ToLogText(value)) {}

    bool IsMissing() const { return !text.has_value(); }
    // The text, or `missing` for a missing value.
    std::string TextOr(std::string_view missing) const {
        return text.has_value() ? *text : std::string(missing);
    }

private:
    std::optional<std::string> text;
};

}  // namespace Pim::Utils

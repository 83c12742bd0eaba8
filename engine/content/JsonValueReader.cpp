#include "engine/content/JsonValueReader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/anim/AnimationCurveJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Values nest through lists and structs; content never needs more than a few levels, and the
// limit keeps hostile input from exhausting the stack.
constexpr int MAX_VALUE_DEPTH = 32;

// An integer JSON number (or a whole float) as int64; nullopt when it is not whole or too big.
std::optional<std::int64_t> WholeJsonNumber(const Json& json) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) {
        return json.get<std::int64_t>();
    }
    if (json.is_number_float()) {
        const auto value = json.get<double>();
        if (!std::isfinite(value) || std::floor(value) != value || value < -9.2233720368547758e18 ||
            value >= 9.2233720368547758e18) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

// What a listener's constant is, as far as choosing among methods of one name goes: its JSON
// form, before it is read for the parameter of the method chosen.
ArgumentKind ConstantKind(const Json& json) {
    ArgumentKind kind;
    kind.Constant = true;
    if (json.is_boolean()) {
        kind.Form = ArgumentKind::Shape::Bool;
    } else if (json.is_number()) {
        kind.Form = ArgumentKind::Shape::Number;
    } else if (json.is_string()) {
        kind.Form = ArgumentKind::Shape::Text;
    } else if (json.is_object() && json.contains("ref")) {
        kind.Form = ArgumentKind::Shape::Object;
    } else {
        kind.Form = ArgumentKind::Shape::Composite;
    }
    return kind;
}

std::string ListNames(const TypeInfo& enumType) {
    std::string names;
    for (const EnumEntry& entry : enumType.EnumEntries()) {
        if (!names.empty()) {
            names += ", ";
        }
        names += entry.Name;
    }
    return names;
}

}  // namespace

std::string JsonPreview(const Json& json) {
    constexpr std::size_t LIMIT = 40;
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > LIMIT) {
        text = text.substr(0, LIMIT) + "...";
    }
    return text;
}

std::optional<glm::vec4> ParseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    glm::vec4 color(1.0F);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::optional<int> high = HexDigit(text[i]);
        const std::optional<int> low = HexDigit(text[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        color[static_cast<int>(i / 2)] = static_cast<float>(*high * 16 + *low) / 255.0F;
    }
    return color;
}

std::optional<std::vector<double>> JsonValueReader::Numbers(const Json& json, std::size_t min,
                                                            std::size_t max) {
    if (!json.is_array() || json.size() < min || json.size() > max) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    numbers.reserve(json.size());
    for (const Json& item : json) {
        if (!item.is_number()) {
            return std::nullopt;
        }
        const auto value = item.get<double>();
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

std::optional<glm::quat> JsonValueReader::Rotation(const Json& json) {
    if (json.is_number()) {
        const auto degrees = json.get<double>();
        if (!std::isfinite(degrees)) {
            return std::nullopt;
        }
        return math::FromEulerDegrees(glm::vec3(0.0F, 0.0F, static_cast<float>(degrees)));
    }
    const auto numbers = Numbers(json, 3, 4);
    if (!numbers) {
        return std::nullopt;
    }
    const auto& n = *numbers;
    if (n.size() == 3) {
        return math::FromEulerDegrees(glm::vec3(static_cast<float>(n[0]), static_cast<float>(n[1]),
                                                static_cast<float>(n[2])));
    }
    const glm::quat q(static_cast<float>(n[3]), static_cast<float>(n[0]), static_cast<float>(n[1]),
                      static_cast<float>(n[2]));
    const float length = glm::length(q);
    if (!std::isfinite(length) || length < 1e-6F) {
        return std::nullopt;
    }
    return q / length;
}

void JsonValueReader::Report(const std::string& where, const std::string& problem) const {
    if (context.Reporter != nullptr) {
        context.Reporter->Warn(context.File, context.ObjectPath, where + ": " + problem,
                               context.LogContext);
    }
}

std::optional<Value> JsonValueReader::Mismatch(const Json& json, const std::string& where,
                                               std::string_view expected) const {
    Report(where, "expected " + std::string(expected) + ", got " + JsonPreview(json));
    return std::nullopt;
}

std::optional<Value> JsonValueReader::Read(const Json& json, const FieldType& type,
                                           const std::string& where, int depth) const {
    if (depth > MAX_VALUE_DEPTH) {
        Report(where, "value nested too deeply");
        return std::nullopt;
    }
    switch (type.Kind) {
        case FieldKind::Bool:
            if (json.is_boolean()) {
                return Value(json.get<bool>());
            }
            return Mismatch(json, where, "true or false");
        case FieldKind::Int:
        case FieldKind::Enum: {
            if (type.Kind == FieldKind::Enum && json.is_string()) {
                const TypeInfo* enumType = type.ResolveNamedType();
                const auto name = json.get<std::string>();
                if (enumType == nullptr) {
                    Report(where, "the enum is not registered, so '" + name +
                                      "' cannot be looked up; write its number");
                    return std::nullopt;
                }
                const auto number = enumType->EnumNumber(name);
                if (!number) {
                    Report(where, "'" + name + "' is not a value of " + enumType->Name() + " (" +
                                      ListNames(*enumType) + ")");
                    return std::nullopt;
                }
                return Value(*number);
            }
            if (!json.is_number()) {
                return Mismatch(
                    json, where,
                    type.Kind == FieldKind::Enum ? "a name or a number" : "a whole number");
            }
            if (json.is_number_float() && std::floor(json.get<double>()) != json.get<double>()) {
                return Mismatch(json, where, "a whole number");
            }
            const auto number = WholeJsonNumber(json);
            if (!number || *number < type.IntMin || *number > type.IntMax) {
                Report(where, JsonPreview(json) + " is out of range (" +
                                  std::to_string(type.IntMin) + ".." + std::to_string(type.IntMax) +
                                  ")");
                return std::nullopt;
            }
            return Value(*number);
        }
        case FieldKind::Float:
        case FieldKind::Double:
            if (json.is_number() && std::isfinite(json.get<double>())) {
                return Value(json.get<double>());
            }
            return Mismatch(json, where, "a number");
        case FieldKind::String:
            if (json.is_string()) {
                return Value(json.get<std::string>());
            }
            return Mismatch(json, where, "a string");
        case FieldKind::Vec2:
            if (const auto n = Numbers(json, 2, 2)) {
                return Value(glm::vec2(static_cast<float>((*n)[0]), static_cast<float>((*n)[1])));
            }
            return Mismatch(json, where, "[x, y]");
        case FieldKind::Vec3:
            if (const auto n = Numbers(json, 3, 3)) {
                return Value(glm::vec3(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                       static_cast<float>((*n)[2])));
            }
            return Mismatch(json, where, "[x, y, z]");
        case FieldKind::Vec4:
            if (const auto n = Numbers(json, 4, 4)) {
                return Value(glm::vec4(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                       static_cast<float>((*n)[2]), static_cast<float>((*n)[3])));
            }
            return Mismatch(json, where, "[x, y, z, w]");
        case FieldKind::Quat:
            if (const auto rotation = Rotation(json)) {
                return Value(*rotation);
            }
            return Mismatch(json, where,
                            "a rotation (degrees about Z, [x, y, z] degrees or [x, y, z, w])");
        case FieldKind::Color:
            if (json.is_string()) {
                if (const auto color = ParseHexColor(json.get<std::string>())) {
                    return Value(*color);
                }
            } else if (const auto n = Numbers(json, 3, 4)) {
                const float alpha = n->size() == 4 ? static_cast<float>((*n)[3]) : 1.0F;
                return Value(glm::vec4(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                       static_cast<float>((*n)[2]), alpha));
            }
            return Mismatch(json, where, R"(a color ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]))");
        case FieldKind::Reference:
            return ReadReference(json, type, where);
        case FieldKind::List: {
            if (!json.is_array()) {
                return Mismatch(json, where, "a list");
            }
            if (type.Element == nullptr) {
                return std::nullopt;
            }
            Value::List items;
            items.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                auto item =
                    Read(json[i], *type.Element, where + "[" + std::to_string(i) + "]", depth + 1);
                if (!item) {
                    return std::nullopt;  // the list stays as it was; the element was reported
                }
                items.push_back(std::move(*item));
            }
            return Value(std::move(items));
        }
        case FieldKind::Struct:
            return ReadStruct(json, type, where, depth);
        case FieldKind::Curve: {
            if (json.is_null() && type.Optional) {
                return Value();
            }
            AnimationCurveJsonResult curve = AnimationCurveFromJson(json);
            if (!curve.Curve) {
                Report(where, "not a curve: " + curve.Error);
                return std::nullopt;
            }
            return Value(std::move(*curve.Curve));
        }
        case FieldKind::Event:
            return ReadListeners(json, type.HookArgument, where, depth);
        case FieldKind::Any:
            return ReadAny(json, where, depth);
    }
    return std::nullopt;
}

std::optional<Value> JsonValueReader::ReadReference(const Json& json, const FieldType& type,
                                                    const std::string& where) const {
    if (json.is_null()) {
        return Value(Ref<Object>());
    }
    const auto path = json.is_object() ? json.find("ref") : json.end();
    if (!json.is_object() || path == json.end() || !path->is_string() || json.size() != 1) {
        return Mismatch(json, where, R"({"ref": "Object/Path"} or null)");
    }
    const auto text = path->get<std::string>();
    if (context.Scope == nullptr) {
        Report(where, "references cannot point anywhere from here ('" + text + "')");
        return Value(Ref<Object>());
    }
    std::string problem;
    Object* target = context.Scope->Resolve(text, problem);
    if (target == nullptr) {
        Report(where, problem);
        return Value(Ref<Object>());
    }
    Object* fit = FitReference(type, target);
    if (fit == nullptr) {
        Report(where, "'" + text + "' has nothing that fits " + type.Describe());
        return Value(Ref<Object>());
    }
    return Value(Ref<Object>(fit));
}

std::optional<Value> JsonValueReader::ReadStruct(const Json& json, const FieldType& type,
                                                 const std::string& where, int depth) const {
    if (!json.is_object()) {
        return Mismatch(json, where, "an object of fields");
    }
    const TypeInfo* info = type.ResolveNamedType();
    if (info == nullptr) {
        Report(where, "its struct type is not registered");
        return std::nullopt;
    }
    Value::Struct members;
    for (const auto& [key, item] : json.items()) {
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) {
            Report(where, info->Name() + " has no field '" + key + "'");
            continue;
        }
        if (field->IsReadOnly()) {
            Report(where, info->Name() + "." + key + " is read-only");
            continue;
        }
        if (auto value = Read(item, field->Type(), where + "." + key, depth + 1)) {
            members.push_back(Value::Member{key, std::move(*value)});
        }
    }
    return Value(std::move(members));
}

// A listener reads like a PersistentListener struct, except that its constant argument takes
// the type of the parameter of the method it leads to, so "Argument": "Fast" can feed an enum
// parameter. The method is chosen as EventHook chooses it when invoked (by name and by the kind
// of the constant, or of what the hook passes), so a listener no method fits is reported here.
std::optional<Value> JsonValueReader::ReadListeners(const Json& json,
                                                    const ArgumentKind& hookArgument,
                                                    const std::string& where, int depth) const {
    if (!json.is_array()) {
        return Mismatch(json, where, "a list of listeners");
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    Value::List listeners;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& item = json[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            Mismatch(item, at, R"(a listener {"Target", "Component", "Method", "Argument"})");
            continue;
        }
        Value::Struct members;
        std::string componentName;
        std::string methodName;
        const Json* argument = nullptr;
        for (const auto& [key, member] : item.items()) {
            if (key == "Target") {
                if (auto target =
                        Read(member, FieldTypeOf<Ref<GameObject>>(), at + ".Target", depth + 1)) {
                    members.push_back(Value::Member{"Target", std::move(*target)});
                }
            } else if (key == "Component" || key == "Method") {
                if (!member.is_string()) {
                    Mismatch(member, at + "." + key, "a string");
                    continue;
                }
                (key == "Component" ? componentName : methodName) = member.get<std::string>();
                members.push_back(Value::Member{key, Value(member.get<std::string>())});
            } else if (key == "Argument") {
                argument = &member;
            } else {
                Report(at, "a listener has no '" + key + "'");
            }
        }
        if (componentName.empty() || methodName.empty()) {
            Report(at, "a listener needs a Component and a Method");
            continue;
        }
        const bool hasConstant = argument != nullptr && !argument->is_null();
        const TypeInfo* type = registry.Find(componentName);
        MethodResolution resolution;
        if (type == nullptr || type->Category() != TypeCategory::Component) {
            Report(at, "unknown component type '" + componentName + "'");
        } else {
            resolution = type->ResolveMethod(methodName,
                                             hasConstant ? ConstantKind(*argument) : hookArgument);
            if (!resolution.NameKnown) {
                Report(at, resolution.Problem);
            } else if (resolution.Method == nullptr &&
                       (resolution.NameTakesArgument || !hasConstant)) {
                Report(at, componentName + "." + methodName + " " + resolution.Problem);
            }
        }
        const MethodInfo* method = resolution.Method;
        if (hasConstant) {
            std::optional<Value> constant;
            if (resolution.NameKnown && !resolution.NameTakesArgument) {
                Report(at, componentName + "." + methodName +
                               " takes no argument; the constant is left out");
            } else if (method == nullptr) {
                // Kept as written, so that the listener refuses the call when invoked too.
                constant = ReadAny(*argument, at + ".Argument", depth + 1);
            } else {
                constant = Read(*argument, *method->Parameter(), at + ".Argument", depth + 1);
            }
            if (constant) {
                members.push_back(Value::Member{"Argument", std::move(*constant)});
            }
        }
        listeners.push_back(Value(std::move(members)));
    }
    return Value(std::move(listeners));
}

std::optional<Value> JsonValueReader::ReadAny(const Json& json, const std::string& where,
                                              int depth) const {
    if (depth > MAX_VALUE_DEPTH) {
        Report(where, "value nested too deeply");
        return std::nullopt;
    }
    if (json.is_null()) {
        return Value();
    }
    if (json.is_boolean()) {
        return Value(json.get<bool>());
    }
    if (json.is_number_integer() || json.is_number_unsigned()) {
        if (const auto number = WholeJsonNumber(json)) {
            return Value(*number);
        }
        return Value(json.get<double>());
    }
    if (json.is_number()) {
        return Value(json.get<double>());
    }
    if (json.is_string()) {
        return Value(json.get<std::string>());
    }
    if (json.is_array()) {
        Value::List items;
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto item = ReadAny(json[i], where + "[" + std::to_string(i) + "]", depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    if (json.is_object() && json.contains("ref")) {
        return ReadReference(json, FieldTypeOf<Ref<Object>>(), where);
    }
    if (json.is_object()) {
        Value::Struct members;
        for (const auto& [key, item] : json.items()) {
            auto value = ReadAny(item, where + "." + key, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            members.push_back(Value::Member{key, std::move(*value)});
        }
        return Value(std::move(members));
    }
    return Mismatch(json, where, "a value");
}

}  // namespace engine

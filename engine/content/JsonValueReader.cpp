/*
 * Converts one JSON value into a Value, steered by the field's type: Read switches on the kind,
 * checks the JSON's shape and either builds the Value or reports and gives up. Lists recurse
 * through Read and structs through ReadStruct, which calls Read again for its members, while
 * untyped values go through ReadAny, which picks the type from the JSON itself. Two outcomes must
 * be kept apart: nullopt means there is nothing to write, while a Value holding an empty Ref is a
 * real result that the caller writes to the field. The reader holds only its context, so reads
 * share no other state.
 */
#include "engine/content/JsonValueReader.h"

#include <cmath>
#include <cstdint>

#include "engine/anim/AnimationCurveJson.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Values nest through lists and structs; content never needs more than a few levels, and the
// limit keeps hostile input from exhausting the stack.
constexpr int MAX_VALUE_DEPTH = 32;

// Joins the entry names for an error message: entries A and B give "A, B", and an enum without
// entries gives an empty string.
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

// Without a Reporter the message is dropped, but the result of the read is the same, so callers
// cannot rely on a warning having been logged.
void JsonValueReader::Report(const std::string& where, const std::string& problem) const {
    if (context.Reporter != nullptr) {
        context.Reporter->Warn(context.File, context.ObjectPath, where + ": " + problem,
                               context.LogContext);
    }
}

// The result is nullopt whatever is passed in; the optional return type is there so that a reader
// can report and give up in a single return statement.
std::optional<Value> JsonValueReader::Mismatch(const Json& json, const std::string& where,
                                               std::string_view expected) const {
    Report(where, "expected " + std::string(expected) + ", got " + JsonPreview(json));
    return std::nullopt;
}

std::optional<Value> JsonValueReader::Read(const Json& json, const FieldType& type,
                                           const std::string& where, int depth) const {
    // The outermost value has depth 0 and lists and structs pass depth + 1, so depths 0 to 32 are
    // read and depth 33 is refused. A new kind that nests must pass depth + 1 too, or the limit
    // stops working for it.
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
            // Names are looked up only for enums. A string given to an Int field skips this block
            // and fails the is_number test below. A number found by name is returned directly,
            // without the range check that written numbers go through.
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
            // A number written with a fraction part is accepted if it is whole: 3.0 goes on to the
            // range check, 3.5 is reported here.
            if (json.is_number_float() && std::floor(json.get<double>()) != json.get<double>()) {
                return Mismatch(json, where, "a whole number");
            }
            const auto number = WholeJsonNumber(json);
            // The limits are inclusive. For an enum this is the only check on a written number, so
            // one that matches no entry still passes if it lies within IntMin..IntMax.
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
            if (const auto n = JsonNumbers(json, 2, 2)) {
                return Value(glm::vec2(static_cast<float>((*n)[0]), static_cast<float>((*n)[1])));
            }
            return Mismatch(json, where, "[x, y]");
        case FieldKind::Vec3:
            if (const auto n = JsonNumbers(json, 3, 3)) {
                return Value(glm::vec3(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                       static_cast<float>((*n)[2])));
            }
            return Mismatch(json, where, "[x, y, z]");
        case FieldKind::Vec4:
            if (const auto n = JsonNumbers(json, 4, 4)) {
                return Value(glm::vec4(static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                       static_cast<float>((*n)[2]), static_cast<float>((*n)[3])));
            }
            return Mismatch(json, where, "[x, y, z, w]");
        case FieldKind::Quat:
            if (const auto rotation = JsonRotation(json)) {
                return Value(*rotation);
            }
            return Mismatch(json, where,
                            "a rotation (degrees about Z, [x, y, z] degrees or [x, y, z, w])");
        case FieldKind::Color:
            // A string that is not a valid hex color falls through to the Mismatch below, as does
            // an array of the wrong length. [1, 0, 0] has three numbers and becomes (1, 0, 0, 1),
            // opaque; a fourth number replaces that alpha.
            if (json.is_string()) {
                if (const auto color = ParseHexColor(json.get<std::string>())) {
                    return Value(*color);
                }
            } else if (const auto n = JsonNumbers(json, 3, 4)) {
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
            // A list is all or nothing: leaving out a bad element would move the later ones to
            // lower indices. The index goes into the message path, so the third element of
            // "Pim.Door.Speeds" is reported as "Pim.Door.Speeds[2]".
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
            // Null becomes an empty Value only for an optional curve; for a required one it goes
            // on to AnimationCurveFromJson like other JSON.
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

// Malformed JSON yields nullopt, so the field keeps what it had. A well-formed reference that
// leads nowhere yields an empty Ref, which clears the field, just as an explicit null does but
// with a warning.
std::optional<Value> JsonValueReader::ReadReference(const Json& json, const FieldType& type,
                                                    const std::string& where) const {
    if (json.is_null()) {
        return Value(Ref<Object>());
    }
    const auto path = json.is_object() ? json.find("ref") : json.end();
    // The tests run left to right, so path is dereferenced only once it is known to point at an
    // entry. The size test refuses extra keys next to "ref".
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
    // The object stored is the one FitReference returns, not the target the path named, since the
    // two need not be the same.
    Object* fit = FitReference(type, target);
    if (fit == nullptr) {
        Report(where, "'" + text + "' has nothing that fits " + type.Describe());
        return Value(Ref<Object>());
    }
    return Value(Ref<Object>(fit));
}

// Unlike a list, a struct survives bad members: an unknown, read-only or unreadable one is
// reported and left out, and the rest are returned. The result may therefore hold fewer members
// than the JSON, or none. The depth is not tested here but in the Read call for each member.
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

std::optional<Value> JsonValueReader::ReadAny(const Json& json, const std::string& where,
                                              int depth) const {
    // ReadAny recurses into itself and not through Read, so it needs its own depth test.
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
    // The JSON's spelling decides the type here: 3 is tried as a whole number, while 3.0 was
    // parsed as a float and becomes a double below. An integer that WholeJsonNumber cannot give
    // also becomes a double, which may round it.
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
    // This test must come before the general object branch, which would otherwise turn a reference
    // into a struct with a "ref" member. It also means that an untyped struct cannot have a member
    // of that name: {"ref": "A", "x": 1} is reported by ReadReference as malformed.
    if (json.is_object() && json.contains("ref")) {
        return ReadReference(json, FieldTypeOf<Ref<Object>>(), where);
    }
    if (json.is_object()) {
        Value::Struct members;
        for (const auto& [key, item] : json.items()) {
            // With no field type to check against, one unreadable member fails the whole object,
            // where ReadStruct would leave it out and go on.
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

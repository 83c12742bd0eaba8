/*
 * Turns a field's declared type into readable text, finds the registered type behind it, and
 * converts an object to the one a reference field can hold. Names of enums, structs and referenced
 * classes come from the type registry at the time of the call, while the other kinds use the fixed
 * words of FieldKindName. FitReference relies on the type's own Accepts check instead of the
 * registry.
 */
#include "engine/reflect/FieldType.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

bool detail::IsFiniteCurve(const AnimationCurve& curve) {
    // A curve without keys passes, while one infinite or NaN time, value or tangent rejects the
    // whole curve.
    return std::all_of(curve.Keys().begin(), curve.Keys().end(), [](const Keyframe& key) {
        return std::isfinite(key.Time) && std::isfinite(key.Value) &&
               std::isfinite(key.InTangent) && std::isfinite(key.OutTangent);
    });
}

const TypeInfo* FieldType::ResolveNamedType() const {
    // void is the default that marks a kind without a named type, so it never reaches the
    // registry.
    if (NamedType == std::type_index(typeid(void))) {
        return nullptr;
    }
    return TypeRegistry::Instance().Find(NamedType);
}

std::string FieldType::Describe() const {
    switch (Kind) {
        case FieldKind::Enum:
            return "enum " + TypeRegistry::Instance().NameOf(NamedType);
        case FieldKind::Struct:
            return TypeRegistry::Instance().NameOf(NamedType);
        case FieldKind::Reference:
            if (Target == ReferenceTarget::GameObject) {
                return "ref GameObject";
            }
            if (Target == ReferenceTarget::Object) {
                return "ref";
            }
            return "ref " + TypeRegistry::Instance().NameOf(NamedType);
        case FieldKind::List:
            // Recurses through nested lists, so a list of lists of vec3 reads "list of list of
            // vec3".
            return Element != nullptr ? "list of " + Element->Describe() : "list";
        case FieldKind::Curve:
            return Optional ? "optional curve" : "curve";
        default:
            return std::string(FieldKindName(Kind));
    }
}

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Quat:
            return "quaternion";
        case FieldKind::Color:
            return "color";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Reference:
            return "ref";
        case FieldKind::List:
            return "list";
        case FieldKind::Struct:
            return "struct";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::Event:
            return "event";
        case FieldKind::Any:
            return "any";
    }
    // Reached only by a value outside the enumerators; leaving out a default lets compilers warn
    // when a new kind has no case.
    return "?";
}

Object* FitReference(const FieldType& type, Object* target) {
    // Without an Accepts check any object fits and is returned unchanged.
    if (target == nullptr || type.Accepts == nullptr || type.Accepts(*target)) {
        return target;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // Index order decides: if components 1 and 3 both fit, component 1 is returned.
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->GetComponentAt(i);
            if (type.Accepts(component)) {
                return &component;
            }
        }
        return nullptr;
    }
    if (auto* component = dynamic_cast<Component*>(target)) {
        // Only the owner itself is tried, not its other components, so a component handed to a
        // reference of another component class gives null.
        GameObject& owner = component->GetGameObject();
        if (type.Accepts(owner)) {
            return &owner;
        }
    }
    return nullptr;
}

}  // namespace engine

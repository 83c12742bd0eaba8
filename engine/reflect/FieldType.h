#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/ArgumentKind.h"

namespace engine {

class Object;
class TypeInfo;

// The kinds of designer fields the type registry understands (FieldTraits.h maps C++ types onto
// them).
enum class FieldKind {
    Bool,
    Int,  // any integer type; FieldType::IntMin/IntMax give its range
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,      // engine::Color, held in a Value as a vec4 (r, g, b, a)
    Enum,       // an enum type; names come from its registration (TypeRegistry::RegisterEnum)
    Reference,  // Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>
    List,       // std::vector of any kind here; Element says of what
    Struct,     // a plain struct with a Reflect function of its own
    Curve,      // engine::AnimationCurve, or std::optional of one (FieldType::Optional)
    Event,      // an EventHook: its persistent listeners, as a list of PersistentListener
    Any,        // an engine::Value of any kind (e.g. a listener's constant argument)
};

// What a reference field may point at.
enum class ReferenceTarget {
    Object,      // any object (Ref<Object>)
    GameObject,  // Ref<GameObject>
    Component,   // Ref<T> for a component type T (a Transform included)
};

// The declared type of a field (or of a method's parameter): its kind and what the kind needs to
// know about the C++ type. Made once per C++ type by FieldTypeOf<T>() and never changed.
struct FieldType {
    FieldKind Kind = FieldKind::Any;
    // The C++ type of the field itself.
    std::type_index CppType = typeid(void);
    // Enum: the enum type. Struct: the struct. Reference: the referenced class. Else void.
    std::type_index NamedType = typeid(void);
    // List: the element type. Event: PersistentListener. Else null.
    const FieldType* Element = nullptr;
    // Int: the range of the C++ integer type (clipped to int64).
    std::int64_t IntMin = 0;
    std::int64_t IntMax = 0;
    // Reference: what it may point at, and whether a given object is of the referenced class.
    ReferenceTarget Target = ReferenceTarget::Object;
    bool (*Accepts)(const Object& object) = nullptr;
    // Event: what the hook hands its listeners when it is invoked.
    ArgumentKind HookArgument;
    // Curve: the field may hold no curve (an empty Value; null in content).
    bool Optional = false;

    // The registered type behind NamedType (enum, struct or component), or null when that type is
    // not registered.
    const TypeInfo* ResolveNamedType() const;

    // Readable type text for messages and panels: "float", "list of vec3", "ref Pim.Door",
    // "optional curve".
    std::string Describe() const;
};

// "bool", "int", "float", ... (lower case, as content authors read it).
std::string_view FieldKindName(FieldKind kind);

// The object a reference field of `type` takes when it is handed `target`: the target itself when
// it fits, else the first fitting component of a game object (its Transform for Ref<Transform>),
// else the game object of a component for Ref<GameObject>; null when nothing fits (or `target` is
// null).
Object* FitReference(const FieldType& type, Object* target);

}  // namespace engine

/*
 * Sorts constants into the coarse shapes used to match a listener's argument to a method, and
 * words both shapes and actual arguments for a reader. Type names come from the TypeRegistry
 * wherever a C++ type or a live object is at hand; otherwise a general phrase or the value type's
 * name is used.
 */
#include "engine/reflect/EventArgument.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// CppType stays void here, so a Vec3 constant and a List constant give equal kinds. An empty value
// gives the default kind: None, with Constant false.
ArgumentKind ArgumentKindOfConstant(const Value& constant) {
    ArgumentKind kind;
    kind.Constant = !constant.IsEmpty();
    switch (constant.Type()) {
        case ValueType::Empty:
            break;
        case ValueType::Bool:
            kind.Form = ArgumentKind::Shape::Bool;
            break;
        case ValueType::Int:
        case ValueType::Float:
            kind.Form = ArgumentKind::Shape::Number;
            break;
        case ValueType::String:
            kind.Form = ArgumentKind::Shape::Text;
            break;
        case ValueType::Reference:
            kind.Form = ArgumentKind::Shape::Object;
            break;
        case ValueType::Vec2:
        case ValueType::Vec3:
        case ValueType::Vec4:
        case ValueType::Quat:
        case ValueType::List:
        case ValueType::Struct:
        case ValueType::Curve:
            kind.Form = ArgumentKind::Shape::Composite;
            break;
    }
    return kind;
}

std::string ArgumentKind::Describe() const {
    switch (Form) {
        case Shape::None:
            return "nothing";
        case Shape::Bool:
            return "a bool";
        case Shape::Number:
            return "a number";
        case Shape::Text:
            return "a string";
        case Shape::Object:
            return "an object";
        case Shape::Composite:
            // Void means the composite came from a constant, so there is no C++ type to name.
            if (CppType != std::type_index(typeid(void))) {
                return TypeRegistry::Instance().NameOf(CppType);
            }
            return "a list or record value";
        case Shape::Record:
            return TypeRegistry::Instance().NameOf(CppType);
    }
    return "something";
}

std::string EventArgument::Describe() const {
    if (IsNone()) {
        return "nothing";
    }
    // Tested before the pointer, so a null object still reads as a null reference instead of
    // falling through to the type name at the end.
    if (isObject) {
        if (object == nullptr) {
            return "a null reference";
        }
        return "'" + std::string(object->ObjectName()) + "' (" +
               TypeRegistry::Instance().NameOf(*object) + ")";
    }
    // A constant takes precedence over a converted value; the bare C++ type is named only when
    // neither is present.
    if (constant != nullptr) {
        return std::string(ValueTypeName(constant->Type()));
    }
    if (converted) {
        return std::string(ValueTypeName(converted->Type()));
    }
    return TypeRegistry::Instance().NameOf(type);
}

}  // namespace engine

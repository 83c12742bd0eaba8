/*
 * Decides which kinds of argument can reach an event-callable method, and whether two methods
 * could both take one. Accepts looks only at an argument's shape, C++ type and whether it is a
 * constant, never at its value. SomeArgumentFitsBoth runs Accepts over a set of sample kinds, so a
 * rule changed there also changes which overloads count as distinct.
 */
#include "engine/reflect/MethodInfo.h"

#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string MethodInfo::ParameterTypeName() const {
    if (!hasParameter) {
        return "";
    }
    // parameter is also null for a type no constant can supply; hasParameter was tested first to
    // tell the two cases apart, and such a type is named through the registry.
    if (parameter != nullptr) {
        return parameter->Describe();
    }
    return TypeRegistry::Instance().NameOf(parameterType);
}

bool MethodInfo::Accepts(const ArgumentKind& argument) const {
    using Shape = ArgumentKind::Shape;
    if (!hasParameter) {
        return argument.IsNone();
    }
    const Shape form = argument.Form;
    if (parameter == nullptr) {
        // Only the record itself reaches a parameter no constant can give.
        return (form == Shape::Record || form == Shape::Composite) &&
               argument.CppType == parameterType;
    }
    // An exact type match comes before the rules by kind, so a non-constant Vec3 value reaches a
    // Vec3 parameter but not a Vec2 one.
    if ((form == Shape::Record || form == Shape::Composite) &&
        argument.CppType == parameter->CppType) {
        return true;
    }
    // A composite constant's exact type is known only once it is read for the parameter.
    const bool composite = form == Shape::Composite && argument.Constant;
    switch (parameter->Kind) {
        case FieldKind::Bool:
            return form == Shape::Bool;
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Double:
            return form == Shape::Number;
        case FieldKind::String:
            return form == Shape::Text;
        case FieldKind::Enum:
            // Taking both shapes makes an enum overload clash with a numeric one as well as with a
            // string one.
            return form == Shape::Number || form == Shape::Text;
        case FieldKind::Reference:
            return form == Shape::Object;
        case FieldKind::Color:
            return composite || (form == Shape::Text && argument.Constant);
        case FieldKind::Quat:
            // A rotation constant may be written as degrees about Z.
            return composite || (form == Shape::Number && argument.Constant);
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::List:
        case FieldKind::Struct:
        case FieldKind::Curve:
            return composite;
        case FieldKind::Any:
            // Refusing an empty argument keeps this overload distinct from one without a
            // parameter.
            return !argument.IsNone();
        case FieldKind::Event:
            return false;
    }
    return false;
}

bool SomeArgumentFitsBoth(const MethodInfo& a, const MethodInfo& b) {
    using Shape = ArgumentKind::Shape;
    // Every kind a listener can hand over, with the parameters' own types for the kinds that
    // carry one.
    std::vector<ArgumentKind> kinds;
    for (const bool constant : {false, true}) {
        for (const Shape form : {Shape::None, Shape::Bool, Shape::Number, Shape::Text,
                                 Shape::Object, Shape::Composite}) {
            // None is never marked constant. The void type here leaves only the shape rules to
            // match: a constant composite fits both a vec2 and a vec3 parameter, so those two
            // overlap.
            kinds.push_back(ArgumentKind{form, typeid(void), constant && form != Shape::None});
        }
    }
    for (const MethodInfo* method : {&a, &b}) {
        // The void samples cannot match a parameter that takes only its exact type, so each
        // method's own type is tried too; without it, two methods taking the same such type would
        // seem distinct.
        const std::type_index own =
            method->Parameter() != nullptr ? method->Parameter()->CppType : method->ParameterType();
        kinds.push_back(ArgumentKind{Shape::Composite, own, false});
        kinds.push_back(ArgumentKind{Shape::Record, own, false});
    }
    for (const ArgumentKind& kind : kinds) {
        if (a.Accepts(kind) && b.Accepts(kind)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine

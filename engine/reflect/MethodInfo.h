#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/reflect/ArgumentKind.h"
#include "engine/reflect/EventArgument.h"
#include "engine/reflect/FieldType.h"

namespace engine {

class Component;

// How a call by name went.
enum class MethodCallResult {
    Called,
    MissingArgument,   // the method takes an argument and none was given
    ArgumentMismatch,  // the argument does not fit the parameter (EventArgument.h has the rules)
};

// A method of a component type that events may call by name: no parameter, or one. A type may
// register several methods of one name when no kind of argument fits two of them
// (TypeInfo::ResolveMethod picks among them).
class MethodInfo {
public:
    using Invoker = std::function<MethodCallResult(Component& target, const EventArgument&)>;

    MethodInfo(std::string name, bool hasParameter, std::type_index parameterType,
               const FieldType* parameter, Invoker invoker)
        : name(std::move(name)),
          hasParameter(hasParameter),
          parameterType(parameterType),
          parameter(parameter),
          invoker(std::move(invoker)) {}

    const std::string& Name() const { return name; }
    bool HasParameter() const { return hasParameter; }
    // The parameter's C++ type (the referenced class for object parameters); void without one.
    std::type_index ParameterType() const { return parameterType; }
    // The parameter as a field type when a constant from content can supply it (value kinds and
    // object references); null when there is no parameter or only invoke arguments fit it.
    const FieldType* Parameter() const { return parameter; }
    // "float", "Pim.Door", ... for messages; empty without a parameter.
    std::string ParameterTypeName() const;

    // Whether an argument of this kind can reach the parameter: nothing reaches a method without
    // one, and a method with one takes the kinds its type converts from (a number for int, float
    // and enum parameters; a string for string and enum ones, and as a constant for colours; an
    // object for object parameters; a value of its own type for others; a constant list or
    // record for vectors, rotations, colours, lists and structs). The value itself may still be
    // refused when the call is made (Invoke's ArgumentMismatch).
    bool Accepts(const ArgumentKind& argument) const;

    // Calls the method on `target`, which must be an instance of the type that declared it. An
    // argument given to a method without a parameter is dropped (ResolveMethod chooses such a
    // method for an event argument only when no method of the name takes it).
    MethodCallResult Invoke(Component& target, const EventArgument& argument) const {
        return invoker(target, argument);
    }

private:
    std::string name;
    bool hasParameter;
    std::type_index parameterType;
    const FieldType* parameter;
    Invoker invoker;
};

// Some kind of argument reaches both methods, so two methods of one name could not be told
// apart by the argument a listener hands them.
bool SomeArgumentFitsBoth(const MethodInfo& a, const MethodInfo& b);

}  // namespace engine

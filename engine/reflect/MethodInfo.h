#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <utility>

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

// A method of a component type that events may call by name: no parameter, or one.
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

    // Calls the method on `target`, which must be an instance of the type that declared it. An
    // argument given to a method without a parameter is dropped.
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

}  // namespace engine

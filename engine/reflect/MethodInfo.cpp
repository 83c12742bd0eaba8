#include "engine/reflect/MethodInfo.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string MethodInfo::ParameterTypeName() const {
    if (!hasParameter) {
        return "";
    }
    if (parameter != nullptr) {
        return parameter->Describe();
    }
    return TypeRegistry::Instance().NameOf(parameterType);
}

}  // namespace engine

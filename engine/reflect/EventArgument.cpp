#include "engine/reflect/EventArgument.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

std::string EventArgument::Describe() const {
    if (IsNone()) {
        return "nothing";
    }
    if (isObject) {
        if (object == nullptr) {
            return "a null reference";
        }
        return "'" + std::string(object->ObjectName()) + "' (" +
               TypeRegistry::Instance().NameOf(*object) + ")";
    }
    if (constant != nullptr) {
        return std::string(ValueTypeName(constant->Type()));
    }
    if (converted) {
        return std::string(ValueTypeName(converted->Type()));
    }
    return TypeRegistry::Instance().NameOf(type);
}

}  // namespace engine

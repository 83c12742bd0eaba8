#include "engine/reflect/FieldInfo.h"

#include "engine/core/Component.h"

namespace engine {

// Accessors of component types take the address of the Component base (TypeBuilder::Self casts
// back from it), so a field declared on a base works on every subclass.
Value FieldInfo::Get(const Component& component) const {
    return getter(static_cast<const void*>(&component));
}

bool FieldInfo::Set(Component& component, const Value& value) const {
    return setter ? setter(static_cast<void*>(&component), value) : false;
}

}  // namespace engine

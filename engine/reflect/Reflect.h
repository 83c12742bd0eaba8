#pragma once

#include "engine/reflect/TypeRegistry.h"

// The one-line form of a type's registration (TypeRegistry.h explains registration).
//
//   // In the class, in its public part:
//   PIM_REFLECTABLE(TargetTag);
//   // In its .cpp, inside the class's namespace:
//   PIM_REFLECT(TargetTag, "Pim.AI.TargetTag",
//               .Base<CustomComponent>()
//               .Field("Radius", &TargetTag::Radius).Range(0, 10)
//               .Method("Fire", &TargetTag::Fire));
//
// The chain after the name is the TypeBuilder's (TypeBuilder.h); it may be empty.

#define PIM_REFLECTABLE(Class) static void Reflect(::engine::TypeBuilder<Class>& type)

// Ends in static_assert so that the semicolon after the macro closes a declaration.
#define PIM_REFLECT(Class, FullName, ...)                     \
    void Class::Reflect(::engine::TypeBuilder<Class>& type) { \
        type.Name(FullName) __VA_ARGS__;                      \
    }                                                         \
    static_assert(true, "PIM_REFLECT")

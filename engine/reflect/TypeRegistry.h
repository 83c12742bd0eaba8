#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// The process-wide registry of reflected types: full type names for log messages, components
// created by the names content files use, designer fields read and written by content, template
// copies and the tweak panel, and methods called by name from persistent event listeners.
//
// Registration. A type registers itself with a static member function next to its definition:
//
//   // TargetTag.h, in the public part of the class:
//   static void Reflect(engine::TypeBuilder<TargetTag>& type);
//   // TargetTag.cpp:
//   void TargetTag::Reflect(engine::TypeBuilder<TargetTag>& type) {
//       type.Name("Pim.AI.TargetTag").Field("Radius", &TargetTag::Radius).Range(0, 10);
//   }
//
// (PIM_REFLECT in Reflect.h writes the same in one line.) Each module lists its types in one
// function that the app and the tests call before loading content:
//
//   void RegisterAiTypes(engine::TypeRegistry& types) { types.Register<TargetTag, Gate>(); }
//
// Registration is explicit because the modules are static libraries: a self-registering static
// object in a .cpp that nothing else references is dropped by the linker, and whole-archive
// linking cannot be applied per consumer with CMake. A Reflectable type is also registered on its
// first lookup by C++ type (ReflectedType<T>), so its fields work even before its module's list
// runs; finding it by name needs the list. Registering a type again does nothing.
//
// Main thread only (registration runs at start-up, before content loads).
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T through its own `static void Reflect(TypeBuilder<T>&)`.
    template <Reflectable T>
    const TypeInfo& Register() {
        return Register<T>(&T::Reflect);
    }
    // Several at once.
    template <class T1, class T2, class... Rest>
    void Register() {
        Register<T1>();
        Register<T2>();
        (Register<Rest>(), ...);
    }
    // Registers T through a function given here, for types whose header cannot know the
    // registry (the core's Transform).
    template <class T>
    const TypeInfo& Register(void (*reflect)(TypeBuilder<T>&)) {
        if (const TypeInfo* known = Find(typeid(T))) {
            return *known;
        }
        TypeInfo& info = Begin(typeid(T), CategoryOf<T>());
        if constexpr (std::is_base_of_v<Component, T>) {
            info.isInstance = &detail::AcceptsObject<T>;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                info.factory = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
            }
        }
        TypeBuilder<T> builder(info);
        reflect(builder);
        Finish(info);
        return info;
    }

    // An enum and its named values; lookups by name, content and the tweak panel use them.
    template <class E>
    requires std::is_enum_v<E>
    const TypeInfo& RegisterEnum(std::string name,
                                 std::initializer_list<std::pair<std::string_view, E>> entries) {
        if (const TypeInfo* known = Find(typeid(E))) {
            return *known;
        }
        TypeInfo& info = Begin(typeid(E), TypeCategory::Enum);
        TypeBuilder<E> builder(info);
        builder.Name(std::move(name));
        for (const auto& [entryName, value] : entries) {
            builder.Entry(std::string(entryName), value);
        }
        Finish(info);
        return info;
    }

    // By full name ("Pim.AI.TargetTag"), or null.
    const TypeInfo* Find(std::string_view name) const;
    // By C++ type, or null (no registration on the way; ReflectedType<T>() registers).
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // The registration of the object's own (most derived) class, or null.
    const TypeInfo* TypeOf(const Object& object) const;

    // The full name of a C++ type: the registered name, or, for a type that is not registered,
    // its C++ name with "::" written as "." ("Pim::Gate" -> "Pim.Gate").
    std::string NameOf(std::type_index type) const;
    // The same for an object's own class: what log messages print as the full type name.
    std::string NameOf(const Object& object) const;

    // A new component of the named type, or null when the name is unknown, is not a component
    // type, or cannot be created (TypeInfo::CanCreate).
    std::unique_ptr<Component> Create(std::string_view name) const;

    // Every registered type of `category`, in registration order.
    std::vector<const TypeInfo*> Types(TypeCategory category) const;

private:
    TypeRegistry();

    template <class T>
    static constexpr TypeCategory CategoryOf() {
        if constexpr (std::is_base_of_v<Component, T>) {
            return TypeCategory::Component;
        } else if constexpr (std::is_enum_v<T>) {
            return TypeCategory::Enum;
        } else {
            return TypeCategory::Struct;
        }
    }
    TypeInfo& Begin(std::type_index type, TypeCategory category);
    // Checks the name and makes the type findable by it.
    void Finish(TypeInfo& info);
    void RegisterBuiltins();

    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

template <class T>
const TypeInfo& ReflectedType() {
    TypeRegistry& registry = TypeRegistry::Instance();
    if constexpr (Reflectable<T>) {
        return registry.Register<T>();
    } else {
        const TypeInfo* known = registry.Find(typeid(T));
        assert(known != nullptr &&
               "ReflectedType of a type that is neither Reflectable nor registered");
        return *known;
    }
}

}  // namespace engine

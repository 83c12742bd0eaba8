#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/MethodInfo.h"

namespace engine {

class Component;
class Object;

enum class TypeCategory {
    Component,  // can be created by name and attached to game objects
    Struct,     // a plain value type: nested in fields, or the type of a data asset
    Enum,
};

struct EnumEntry {
    std::string Name;
    std::int64_t Number = 0;
};

// Which method a listener's method name and argument lead to.
struct MethodResolution {
    // The method to call, or null when none fits.
    const MethodInfo* Method = nullptr;
    // Some method has the name (null Method: none of them takes the argument).
    bool NameKnown = false;
    // Some method of the name takes an argument.
    bool NameTakesArgument = false;
    // Without a Method: why, as "needs an argument (float)", "takes string or nothing, not a
    // number" or "Pim.Door has no event-callable method 'Opem'".
    std::string Problem;
};

// Everything the registry knows about one C++ type: its full name ("Pim.AI.TargetTag"), its
// base, how to create it, its designer fields and its event-callable methods. Made by a
// TypeBuilder during registration and never changed afterwards; addresses stay valid for the
// life of the process.
class TypeInfo {
public:
    TypeInfo(std::type_index cppType, TypeCategory category)
        : cppType(cppType), category(category) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return name; }
    std::type_index CppType() const { return cppType; }
    TypeCategory Category() const { return category; }

    // The registered base (engine.core.Component for a component type that names none), or null.
    const TypeInfo* Base() const;
    // This type or one of its bases is `other`.
    bool IsA(const TypeInfo& other) const;

    // Components only: whether Create can make one (false for abstract types, types without a
    // default constructor, and the Transform every object already has).
    bool CanCreate() const { return static_cast<bool>(factory); }
    // A new instance ready for GameObject::AddComponent, or null when CanCreate is false.
    std::unique_ptr<Component> Create() const;
    // The object is an instance of this type or of a subclass.
    bool IsInstance(const Object& object) const {
        return isInstance != nullptr && isInstance(object);
    }

    // The fields this type declares itself, in registration order.
    const std::vector<FieldInfo>& DeclaredFields() const { return fields; }
    // Every field, the bases' first (outermost base first), then this type's own.
    std::vector<const FieldInfo*> Fields() const;
    // By name, this type's own fields first, then its bases'.
    const FieldInfo* FindField(std::string_view fieldName) const;

    const std::vector<MethodInfo>& DeclaredMethods() const { return methods; }
    // By name alone, this type's own methods first, then its bases'; the first registered of
    // several methods of one name. Listeners go through ResolveMethod instead.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // The method a persistent listener calls: among the methods of that name (this type's own
    // when it declares the name, else the nearest base's), the one that takes the argument's
    // kind; failing that, for an argument the hook was invoked with (not a constant), the one
    // without a parameter, which drops it. Scene loading checks listeners with it and EventHook
    // calls through it, so both agree.
    MethodResolution ResolveMethod(std::string_view methodName, const ArgumentKind& argument) const;

    // Enums only.
    const std::vector<EnumEntry>& EnumEntries() const { return enumEntries; }
    std::optional<std::int64_t> EnumNumber(std::string_view entryName) const;
    // The first name of `number`, or null.
    const std::string* EnumName(std::int64_t number) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name;
    std::type_index cppType;
    TypeCategory category;
    std::type_index baseType = typeid(void);
    mutable const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;
    bool (*isInstance)(const Object&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<EnumEntry> enumEntries;
};

}  // namespace engine

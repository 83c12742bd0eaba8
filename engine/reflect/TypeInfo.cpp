/*
 * Answers questions about one registered type: its base chain, fields, methods, enum entries and
 * how to create an instance. Most lookups start at the type itself and climb through Base(), which
 * turns the stored C++ base type into a TypeInfo through the registry on first need. ResolveMethod
 * picks the method a listener calls, or explains why none fits. The detail functions at the end
 * use the same field lists to turn a whole struct into a Value and back.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

const TypeInfo* TypeInfo::Base() const {
    // A found base is kept in the mutable `base`, so the registry is asked only until the first
    // success. While the base is unregistered this returns null and the next call tries again;
    // until then the type acts as if it had no base.
    if (base == nullptr && baseType != std::type_index(typeid(void))) {
        // A base registered by a function of its own may come after the types built on it.
        base = TypeRegistry::Instance().Find(baseType);
    }
    return base;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* at = this; at != nullptr; at = at->Base()) {
        // Comparing addresses is enough because the registry keeps one TypeInfo per C++ type.
        if (at == &other) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Component> TypeInfo::Create() const {
    return factory ? factory() : nullptr;
}

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const FieldInfo*> collected;
    // The recursion puts the outermost base first. A name declared in both a base and this type is
    // listed twice here, while FindField returns only this type's.
    if (const TypeInfo* baseInfo = Base()) {
        collected = baseInfo->Fields();
    }
    for (const FieldInfo& field : fields) {
        collected.push_back(&field);
    }
    return collected;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* at = this; at != nullptr; at = at->Base()) {
        for (const FieldInfo& field : at->fields) {
            if (field.Name() == fieldName) {
                return &field;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* at = this; at != nullptr; at = at->Base()) {
        for (const MethodInfo& method : at->methods) {
            if (method.Name() == methodName) {
                return &method;
            }
        }
    }
    return nullptr;
}

MethodResolution TypeInfo::ResolveMethod(std::string_view methodName,
                                         const ArgumentKind& argument) const {
    MethodResolution resolution;
    std::vector<const MethodInfo*> forms;
    // The climb stops at the first type that declares the name, after gathering all its forms. If
    // a subclass declares only a float form, a form without a parameter in its base is not
    // considered.
    for (const TypeInfo* at = this; at != nullptr && forms.empty(); at = at->Base()) {
        for (const MethodInfo& method : at->methods) {
            if (method.Name() == methodName) {
                forms.push_back(&method);
            }
        }
    }
    if (forms.empty()) {
        resolution.Problem =
            name + " has no event-callable method '" + std::string(methodName) + "'";
        return resolution;
    }
    resolution.NameKnown = true;
    const MethodInfo* withoutParameter = nullptr;
    for (const MethodInfo* method : forms) {
        if (method->Accepts(argument)) {
            // No break: when several forms accept the argument, the last registered one wins.
            resolution.Method = method;
        }
        if (method->HasParameter()) {
            resolution.NameTakesArgument = true;
        } else {
            withoutParameter = method;
        }
    }
    // A value passed by the hook may be dropped, but a constant set on the listener may not: with
    // only a parameterless form, the constant ends in a Problem instead.
    if (resolution.Method == nullptr && !argument.IsNone() && !argument.Constant) {
        resolution.Method = withoutParameter;
    }
    if (resolution.Method == nullptr) {
        std::string accepted;
        for (const MethodInfo* method : forms) {
            if (!accepted.empty()) {
                accepted += " or ";
            }
            accepted += method->HasParameter() ? method->ParameterTypeName() : "nothing";
        }
        resolution.Problem = argument.IsNone()
                                 ? "needs an argument (" + accepted + ")"
                                 : "takes " + accepted + ", not " + argument.Describe();
    }
    return resolution;
}

std::optional<std::int64_t> TypeInfo::EnumNumber(std::string_view entryName) const {
    for (const EnumEntry& entry : enumEntries) {
        if (entry.Name == entryName) {
            return entry.Number;
        }
    }
    return std::nullopt;
}

const std::string* TypeInfo::EnumName(std::int64_t number) const {
    for (const EnumEntry& entry : enumEntries) {
        if (entry.Number == number) {
            return &entry.Name;
        }
    }
    return nullptr;
}

namespace detail {

Value StructToValue(const TypeInfo& type, const void* object) {
    Value::Struct members;
    for (const FieldInfo* field : type.Fields()) {
        members.push_back(Value::Member{field->Name(), field->GetIn(object)});
    }
    return members;
}

// Members missing from the value leave their fields untouched, so an empty struct succeeds. An
// unknown or unfitting member stops the loop, and the fields written before it keep their new
// values.
bool StructFromValue(const TypeInfo& type, const Value& value, void* object) {
    const auto* members = value.Get<Value::Struct>();
    if (members == nullptr) {
        return false;
    }
    for (const Value::Member& member : *members) {
        const FieldInfo* field = type.FindField(member.Name);
        if (field == nullptr || !field->SetIn(object, member.Data)) {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> EnumNumberByName(std::type_index enumType, std::string_view name) {
    const TypeInfo* type = TypeRegistry::Instance().Find(enumType);
    return type != nullptr ? type->EnumNumber(name) : std::nullopt;
}

}  // namespace detail

}  // namespace engine

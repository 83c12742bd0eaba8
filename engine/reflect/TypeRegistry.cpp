/*
 * Owns every TypeInfo and finds it by C++ type or by full name. Registration runs in three steps:
 * Begin creates the entry and makes it findable by C++ type, the type's reflect function fills it
 * in through a TypeBuilder, and Finish settles its base and name and makes it findable by name. A
 * type whose name is refused or already taken therefore still works in lookups by C++ type. The
 * constructor registers the built-in types, so they are there before any other.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/TypeNames.h"

namespace engine {

namespace {

std::string ReadableName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. When it fails,
    // the mangled name is used as it is.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && demangled ? demangled.get() : mangled;
    std::string dotted;
    dotted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            dotted += '.';
            // Skips the second colon of the pair, so "A::B::C" becomes "A.B.C"; a single colon is
            // copied unchanged.
            ++i;
        } else {
            dotted += text[i];
        }
    }
    return dotted;
}

void ReflectComponent(TypeBuilder<Component>& type) {
    type.Name("engine.core.Component").NotCreatable();
}

// Content writes a transform's pose through the object's "transform" entry, not through fields.
void ReflectTransform(TypeBuilder<Transform>& type) {
    type.Name("engine.core.Transform").Base<Component>().NotCreatable();
}

}  // namespace

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call. Calling Instance() again during that construction is undefined
    // behaviour, which also rules out TypeInfo::Base() on a type whose base is not resolved yet.
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    RegisterBuiltins();
}

// Nothing here may reach Instance(): the registry is still being made.
void TypeRegistry::RegisterBuiltins() {
    Register<Component>(&ReflectComponent);
    Register<Transform>(&ReflectTransform);
    Register<PersistentListener>(&PersistentListener::Reflect);
}

TypeInfo& TypeRegistry::Begin(std::type_index type, TypeCategory category) {
    // Held by pointer so that the address stays the same when the vector grows; both maps and
    // callers keep it.
    types.push_back(std::make_unique<TypeInfo>(type, category));
    TypeInfo& info = *types.back();
    // Findable by C++ type at once, so a registration that looks itself up does not recurse.
    byType.emplace(type, &info);
    return info;
}

void TypeRegistry::Finish(TypeInfo& info) {
    // Component itself is left out: as its own base it would make every walk up the base chain
    // endless.
    if (info.category == TypeCategory::Component &&
        info.baseType == std::type_index(typeid(void)) &&
        info.cppType != std::type_index(typeid(Component))) {
        info.baseType = typeid(Component);
    }
    // The fallback name must pass the check below too: Pim::AI::Gate becomes "Pim.AI.Gate" and is
    // accepted.
    if (info.name.empty()) {
        info.name = ReadableName(info.cppType.name());
        Log::Error("type registered without a name; using '" + info.name + "'");
    }
    if (!IsValidTypeName(info.name, info.category != TypeCategory::Component)) {
        // Content that spells the type the refused way reports it as unknown, so the mistake
        // shows at once, and in every build.
        Log::Error("type name '" + info.name + "' is refused: a registered name is " +
                   "engine.<module>.<Type> or one of the game's namespaces and <Type>; " +
                   ReadableName(info.cppType.name()) + " cannot be found by name");
        assert(false && "a registered type name is engine.<module>.<Type> or <namespace>.<Type>");
        return;
    }
    // emplace keeps the existing entry, so the first type to register a name holds it.
    const auto [at, inserted] = byName.emplace(info.name, &info);
    if (!inserted && at->second != &info) {
        Log::Error("type name '" + info.name + "' is already registered for another type; " +
                   ReadableName(info.cppType.name()) + " cannot be found by name");
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto at = byName.find(name);
    return at != byName.end() ? at->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto at = byType.find(type);
    return at != byType.end() ? at->second : nullptr;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
    // Looks for the exact class: an unregistered subclass gives null, not its nearest registered
    // base.
    return Find(typeid(object));
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) {
        return info->Name();
    }
    // The demangled name of std::string is a long template name, unfit for messages.
    if (type == std::type_index(typeid(std::string))) {
        return "string";
    }
    return ReadableName(type.name());
}

std::string TypeRegistry::NameOf(const Object& object) const {
    return NameOf(typeid(object));
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    if (info == nullptr || info->Category() != TypeCategory::Component) {
        return nullptr;
    }
    return info->Create();
}

std::vector<const TypeInfo*> TypeRegistry::Types(TypeCategory category) const {
    std::vector<const TypeInfo*> found;
    // Walks `types` rather than `byName`, so types that cannot be found by name are listed as
    // well.
    for (const auto& info : types) {
        if (info->Category() == category) {
            found.push_back(info.get());
        }
    }
    return found;
}

}  // namespace engine

// JsonValueReader's reading of an event field's listeners, and the choice of the method each
// one leads to.

#include "engine/content/JsonValueReader.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// What a listener's constant is, as far as choosing among methods of one name goes: its JSON
// form, before it is read for the parameter of the method chosen.
ArgumentKind ConstantKind(const Json& json) {
    ArgumentKind kind;
    kind.Constant = true;
    if (json.is_boolean()) {
        kind.Form = ArgumentKind::Shape::Bool;
    } else if (json.is_number()) {
        kind.Form = ArgumentKind::Shape::Number;
    } else if (json.is_string()) {
        kind.Form = ArgumentKind::Shape::Text;
    } else if (json.is_object() && json.contains("ref")) {
        kind.Form = ArgumentKind::Shape::Object;
    } else {
        kind.Form = ArgumentKind::Shape::Composite;
    }
    return kind;
}

}  // namespace

// A listener reads like a PersistentListener struct, except that its constant argument takes
// the type of the parameter of the method it leads to, so "Argument": "Fast" can feed an enum
// parameter. The method is chosen as EventHook chooses it when invoked (by name and by the kind
// of the constant, or of what the hook passes), so a listener no method fits is reported here.
std::optional<Value> JsonValueReader::ReadListeners(const Json& json,
                                                    const ArgumentKind& hookArgument,
                                                    const std::string& where, int depth) const {
    if (!json.is_array()) {
        return Mismatch(json, where, "a list of listeners");
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    Value::List listeners;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& item = json[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            Mismatch(item, at, R"(a listener {"Target", "Component", "Method", "Argument"})");
            continue;
        }
        Value::Struct members;
        std::string componentName;
        std::string methodName;
        const Json* argument = nullptr;
        for (const auto& [key, member] : item.items()) {
            if (key == "Target") {
                if (auto target =
                        Read(member, FieldTypeOf<Ref<GameObject>>(), at + ".Target", depth + 1)) {
                    members.push_back(Value::Member{"Target", std::move(*target)});
                }
            } else if (key == "Component" || key == "Method") {
                if (!member.is_string()) {
                    Mismatch(member, at + "." + key, "a string");
                    continue;
                }
                (key == "Component" ? componentName : methodName) = member.get<std::string>();
                members.push_back(Value::Member{key, Value(member.get<std::string>())});
            } else if (key == "Argument") {
                argument = &member;
            } else {
                Report(at, "a listener has no '" + key + "'");
            }
        }
        if (componentName.empty() || methodName.empty()) {
            Report(at, "a listener needs a Component and a Method");
            continue;
        }
        const bool hasConstant = argument != nullptr && !argument->is_null();
        const TypeInfo* type = registry.Find(componentName);
        MethodResolution resolution;
        if (type == nullptr || type->Category() != TypeCategory::Component) {
            Report(at, "unknown component type '" + componentName + "'");
        } else {
            resolution = type->ResolveMethod(methodName,
                                             hasConstant ? ConstantKind(*argument) : hookArgument);
            if (!resolution.NameKnown) {
                Report(at, resolution.Problem);
            } else if (resolution.Method == nullptr &&
                       (resolution.NameTakesArgument || !hasConstant)) {
                Report(at, componentName + "." + methodName + " " + resolution.Problem);
            }
        }
        const MethodInfo* method = resolution.Method;
        if (hasConstant) {
            std::optional<Value> constant;
            if (resolution.NameKnown && !resolution.NameTakesArgument) {
                Report(at, componentName + "." + methodName +
                               " takes no argument; the constant is left out");
            } else if (method == nullptr) {
                // Kept as written, so that the listener refuses the call when invoked too.
                constant = ReadAny(*argument, at + ".Argument", depth + 1);
            } else {
                constant = Read(*argument, *method->Parameter(), at + ".Argument", depth + 1);
            }
            if (constant) {
                members.push_back(Value::Member{"Argument", std::move(*constant)});
            }
        }
        listeners.push_back(Value(std::move(members)));
    }
    return Value(std::move(listeners));
}

}  // namespace engine

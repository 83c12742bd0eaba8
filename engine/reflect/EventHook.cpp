/*
 * Runs an event hook's scene-data listeners, which name their target, component type and method as
 * data. Each is looked up anew on every invocation: target object, registered type, first matching
 * component, then a method chosen by the argument's kind. A lookup that fails is logged and the
 * loop moves on to the next listener.
 */
#include "engine/reflect/EventHook.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Argument is itself a Value, whose field traits accept anything, so a constant's fit is tested
// only when the listener is called.
void PersistentListener::Reflect(TypeBuilder<PersistentListener>& type) {
    type.Name("engine.reflect.PersistentListener")
        .Field("Target", &PersistentListener::Target)
        .Field("Component", &PersistentListener::Component)
        .Field("Method", &PersistentListener::Method)
        .Field("Argument", &PersistentListener::Argument);
}

// A listener appended during InvokePersistent on the same state is still reached by that run,
// since the loop re-reads the size.
void EventHookBase::AddPersistentListener(PersistentListener listener) {
    state->Persistent.push_back(std::move(listener));
}

void EventHookBase::SetPersistentListeners(std::vector<PersistentListener> listeners) {
    state->Persistent = std::move(listeners);
}

namespace {

Component* FirstInstance(const GameObject& object, const TypeInfo& type) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (type.IsInstance(component)) {
            return &component;
        }
    }
    return nullptr;
}

}  // namespace

void EventHookBase::InvokePersistent(const State& state, const EventArgument& argument) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    // By index, re-reading the size: a listener may change the list it is in.
    for (std::size_t i = 0; i < state.Persistent.size(); ++i) {
        // A copy, because the called method may change the list and free its elements, while
        // `passed` keeps a pointer to this listener's Argument.
        const PersistentListener listener = state.Persistent[i];
        // Read again for each listener, as an earlier one may have destroyed the owner; null only
        // drops the warning's prefix.
        const Component* owner = state.Owner.Get();
        const auto warn = [&](const std::string& problem) {
            std::string message;
            if (owner != nullptr) {
                message =
                    "[" + std::string(owner->ObjectName()) + ":" + registry.NameOf(*owner) + "] ";
            }
            message +=
                "event listener " + listener.Component + "." + listener.Method + ": " + problem;
            Log::Warning(std::move(message), owner);
        };

        const GameObject* target = listener.Target.Get();
        if (target == nullptr) {
            warn("target object is gone");
            continue;
        }
        // The registry also holds plain structs, so a name that is found must still be a component
        // type.
        const TypeInfo* type = registry.Find(listener.Component);
        if (type == nullptr || type->Category() != TypeCategory::Component) {
            warn("unknown component type '" + listener.Component + "'");
            continue;
        }
        Component* component = FirstInstance(*target, *type);
        if (component == nullptr) {
            warn("'" + target->Name() + "' has no " + type->Name());
            continue;
        }
        const EventArgument passed =
            listener.Argument.IsEmpty() ? argument : EventArgument::FromConstant(listener.Argument);
        const MethodResolution resolution = type->ResolveMethod(listener.Method, passed.Kind());
        const MethodInfo* method = resolution.Method;
        if (method == nullptr) {
            warn(resolution.Problem);
            continue;
        }
        // Resolution goes by kind, so the value can still be refused here: 2.5 is a number, yet
        // does not convert to an int parameter.
        switch (method->Invoke(*component, passed)) {
            case MethodCallResult::Called:
                break;
            case MethodCallResult::MissingArgument:
                warn("the method needs an argument (" + method->ParameterTypeName() + ")");
                break;
            case MethodCallResult::ArgumentMismatch:
                warn("the method takes " + method->ParameterTypeName() + ", not " +
                     passed.Describe());
                break;
        }
    }
}

}  // namespace engine

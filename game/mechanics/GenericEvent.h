#pragma once

// GenericEvent: raises Event, then EventCommon, when Invoke (or InvokeGenericEvent, the same)
// is called; a relay that gives one scene event many listeners in two independent lists.

#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Events {

class GenericEvent : public Utils::CustomComponent {
public:
    engine::EventHook<> Event;
    engine::EventHook<> EventCommon;

    void Invoke();
    void InvokeGenericEvent() { Invoke(); }

    static void Reflect(engine::TypeBuilder<GenericEvent>& type);
};

}  // namespace Pim::Events

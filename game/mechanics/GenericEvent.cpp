/*
 * Relays one call to two hooks in a fixed order: the call that raises Event has returned before
 * EventCommon is raised, whichever of the two reflected methods was used.
 */
#include "game/mechanics/GenericEvent.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Events {

void GenericEvent::Invoke() {
    Event.Invoke();
    EventCommon.Invoke();
}

PIM_REFLECT(GenericEvent, "Pim.Events.GenericEvent",
            .Base<Utils::CustomComponent>()
                .Field("Event", &GenericEvent::Event)
                .Field("EventCommon", &GenericEvent::EventCommon)
                .Method("Invoke", &GenericEvent::Invoke)
                .Method("InvokeGenericEvent", &GenericEvent::InvokeGenericEvent));

}  // namespace Pim::Events

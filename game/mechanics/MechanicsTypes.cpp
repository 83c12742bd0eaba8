#include "game/mechanics/MechanicsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/mechanics/Button.h"
#include "game/mechanics/CollisionCounter2D.h"
#include "game/mechanics/ContactEvents.h"
#include "game/mechanics/Doors.h"
#include "game/mechanics/Gears.h"
#include "game/mechanics/GenericEvent.h"
#include "game/mechanics/Keys.h"
#include "game/mechanics/Lever.h"
#include "game/mechanics/PointerEvent.h"
#include "game/mechanics/TimedEvent.h"

namespace Pim {

void RegisterMechanicsTypes(engine::TypeRegistry& types) {
    types.Register<Events::Collision2DEvent, Events::Trigger2DEvent, Events::PointerEvent,
                   Events::TimedEvent, Events::GenericEvent>();
    types.RegisterEnum<Gear::State>("Pim.Gear.State", {{"Unattached", Gear::State::Unattached},
                                                       {"Attaching", Gear::State::Attaching},
                                                       {"Attached", Gear::State::Attached}});
    types.Register<CollisionCounter2D, Button, Lever, KeyHole, KeyHoleCollection, Key, GearHolder,
                   Gear, LogicalGear, RaiseableBlock, DoorBase, SwingDoor, VerticalDoor>();
}

}  // namespace Pim

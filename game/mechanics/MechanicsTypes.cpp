/*
 * Hands the level mechanics to the type registry in a single pass. Component types go in by group:
 * event components first, then switches, gears and doors, then things that move or push, then the
 * remaining pieces. Each state enum is registered just ahead of the group that holds its
 * component, with its values paired to text names.
 */
#include "game/mechanics/MechanicsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/mechanics/Breakable.h"
#include "game/mechanics/Bumper.h"
#include "game/mechanics/Button.h"
#include "game/mechanics/Catapult.h"
#include "game/mechanics/CollisionCounter2D.h"
#include "game/mechanics/CollisionEvent.h"
#include "game/mechanics/ContactEvents.h"
#include "game/mechanics/ConveyorBelt.h"
#include "game/mechanics/Doors.h"
#include "game/mechanics/Elevator.h"
#include "game/mechanics/FixBodyConstraints.h"
#include "game/mechanics/Gears.h"
#include "game/mechanics/GenericEvent.h"
#include "game/mechanics/GravityShifter.h"
#include "game/mechanics/GridMap.h"
#include "game/mechanics/Keys.h"
#include "game/mechanics/Laser.h"
#include "game/mechanics/LevelBlocks.h"
#include "game/mechanics/Lever.h"
#include "game/mechanics/MoveAlongTrack.h"
#include "game/mechanics/PointerEvent.h"
#include "game/mechanics/Portal.h"
#include "game/mechanics/PullableLever.h"
#include "game/mechanics/Scale.h"
#include "game/mechanics/Spawner.h"
#include "game/mechanics/TimedEvent.h"
#include "game/mechanics/Zones.h"

namespace Pim {

// Runs straight through with no test of its own, so what a repeated call does is up to the
// registry.
void RegisterMechanicsTypes(engine::TypeRegistry& types) {
    types.Register<Events::Collision2DEvent, Events::Trigger2DEvent, Events::PointerEvent,
                   Events::TimedEvent, Events::GenericEvent>();
    // The names are paired with the values by hand, so a state added to Gear::State needs its own
    // entry here too.
    types.RegisterEnum<Gear::State>("Pim.Gear.State", {{"Unattached", Gear::State::Unattached},
                                                       {"Attaching", Gear::State::Attaching},
                                                       {"Attached", Gear::State::Attached}});
    // Gear is in this group, straight after its state enum.
    types.Register<CollisionCounter2D, Button, Lever, KeyHole, KeyHoleCollection, Key, GearHolder,
                   Gear, LogicalGear, RaiseableBlock, DoorBase, SwingDoor, VerticalDoor>();
    types.RegisterEnum<Catapult::State>(
        "Pim.Catapult.State",
        {{"Ready", Catapult::State::Ready}, {"Flinging", Catapult::State::Flinging}});
    types.RegisterEnum<MoveAlongTrack::State>(
        "Pim.MoveAlongTrack.State",
        {{"Waiting", MoveAlongTrack::State::Waiting}, {"Moving", MoveAlongTrack::State::Moving}});
    // Holds both Catapult and MoveAlongTrack, which is why two enums come before it.
    types.Register<Bumper, Catapult, ConveyorBelt, Elevator, MoveAlongTrack, Portal, TimeWarp,
                   GravityModifier, GravityShifter, Stunner, Spawner>();
    types.Register<Laser, Scale, Breakable, GridTile, GridMap, StartingLocation, SetCenterOfMass,
                   GroundCollider, PlayField>();
    // Lists the four states in the order of their values, Idle 0 to AnimatingBack 3.
    types.RegisterEnum<PullableLever::State>(
        "Pim.PullableLever.State", {{"Idle", PullableLever::State::Idle},
                                    {"Pulling", PullableLever::State::Pulling},
                                    {"Pulled", PullableLever::State::Pulled},
                                    {"AnimatingBack", PullableLever::State::AnimatingBack}});
    // CollisionEvent is registered here, apart from the other types of the Events namespace in the
    // first group.
    types.Register<Events::CollisionEvent, PullableLever, FixBodyConstraints>();
}

}  // namespace Pim

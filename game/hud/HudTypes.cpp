/*
 * Makes the HUD's components and two of their enums known to the type registry in one call.
 */
#include "game/hud/HudTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/hud/ArrowUIManager.h"
#include "game/hud/BuddyUIManager.h"
#include "game/hud/LevelMap.h"
#include "game/hud/ProgressPanel.h"
#include "game/hud/StaticUIManager.h"

namespace Pim::Hud {

void RegisterHudTypes(engine::TypeRegistry& types) {
    using Type = ProgressPanel::Type;
    // Pairs each value with its name; ProgressPanel reflects a field of this enum, ProgressType.
    types.RegisterEnum<Type>("Pim.ProgressPanel.Type", {{"LeftToRight", Type::LeftToRight},
                                                        {"RightToLeft", Type::RightToLeft},
                                                        {"BottomToTop", Type::BottomToTop},
                                                        {"TopToBottom", Type::TopToBottom}});
    using MapState = LevelMap::State;
    types.RegisterEnum<MapState>("Pim.LevelMap.State",
                                 {{"Min", MapState::Min}, {"Max", MapState::Max}});
    // A new HUD component has to join this list to be registered with the others.
    types.Register<ProgressPanel, StaticUIManager, ArrowUIManager, BuddyUIManager, LevelMap>();
}

}  // namespace Pim::Hud

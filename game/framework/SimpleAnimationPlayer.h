#pragma once

// SimpleAnimationPlayer: the engine's one-clip player, offered to the game's small components
// through ISimpleAnimationPlayer, so PlayAllChildAnimations can start and stop it. Playing and
// stopping are the engine AnimationPlayer's own; content names it
// "Pim.Utils.SimpleAnimationPlayer".

#include "engine/anim/AnimationPlayer.h"
#include "game/framework/ISimpleAnimationPlayer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class SimpleAnimationPlayer : public engine::AnimationPlayer, public ISimpleAnimationPlayer {
public:
    void Play() override;
    void Stop() override;

    static void Reflect(engine::TypeBuilder<SimpleAnimationPlayer>& type);
};

}  // namespace Pim::Utils

/*
 * Forwards the interface's calls to the engine player.
 */
#include "game/framework/SimpleAnimationPlayer.h"

#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void SimpleAnimationPlayer::Play() {
    // The qualified name selects the base version; unqualified, this override would call itself
    // forever.
    engine::AnimationPlayer::Play();
}

void SimpleAnimationPlayer::Stop() {
    engine::AnimationPlayer::Stop();
}

void SimpleAnimationPlayer::Reflect(engine::TypeBuilder<SimpleAnimationPlayer>& type) {
    type.Name("Pim.Utils.SimpleAnimationPlayer").Base<engine::AnimationPlayer>();
}

}  // namespace Pim::Utils

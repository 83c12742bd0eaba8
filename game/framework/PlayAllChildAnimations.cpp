/*
 * Finds the simple animation players on this object and below it, then plays or stops them
 * together. The list is gathered once for later calls, and again when Start runs.
 */
#include "game/framework/PlayAllChildAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/ISimpleAnimationPlayer.h"

namespace Pim::Utils {

void PlayAllChildAnimations::Collect() {
    // An event may have collected before Start does, and without clearing, each player would then
    // be listed twice.
    anims.clear();
    for (ISimpleAnimationPlayer* player :
         GetGameObject().GetComponentsInChildren<ISimpleAnimationPlayer>()) {
        // The interface is no component, so a cross-cast finds the component that a Ref can hold.
        anims.emplace_back(dynamic_cast<engine::Component*>(player));
    }
    collected = true;
}

void PlayAllChildAnimations::Start() {
    Collect();
}

void PlayAllChildAnimations::PlayAllAnims() {
    if (!collected) {
        Collect();
    }
    for (const engine::Ref<engine::Component>& anim : anims) {
        // A destroyed player gives null here, and dynamic_cast passes null through.
        if (auto* player = dynamic_cast<ISimpleAnimationPlayer*>(anim.Get())) {
            player->Play();
        }
    }
}

void PlayAllChildAnimations::StopAllAnims() {
    if (!collected) {
        Collect();
    }
    for (const engine::Ref<engine::Component>& anim : anims) {
        if (auto* player = dynamic_cast<ISimpleAnimationPlayer*>(anim.Get())) {
            player->Stop();
        }
    }
}

void PlayAllChildAnimations::Reflect(engine::TypeBuilder<PlayAllChildAnimations>& type) {
    type.Name("Pim.Utils.PlayAllChildAnimations")
        .Method("PlayAllAnims", &PlayAllChildAnimations::PlayAllAnims)
        .Method("StopAllAnims", &PlayAllChildAnimations::StopAllAnims);
}

}  // namespace Pim::Utils

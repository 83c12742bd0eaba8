/*
 * Forwards the room's calls to a PullableLever that is looked up on demand: each call goes through
 * Lever(), and when that gives null the call does nothing, or answers false for IsPullable.
 */
#include "game/levels/PullableBoxLever.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/PullableLever.h"

namespace Pim {

PullableLever* PullableBoxLever::Lever() const {
    // Only a successful lookup is cached, so a lever added later is still found. The members are
    // mutable because IsPullable, a const method, resolves the lever too.
    if (!lever) {
        if (auto* found = GetGameObject().GetComponent<PullableLever>()) {
            lever = engine::Ref<PullableLever>(*found);
        } else if (!warned) {
            warned = true;
            Warning("No PullableLever on this object");
        }
    }
    return lever.Get();
}

void PullableBoxLever::SetPullable(bool pullable) {
    if (PullableLever* found = Lever()) {
        found->Pullable = pullable;
    }
}

bool PullableBoxLever::IsPullable() const {
    const PullableLever* found = Lever();
    return found != nullptr && found->Pullable;
}

void PullableBoxLever::ResetToUp() {
    if (PullableLever* found = Lever()) {
        found->ResetToUp();
    }
}

void PullableBoxLever::Reflect(engine::TypeBuilder<PullableBoxLever>& type) {
    type.Name("Pim.PullableBoxLever").Base<Utils::CustomComponent>();
}

}  // namespace Pim

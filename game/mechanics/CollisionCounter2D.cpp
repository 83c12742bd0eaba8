/*
 * Keeps one entry per touching object with the number of its collisions still open. Enter adds or
 * raises an entry, exit lowers it and drops it at zero, and CurrentCollisions counts entries, not
 * collisions.
 */
#include "game/mechanics/CollisionCounter2D.h"

#include <algorithm>

#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/ContactEvents.h"

namespace Pim {

// Being const, this skips destroyed objects without erasing them; their entries stay until the
// next counted enter or the next exit that names an object.
int CollisionCounter2D::CurrentCollisions() const {
    return static_cast<int>(
        std::count_if(currentCollisions.begin(), currentCollisions.end(),
                      [](const Touching& touching) { return static_cast<bool>(touching.Object); }));
}

void CollisionCounter2D::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    engine::GameObject* other = collision.GetGameObject();
    // A null object fails this test too, which is what allows *other to be dereferenced below.
    if (!Events::PassesLayerTest(CollisionLayers, other)) {
        return;
    }
    std::erase_if(currentCollisions, [](const Touching& touching) { return !touching.Object; });
    const auto found =
        std::find_if(currentCollisions.begin(), currentCollisions.end(),
                     [other](const Touching& touching) { return touching.Object.Get() == other; });
    // An object landing with two colliders reaches 2; lifting one leaves 1, so its entry, and a
    // count of one object, remains.
    if (found != currentCollisions.end()) {
        ++found->Collisions;
    } else {
        currentCollisions.push_back({engine::Ref<engine::GameObject>(*other), 1});
    }
}

void CollisionCounter2D::OnCollisionExit2D(const engine::physics2d::Collision2D& collision) {
    engine::GameObject* other = collision.GetGameObject();
    if (other == nullptr) {
        return;
    }
    // No layer test here: an object that changed layer while touching must still be let go, and
    // one that was never counted matches no entry.
    for (Touching& touching : currentCollisions) {
        if (touching.Object.Get() == other) {
            --touching.Collisions;
        }
    }
    std::erase_if(currentCollisions, [](const Touching& touching) {
        return !touching.Object || touching.Collisions <= 0;
    });
}

PIM_REFLECT(CollisionCounter2D, "Pim.CollisionCounter2D",
            .Base<Utils::CustomComponent>().Field("CollisionLayers",
                                                  &CollisionCounter2D::CollisionLayers));

}  // namespace Pim

/*
 * Moves a kept singleton's object to where scene loads leave it alone, by marking it persistent or
 * hanging it under the holder.
 */
#include "game/framework/GameSingleton.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "game/framework/Singletons.h"

namespace Pim::Utils::detail {

void MoveHome(engine::Component& self, SingletonHome home) {
    if (home == SingletonHome::OwnObject) {
        self.GetGameObject().MarkPersistent();
        return;
    }
    engine::Transform& holder = Singletons::Instance().GetTransform();
    engine::Transform& own = self.GetTransform();
    if (&holder == &own) {
        return;
    }
    own.SetParent(&holder, engine::ParentMode::KeepLocal);
    // KeepLocal carries the old local values over, so they are reset after the reparenting;
    // glm::quat takes w first.
    own.SetLocalPositionAndRotation(glm::vec3(0.0F), glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
    own.SetLocalScale(glm::vec3(1.0F));
}

}  // namespace Pim::Utils::detail

/*
 * Moves, leans and turns a companion object after its target, one physics step at a time.
 * FixedUpdate first settles visibility, target and parent, then smooths the position, and derives
 * lean and facing from the distance really covered in that step. The smoothing velocity, the goal
 * and the facing without lean are kept between steps.
 */
#include "game/player/LaggedFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

PIM_REFLECT(LaggedFollow, "Pim.LaggedFollow",
            .Base<Utils::CustomComponent>()
                .Field("Target", &LaggedFollow::Target)
                .Field("ShowBuddy", &LaggedFollow::ShowBuddy)
                .Field("DampTime", &LaggedFollow::DampTime)
                .Field("LeanAngle", &LaggedFollow::LeanAngle)
                .Field("MinVelocityLean", &LaggedFollow::MinVelocityLean)
                .Field("MaxVelocityLean", &LaggedFollow::MaxVelocityLean)
                .Field("xOffset", &LaggedFollow::xOffset)
                .Field("yOffset", &LaggedFollow::yOffset)
                .Field("zOffset", &LaggedFollow::zOffset)
                .Field("RotationVelocityThreshold", &LaggedFollow::RotationVelocityThreshold)
                .Field("RotationSpeed", &LaggedFollow::RotationSpeed));

void LaggedFollow::ShowRenderers() {
    const bool gone = std::any_of(renderers.begin(), renderers.end(),
                                  [](const auto& renderer) { return renderer.Get() == nullptr; });
    // The list is rebuilt when it is empty or a renderer has gone, so the loop below can use each
    // reference without a test.
    if (renderers.empty() || gone) {
        renderers.clear();
        for (engine::render::Renderer* renderer :
             GetGameObject().GetComponentsInChildren<engine::render::Renderer>(
                 engine::IncludeInactive::Yes)) {
            renderers.emplace_back(*renderer);
        }
    }
    for (const auto& renderer : renderers) {
        if (renderer->Enabled() != ShowBuddy) {
            renderer->SetEnabled(ShowBuddy);
        }
    }
}

void LaggedFollow::FixedUpdate() {
    ShowRenderers();
    engine::Transform* player = Target.Get();
    if (player == nullptr || !player->GetGameObject().ActiveInHierarchy()) {
        engine::Destroy(GetGameObject());
        return;
    }
    engine::Transform& buddy = GetTransform();
    // As a child the buddy would be carried along rigidly by the player, and there would be no
    // lag.
    if (buddy.IsChildOf(*player)) {
        buddy.SetParent(player->Parent(), engine::ParentMode::KeepWorld);
    }
    const glm::vec3 at = player->Position();
    const glm::vec3 from = buddy.Position();
    const float band = std::abs(xOffset);
    // With xOffset 2 and the player at x = 10, a buddy at 5 heads for 8, while one at 9 keeps its
    // x.
    goal = {std::clamp(from.x, at.x - band, at.x + band), at.y + yOffset, at.z + zOffset};
    const float dt = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    const glm::vec3 next = engine::math::SmoothDamp(from, goal, velocity, DampTime, dt);
    buddy.SetPosition(next);
    const float vx = dt > 0.0F ? (next.x - from.x) / dt : 0.0F;

    // With lean limits 0 and 3, a speed of 1.5 gives a share of 0.5, so a LeanAngle of 30 leans 15
    // degrees. Limits that leave no span between them switch from none to full lean, which avoids
    // a division by zero.
    const float share =
        MaxVelocityLean > MinVelocityLean
            ? std::clamp((std::abs(vx) - MinVelocityLean) / (MaxVelocityLean - MinVelocityLean),
                         0.0F, 1.0F)
            : (std::abs(vx) >= MaxVelocityLean ? 1.0F : 0.0F);
    const float side = vx < 0.0F ? -1.0F : 1.0F;
    const glm::quat lean =
        engine::math::AngleAxis(-(side * LeanAngle * share), glm::vec3(0.0F, 0.0F, 1.0F));
    float facingYaw = 0.0F;
    if (std::abs(vx) >= RotationVelocityThreshold) {
        facingYaw = vx > 0.0F ? -90.0F : 90.0F;
    }
    // The facing is kept apart from the lean; reading it back from the object's rotation would mix
    // the lean into the next turn.
    currentFacing = engine::math::RotateTowards(
        currentFacing, engine::math::AngleAxis(facingYaw, engine::math::AXIS_UP),
        RotationSpeed * dt);
    // The lean is the left factor, so it tips about the world's z axis whichever way the buddy
    // faces.
    buddy.SetRotation(lean * currentFacing);
}

}  // namespace Pim

/*
 * Finds the point on the enabled rails that suits a given position best. Rails enter and leave a
 * shared registry as they are enabled and disabled, and the search walks that registry, asks each
 * rail for its own closest point and keeps the nearest. The order of the registry matters, because
 * it settles ties.
 */
#include "game/camera/CameraRail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/reflect/TypeRegistry.h"

namespace Pim {
namespace {

std::vector<engine::Ref<CameraRail>>& RailRegistry() {
    static std::vector<engine::Ref<CameraRail>> rails;
    return rails;
}

constexpr float POINT_RAIL_SIZE = 0.0001F;

}  // namespace

const std::vector<engine::Ref<CameraRail>>& CameraRail::Instances() {
    return RailRegistry();
}

void CameraRail::OnEnable() {
    RailRegistry().emplace_back(this);
}

void CameraRail::OnDisable() {
    // Entries whose rail no longer exists are dropped in the same pass.
    std::erase_if(RailRegistry(), [this](const engine::Ref<CameraRail>& entry) {
        return entry.Get() == nullptr || entry.Get() == this;
    });
}

glm::vec3 CameraRail::ClosestPoint(const glm::vec3& point) const {
    const engine::Transform& transform = GetTransform();
    // Both sizes must be tiny: a rail with only one of them at 0 is a line and still clamps along
    // the other.
    if (RailWidth <= POINT_RAIL_SIZE && RailHeight <= POINT_RAIL_SIZE) {
        // The camera asks every physics step: once is enough to find the rail.
        if (!reportedPointRail) {
            reportedPointRail = true;
            Warning("RailWidth and RailHeight needs to be >= 0");
        }
        return transform.Position();
    }
    // A rail that has been given a size may warn again if it later shrinks to a point.
    reportedPointRail = false;
    glm::vec3 local = transform.InverseTransformPoint(point);
    // A negative size is read as its size, so a clamp never meets reversed bounds.
    const float halfWidth = std::abs(RailWidth) / 2.0F;
    const float halfHeight = std::abs(RailHeight) / 2.0F;
    // With RailWidth 4 a local x of 3.5 becomes 2, and one of -1 stays.
    local.x = std::clamp(local.x, -halfWidth, halfWidth);
    local.y = std::clamp(local.y, -halfHeight, halfHeight);
    local.z = 0.0F;
    return transform.TransformPoint(local);
}

CameraRail* CameraRail::ClosestPointInAllRails(const glm::vec3& point, glm::vec3& closest) {
    CameraRail* winner = nullptr;
    glm::vec3 winnerPoint = point;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<CameraRail>& entry : RailRegistry()) {
        CameraRail* rail = entry.Get();
        if (rail == nullptr) {
            continue;
        }
        const glm::vec3 candidate = rail->ClosestPoint(point);
        const float dx = point.x - candidate.x;
        const float dy = point.y - candidate.y;
        // Squared distances rank like real ones, so no root is needed. From the origin, a
        // candidate at (3,4,50) scores 25 and beats one at (6,0,0) with 36, because depth does not
        // count.
        const float squared = dx * dx + dy * dy;
        // The strict comparison keeps the earlier rail on a tie, and the null test lets the first
        // live rail in whatever its distance.
        if (winner == nullptr || squared < best) {
            winner = rail;
            winnerPoint = candidate;
            best = squared;
        }
    }
    if (winner != nullptr) {
        // The pin is applied after the choice, so it moves the resulting point without changing
        // which rail wins.
        if (const engine::Transform* pinned = winner->RestrictCameraToTarget.Get()) {
            winnerPoint = pinned->Position();
        }
    }
    closest = winnerPoint;
    return winner;
}

void CameraRail::Reflect(engine::TypeBuilder<CameraRail>& type) {
    type.Name("Pim.CameraRail")
        .Base<Utils::CustomComponent>()
        .Field("RailWidth", &CameraRail::RailWidth)
        .Tooltip("along local x")
        .Field("RailHeight", &CameraRail::RailHeight)
        .Tooltip("along local y")
        .Field("RestrictCameraToTarget", &CameraRail::RestrictCameraToTarget)
        .Field("EditorColor", &CameraRail::EditorColor);
}

}  // namespace Pim

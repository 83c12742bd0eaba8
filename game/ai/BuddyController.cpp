/*
 * Steers small 2D bodies around a target, each towards its own random spot, while keeping them
 * apart. Enabling a buddy rebuilds a list shared by all of them, picks a spot and places the body
 * there; each physics step then steers, pushes the neighbours and caps the speed. The shared list
 * serves both the choice of spots and the pushing, so it must be filled before a spot is chosen.
 * Spots are kept in the target's local space and turned into world points afresh at each use, so
 * they move with the target.
 */
#include "game/ai/BuddyController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Pim {

PIM_REFLECT(BuddyController, "Pim.BuddyController",
            .Field("Target", &BuddyController::Target)
                .Field("Offset", &BuddyController::Offset)
                .Field("Color", &BuddyController::Color)
                .Field("PreferredDistance", &BuddyController::PreferredDistance)
                .Field("CircleVsOvalY", &BuddyController::CircleVsOvalY)
                .Field("CloseAcceleration", &BuddyController::CloseAcceleration)
                .Field("FarAcceleration", &BuddyController::FarAcceleration)
                .Field("FarDamping", &BuddyController::FarDamping)
                .Field("MaxSpeed", &BuddyController::MaxSpeed)
                .Field("TooFar", &BuddyController::TooFar)
                .Field("TooFarHysteresis", &BuddyController::TooFarHysteresis)
                .Field("FlockPush", &BuddyController::FlockPush)
                .Field("FlockDistance", &BuddyController::FlockDistance));

namespace {
// The list is created on first use and holds references rather than plain pointers, so a destroyed
// buddy can be recognised and dropped.
std::vector<engine::Ref<BuddyController>>& List() {
    static std::vector<engine::Ref<BuddyController>> buddies;
    return buddies;
}

// Drops the buddies destroyed since the list was built.
void DropDestroyed() {
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const engine::Ref<BuddyController>& b) { return !b; }),
               list.end());
}

// A spot reached within this many metres is done with.
constexpr float ARRIVED = 0.1F;
// Redraws of a spot too near another buddy's.
constexpr int SPOT_ATTEMPTS = 4;
// The tint property of the shaders.
constexpr std::string_view TINT_PROPERTY = "_Color";
}  // namespace

std::vector<BuddyController*> BuddyController::Buddies() {
    DropDestroyed();
    std::vector<BuddyController*> live;
    for (const auto& buddy : List()) {
        live.push_back(buddy.Get());
    }
    return live;
}

void BuddyController::RebuildBuddies() {
    auto& list = List();
    list.clear();
    for (BuddyController* buddy : engine::FindObjectsOfType<BuddyController>()) {
        list.emplace_back(*buddy);
    }
}

glm::vec2 BuddyController::RandomOnCircle(const float r, const float distortY) {
    glm::vec2 direction{0.0F};
    engine::RandomGenerator& random = engine::Engine::Current().Random();
    // A draw shorter than 0.0001 (squared length below 1e-8) is repeated, because normalising
    // divides by the length.
    while (glm::dot(direction, direction) < 1e-8F) {
        direction = random.InsideUnitCircle();
    }
    glm::vec2 point = glm::normalize(direction) * r;
    // The squash comes after the scaling, so x keeps the full radius: direction (0.6, 0.8) with r
    // 1 and distortY 0.4 gives (0.6, 0.32).
    point.y *= distortY;
    return point;
}

void BuddyController::ChooseNewTarget() {
    const auto draw = [this] {
        const glm::vec2 spot = RandomOnCircle(PreferredDistance, CircleVsOvalY) + Offset;
        currentTargetOffset = glm::vec3(spot, 0.0F);
    };
    draw();
    // The first spot can be redrawn four times. The fifth one is kept without a test, so a crowded
    // oval cannot hold the loop up.
    for (int attempt = 0; attempt < SPOT_ATTEMPTS; ++attempt) {
        const bool clear = std::none_of(List().begin(), List().end(), [this](const auto& ref) {
            const BuddyController* other = ref.Get();
            // Offsets are compared in local space, which has a meaning only between buddies that
            // share a Target; the others do not block a spot.
            if (other == nullptr || other == this || !other->IsActiveAndEnabled() ||
                other->Target != Target) {
                return false;
            }
            return glm::distance(glm::vec2(other->currentTargetOffset),
                                 glm::vec2(currentTargetOffset)) <= FlockDistance;
        });
        if (clear) {
            return;
        }
        draw();
    }
}

glm::vec2 BuddyController::Goal() const {
    const engine::Transform* target = Target.Get();
    // Without a target the goal is the buddy's own position, so placing the body there on enable
    // leaves it where it is.
    return target != nullptr ? glm::vec2(target->TransformPoint(currentTargetOffset))
                             : glm::vec2(GetTransform().Position());
}

void BuddyController::OnEnable() {
    rigidbody = GetGameObject().GetComponent<engine::physics2d::Body2D>();
    RebuildBuddies();
    if (auto* renderer = GetGameObject().GetComponentInChildren<engine::render::Renderer>()) {
        renderer->Material().SetColor(TINT_PROPERTY, Color);
    }
    // This has to follow RebuildBuddies, as the spacing test reads the list, and come before
    // SetPosition, as Goal uses the new spot. The body therefore starts on its spot instead of
    // flying in.
    ChooseNewTarget();
    if (engine::physics2d::Body2D* body = rigidbody.Get()) {
        body->SetPosition(Goal());
    }
}

void BuddyController::FixedUpdate() {
    engine::physics2d::Body2D* body = rigidbody.Get();
    if (body == nullptr || Target.Get() == nullptr) {
        return;
    }
    const glm::vec2 goal = Goal();
    const glm::vec2 position = body->Position();
    const float distance = glm::distance(position, goal);
    if (distance <= ARRIVED) {
        ChooseNewTarget();
    }
    // Exactly on the spot there is no direction to divide out, so the steering force is zero.
    const glm::vec2 direction =
        distance > 0.0F ? (goal - position) / distance : glm::vec2(0.0F, 0.0F);
    float acceleration = CloseAcceleration;
    // With the default 4 and 1.5, a buddy at 4.2 m starts catching up, goes on at 3 m and stops at
    // 1.4 m. Back at 3 m it stays in the normal mode, so it does not flicker between the two
    // around one limit.
    if (distance >= TooFar || (isCatchingUp && distance >= TooFarHysteresis)) {
        isCatchingUp = true;
        body->SetVelocity(body->Velocity() * FarDamping);
        acceleration = FarAcceleration;
    } else {
        isCatchingUp = false;
    }
    body->AddForce(direction * acceleration);

    // Needed before the loop, which uses the listed buddies without a null test.
    DropDestroyed();
    for (const auto& ref : List()) {
        BuddyController* other = ref.Get();
        if (other == this || !other->IsActiveAndEnabled()) {
            continue;
        }
        engine::physics2d::Body2D* otherBody = other->rigidbody.Get();
        if (otherBody == nullptr) {
            continue;
        }
        // The push goes to the neighbour and not to this body; a neighbour that runs its own step
        // pushes back there. Buddies of another Target are pushed too, unlike in the choice of
        // spots.
        const glm::vec2 away = otherBody->Position() - position;
        const float apart = glm::length(away);
        // Two bodies at the very same point have no direction between them, and dividing by their
        // distance would fail.
        if (apart >= FlockDistance || apart <= 0.0F) {
            continue;
        }
        // With the defaults, a neighbour 0.15 m away gives 1 / 0.25 x 1 x 0.1 = 0.4, and squaring
        // makes the force 0.16. It fades to nothing at FlockDistance.
        const float push =
            (1.0F / FlockDistance) * FlockPush * std::max(FlockDistance - apart, 0.0F);
        otherBody->AddForce(away / apart * push * push);
    }

    // Uses the distance to the old spot, even when a new one was chosen above. At 0.5 m and
    // MaxSpeed 3 the cap is 1.5, so a speed of 2 is scaled by 0.75 with its direction kept.
    const float cap = distance * MaxSpeed;
    const glm::vec2 velocity = body->Velocity();
    const float speed = glm::length(velocity);
    if (speed > cap && speed > 0.0F) {
        body->SetVelocity(velocity * (cap / speed));
    }
}

}  // namespace Pim

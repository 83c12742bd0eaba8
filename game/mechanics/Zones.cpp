/*
 * Applies the zones' effects to physics bodies and takes them back. The trigger callbacks go from
 * collider to attached body and ignore colliders without one. TimeWarp and GravityModifier keep an
 * entry per body, so their effect starts with the first collider in and is undone when the last
 * one leaves or the zone is disabled. TimeWarp works step by step in FixedUpdate and undoes itself
 * by scaling back, whereas GravityModifier acts on entry and writes a saved value back. Stunner
 * keeps no entries, as it has nothing to give back.
 */
#include "game/mechanics/Zones.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/CharacterSeams.h"

namespace Pim {
namespace {

// Also bounds what Restore can do: at 0.01 it multiplies velocity by 100 and gravity scale by
// 10000.
constexpr float SMALLEST_TIME_MODIFIER = 0.01F;

}  // namespace

void WarnUntrackedExit(const Utils::CustomComponent& zone, const engine::physics2d::Body2D& body) {
    zone.Warning({"Body", std::string(body.ObjectName()),
                  "left the area without being tracked; was its entry ever reported?"});
}

// ---- TimeWarp ----

float TimeWarp::Modifier() const {
    // The upper bound of 1 means a warp never speeds bodies up; at 1 FixedUpdate leaves newly
    // entered bodies unchanged.
    return std::clamp(TimeModifier, SMALLEST_TIME_MODIFIER, 1.0F);
}

float TimeWarp::VelocityMultiplier(const engine::physics2d::Body2D& body) {
    const Bodies::Entry* entry = objects.Find(body);
    return entry != nullptr ? entry->Value.VelocityMultiplier : 1.0F;
}

void TimeWarp::Tell(const Tracked& tracked, const float factor) {
    for (const engine::Ref<engine::Component>& listener : tracked.Listeners) {
        // A listener destroyed since the body entered reads as null, and the cast of null stays
        // null, so it is skipped.
        if (auto* live = dynamic_cast<ITimeWarpListener*>(listener.Get())) {
            live->OnTimeWarp(factor);
        }
    }
}

void TimeWarp::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    const auto [entry, first] = objects.Enter(*body);
    // Listeners are gathered for the first collider only; doing it for each would tell them
    // several times per step. One added to the body later is not told.
    if (first) {
        for (engine::Component* listener : TimeWarpListenersIn(body->GetGameObject())) {
            entry->Value.Listeners.emplace_back(*listener);
        }
    }
}

void TimeWarp::Restore(Bodies::Entry& entry) {
    engine::physics2d::Body2D* body = entry.Body.Get();
    if (body == nullptr) {
        return;
    }
    // Scales the current values instead of restoring saved ones, so speed gained or lost inside
    // the zone carries over. At a multiplier of 0.5, f is 2: velocity doubles and gravity scale
    // grows fourfold.
    const float f = 1.0F / entry.Value.VelocityMultiplier;
    body->SetGravityScale(body->GravityScale() * f * f);
    body->SetVelocity(body->Velocity() * f);
    body->SetAngularVelocity(body->AngularVelocity() * f);
    Tell(entry.Value, 1.0F);
}

void TimeWarp::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    // Exit copies the entry here before erasing it, so Restore still has the multiplier and
    // listeners to work with.
    Bodies::Entry left;
    switch (objects.Exit(*body, &left)) {
        case Bodies::ExitKind::Left:
            Restore(left);
            break;
        case Bodies::ExitKind::Untracked:
            WarnUntrackedExit(*this, *body);
            break;
        case Bodies::ExitKind::StillInside:
            break;
    }
}

void TimeWarp::FixedUpdate() {
    // Must come before the loop, which dereferences each entry's body without a check.
    objects.DropGone();
    const float modifier = Modifier();
    const auto step = static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
    // With modifier 0.5, PhaseInTime 1 and a step of 0.02, a is about 0.986, and 50 such steps
    // multiply to 0.5. Without a phase-in time the whole slowdown happens in one step.
    const float a = PhaseInTime > 0.0F ? std::pow(modifier, step / PhaseInTime) : modifier;
    for (Bodies::Entry& entry : objects.Entries()) {
        Tracked& tracked = entry.Value;
        if (!(tracked.VelocityMultiplier > modifier)) {
            continue;
        }
        // Never past the modifier: the last step of the phase takes only what is left.
        const float next = std::max(tracked.VelocityMultiplier * a, modifier);
        // The factor is taken from the limited value, not from a. From 0.505, a would lead to
        // 0.498, so next is 0.5 and the factor about 0.990.
        const float factor = next / tracked.VelocityMultiplier;
        engine::physics2d::Body2D& body = *entry.Body;
        body.SetVelocity(body.Velocity() * factor);
        body.SetAngularVelocity(body.AngularVelocity() * factor);
        // Squared because gravity is an acceleration: at half speed a body needs a quarter of the
        // gravity to follow the same path.
        body.SetGravityScale(body.GravityScale() * factor * factor);
        tracked.VelocityMultiplier = next;
        Tell(tracked, next);
    }
}

void TimeWarp::OnDisable() {
    // TakeAll empties the list first, so no entry can be restored a second time by a later exit.
    for (Bodies::Entry& entry : objects.TakeAll()) {
        Restore(entry);
    }
}

// ---- GravityModifier ----

void GravityModifier::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    const auto [entry, first] = trackedObjects.Enter(*body);
    if (first) {
        // Saved before it is overwritten, and only for the first collider: by the second, the body
        // already has the zone's GravityScale, and its own value would be lost.
        entry->Value = body->GravityScale();
        body->SetGravityScale(GravityScale);
    }
}

void GravityModifier::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    TrackedBodies<float>::Entry left;
    switch (trackedObjects.Exit(*body, &left)) {
        case TrackedBodies<float>::ExitKind::Left:
            // Writes the saved value back, so a change made to the gravity scale inside the zone
            // does not survive leaving it.
            body->SetGravityScale(left.Value);
            break;
        case TrackedBodies<float>::ExitKind::Untracked:
            WarnUntrackedExit(*this, *body);
            break;
        case TrackedBodies<float>::ExitKind::StillInside:
            break;
    }
}

void GravityModifier::OnDisable() {
    for (TrackedBodies<float>::Entry& entry : trackedObjects.TakeAll()) {
        // A body destroyed inside the zone may still have an entry, as entries are cleared of such
        // bodies only when another collider enters.
        if (engine::physics2d::Body2D* body = entry.Body.Get()) {
            body->SetGravityScale(entry.Value);
        }
    }
}

// ---- Stunner ----

void Stunner::StunBodyOf(engine::physics2d::Collider2D& other) {
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    // Bodies with no IStunnable found pass through unaffected.
    if (IStunnable* character = FindOn<IStunnable>(body->GetGameObject())) {
        character->Stun(StunTime);
    }
}

void Stunner::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    StunBodyOf(other);
}

void Stunner::OnTriggerStay2D(engine::physics2d::Collider2D& other) {
    StunBodyOf(other);
}

PIM_REFLECT(TimeWarp, "Pim.TimeWarp",
            .Base<Utils::CustomComponent>()
                .Field("TimeModifier", &TimeWarp::TimeModifier)
                .Range(0, 1)
                .Field("PhaseInTime", &TimeWarp::PhaseInTime)
                .Tooltip("seconds"));

PIM_REFLECT(GravityModifier, "Pim.GravityModifier",
            .Base<Utils::CustomComponent>().Field("GravityScale", &GravityModifier::GravityScale));

PIM_REFLECT(
    Stunner, "Pim.Stunner",
    .Base<Utils::CustomComponent>().Field("StunTime", &Stunner::StunTime).Tooltip("seconds"));

}  // namespace Pim

/*
 * Links gears to holders by trigger contact, moves a linked gear onto its holder, and turns gear
 * rotation into block height. GearHolder and Gear share a two-way link, and Gear::FixedUpdate
 * reads its side of it on each physics step to move through its states. LogicalGear and
 * RaiseableBlock do not use that link: LogicalGear passes its turns on through events, and
 * RaiseWithGear takes the same single float, so an event can connect the two.
 */
#include "game/mechanics/Gears.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Interpolation.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/GameClock.h"

namespace Pim {
namespace {

// The tolerance is 0.00001 for values up to 1 and grows with larger ones, to about 0.00003 around
// 3.
bool RoughlyEqual(const float a, const float b) {
    return std::abs(a - b) <= 1e-5F * std::max({1.0F, std::abs(a), std::abs(b)});
}

}  // namespace

void GearHolder::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    if (AttachedGear) {
        return;
    }
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    if (Gear* gear = body->GetGameObject().GetComponentInChildren<Gear>()) {
        // A gear that already names this holder is let through, so a link set on the gear's side
        // alone is completed here.
        if (gear->AttachedHolder && gear->AttachedHolder.Get() != this) {
            return;  // it sits on another holder
        }
        AttachedGear = engine::Ref<Gear>(*gear);
        gear->AttachedHolder = engine::Ref<GearHolder>(*this);
    }
}

void GearHolder::FixedUpdate() {
    if (Gear* gear = AttachedGear.Get()) {
        // Completes a link that was set on the holder's side alone, as AttachedGear can be
        // assigned directly.
        gear->AttachedHolder = engine::Ref<GearHolder>(*this);
    }
}

Gear::Gear() {
    AttachAnimation.Duration = 1.0F;
}

// Both sides have to be cleared: with AttachedGear left set, the holder's next FixedUpdate would
// write itself back and the gear would attach again.
void Gear::Detach() {
    if (GearHolder* holder = AttachedHolder.Get()) {
        holder->AttachedGear = nullptr;
    }
    AttachedHolder = nullptr;
}

void Gear::OnEnable() {
    // A gear enabled with its holder already linked skips the glide and is put straight on the
    // pin.
    currentState = AttachedHolder ? State::Attached : State::Unattached;
}

void Gear::SetJointEnabled(const bool on) {
    if (engine::physics2d::HingeJoint2D* joint = Joint.Get()) {
        joint->SetEnabled(on);
    }
}

void Gear::FixedUpdate() {
    if (!body) {
        if (auto* found = GetComponent<engine::physics2d::Body2D>()) {
            body = engine::Ref<engine::physics2d::Body2D>(*found);
        }
    }
    engine::physics2d::Body2D* own = body.Get();
    if (own == nullptr) {
        return;
    }
    if (currentState == State::Attached && !AttachedHolder) {
        currentState = State::Unattached;
    }
    if (currentState == State::Unattached) {
        SetJointEnabled(false);
        own->SetBodyType(engine::physics2d::BodyType2D::Dynamic);
        if (!AttachedHolder) {
            return;
        }
        currentState = State::Attaching;
        startPoint = GetTransform().Position();
        attachedAt = GameNow();
    }
    if (currentState == State::Attaching) {
        GearHolder* holder = AttachedHolder.Get();
        if (holder == nullptr) {
            currentState = State::Unattached;
            attachedAt = -1.0;
            return;
        }
        SetJointEnabled(false);
        // Kinematic and without velocity, so that gravity and leftover motion do not work against
        // the positions written during the glide.
        own->SetBodyType(engine::physics2d::BodyType2D::Kinematic);
        own->SetVelocity({0.0F, 0.0F});
        const auto elapsed = static_cast<float>(GameNow() - attachedAt);
        const float duration = AttachAnimation.Duration;
        // A duration of 0 skips the glide. With 1 second and no curve, 0.25 s after the start puts
        // the gear a quarter of the way; once the duration has passed, the same step goes on to
        // attach it below.
        if (duration > 0.0F && elapsed <= duration) {
            const float t = elapsed / duration;
            const float c =
                AttachAnimation.Curve.has_value() ? AttachAnimation.Curve->Evaluate(t) : t;
            GetTransform().SetPosition(
                engine::math::LerpUnclamped(startPoint, holder->GetTransform().Position(), c));
            return;
        }
        currentState = State::Attached;
        attachedAt = -1.0;
    }
    GearHolder* holder = AttachedHolder.Get();
    // On the pin first, then the hinge: it is built where the gear stands.
    GetTransform().SetPosition(holder->GetTransform().Position());
    own->SetBodyType(engine::physics2d::BodyType2D::Dynamic);
    SetJointEnabled(true);
}

void LogicalGear::Update() {
    if (UseMotor) {
        // TurnGear negates its argument, so the two minus signs cancel: MotorSpeed 10 over 0.5 s
        // calls TurnGear(-5), which rotates the object by +5 about z and raises both events with
        // +5.
        TurnGear(-MotorSpeed * static_cast<float>(engine::Engine::Current().Time().DeltaTime()));
    }
}

void LogicalGear::TurnGear(const float degrees) {
    GetTransform().Rotate({0.0F, 0.0F, -degrees});
    OnGearTurn.Invoke(-degrees);
    OnGearTurnCommon.Invoke(-degrees);
}

void RaiseableBlock::Start() {
    if (engine::Transform* block = Block.Get()) {
        startHeight = block->LocalPosition().y;
    } else {
        Warning("No Block to raise");
    }
    raisedBy = 0.0F;
}

void RaiseableBlock::Raise(const float amount) {
    // Tested before the height changes, while raisedBy still tells where this move begins.
    if (RoughlyEqual(raisedBy, 0.0F)) {
        OnGearTurnStart.Invoke();
    }
    // A negative amount lowers the block. The clamp keeps the result in range: 2.9 + 0.5 ends at 3
    // with the default maximum.
    raisedBy = std::clamp(raisedBy + amount, 0.0F, MaxRaisableBy);
    if (engine::Transform* block = Block.Get()) {
        glm::vec3 position = block->LocalPosition();
        position.y = startHeight + raisedBy;
        block->SetLocalPosition(position);
    }
    if (RoughlyEqual(raisedBy, MaxRaisableBy)) {
        OnGearTurnStop.Invoke();
    }
}

void RaiseableBlock::RaiseWithGear(const float degrees) {
    if (!(raisedBy < MaxRaisableBy)) {
        return;
    }
    // At the default ratio 90 degrees raise the block by 0.25. Raise goes first, so on the turn
    // that reaches the top OnGearTurnStop comes before OnGearTurn.
    Raise(std::abs(degrees) * RaiseUnitsPerDegrees);
    OnGearTurn.Invoke(-degrees);
}

PIM_REFLECT(GearHolder, "Pim.GearHolder", .Field("AttachedGear", &GearHolder::AttachedGear));

PIM_REFLECT(Gear, "Pim.Gear",
            .Base<Utils::CustomComponent>()
                .Field("AttachAnimation", &Gear::AttachAnimation)
                .Field("Joint", &Gear::Joint)
                .Field("AttachedHolder", &Gear::AttachedHolder)
                .Method("Detach", &Gear::Detach));

PIM_REFLECT(LogicalGear, "Pim.LogicalGear",
            .Field("UseMotor", &LogicalGear::UseMotor)
                .Field("MotorSpeed", &LogicalGear::MotorSpeed)
                .Tooltip("degrees per second")
                .Field("OnGearTurn", &LogicalGear::OnGearTurn)
                .Field("OnGearTurnCommon", &LogicalGear::OnGearTurnCommon)
                .Method("TurnGear", &LogicalGear::TurnGear)
                .Method("SetUseMotor", &LogicalGear::SetUseMotor));

PIM_REFLECT(RaiseableBlock, "Pim.RaiseableBlock",
            .Base<Utils::CustomComponent>()
                .Field("Block", &RaiseableBlock::Block)
                .Field("MaxRaisableBy", &RaiseableBlock::MaxRaisableBy)
                .Field("RaiseUnitsPerDegrees", &RaiseableBlock::RaiseUnitsPerDegrees)
                .Field("OnGearTurn", &RaiseableBlock::OnGearTurn)
                .Field("OnGearTurnStop", &RaiseableBlock::OnGearTurnStop)
                .Field("OnGearTurnStart", &RaiseableBlock::OnGearTurnStart)
                .Method("Raise", &RaiseableBlock::Raise)
                .Method("RaiseWithGear", &RaiseableBlock::RaiseWithGear));

}  // namespace Pim

/*
 * Turns player input into the movement, sound, facing and animation of a wheeled robot with a
 * jetpack. FixedUpdate finds missing components again, handles the disabled and stunned states,
 * stores the input of this step and the one before, and then runs the stages, which read that
 * shared input. Fuel, stun end, press start and trigger times last from step to step. The order of
 * the stages matters, since the turning stage may overrule the wheel motors set by the walking
 * stage. The enabled robot also registers itself as the current player, which other components ask
 * for.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Rotation.h"
#include "engine/core/math/SmoothDamp.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/NumericExtensions.h"
#include "game/player/CharacterCollision.h"

namespace Pim {
namespace {

using engine::physics2d::Body2D;
using engine::physics2d::BodyType2D;
using engine::physics2d::WheelJoint2D;

// Facing rotations about the world's vertical axis, degrees.
constexpr float RIGHT_YAW = -90.0F;
constexpr float MIDDLE_YAW = 0.0F;
constexpr float LEFT_YAW = 90.0F;

// Input at or below this size counts as none, so tiny leftovers of a stick or of smoothing do not
// keep the robot active.
constexpr float INPUT_EPSILON = 0.001F;

// A static inside the function is built on the first call, so it is ready whoever asks first.
engine::Ref<PlayerController>& CurrentPlayerSlot() {
    static engine::Ref<PlayerController> current;
    return current;
}

float Now() {
    return static_cast<float>(engine::Engine::Current().Time().Time());
}

// Length of a physics step; the stages run in FixedUpdate, so forces, fuel and turning are scaled
// by this and not by the frame time.
float StepSeconds() {
    return static_cast<float>(engine::Engine::Current().Time().FixedDeltaTime());
}

// -1 for negative values, +1 for zero and positive ones.
float SignOrPlus(float value) {
    return value < 0.0F ? -1.0F : 1.0F;
}

// -1, 0 or +1.
float SignOrZero(float value) {
    return value > 0.0F ? 1.0F : (value < 0.0F ? -1.0F : 0.0F);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0F, 1.0F);
}

glm::quat Yaw(float degrees) {
    return engine::math::AngleAxis(degrees, engine::math::AXIS_UP);
}

bool ActiveAndEnabled(const engine::Ref<Inputs::PlayerInput>& device) {
    return device.Get() != nullptr && device->IsActiveAndEnabled();
}

}  // namespace

PIM_REFLECT(PlayerController, "Pim.PlayerController",
            .Base<Utils::CustomComponent>()
                .Field("Disabled", &PlayerController::Disabled)
                .Field("CharacterMass", &PlayerController::CharacterMass)
                .Field("CharacterGravityScale", &PlayerController::CharacterGravityScale)
                .Field("Head", &PlayerController::Head)
                .Field("GroundLayers", &PlayerController::GroundLayers)
                .Field("CharacterModel", &PlayerController::CharacterModel)
                .Field("HitboxLeft", &PlayerController::HitboxLeft)
                .Field("HitboxMiddle", &PlayerController::HitboxMiddle)
                .Field("HitboxRight", &PlayerController::HitboxRight)
                .Field("InputDevice", &PlayerController::InputDevice)
                .Field("UseSmoothedInput", &PlayerController::UseSmoothedInput)
                .Field("UseDigitalInput", &PlayerController::UseDigitalInput)
                .Field("DigitalDeadZone", &PlayerController::DigitalDeadZone)
                .Field("SwipeBoostEnabled", &PlayerController::SwipeBoostEnabled)
                .Field("SwipeBoostTimeThreshold", &PlayerController::SwipeBoostTimeThreshold)
                .Field("SwipeBoostImpulseMagnitude", &PlayerController::SwipeBoostImpulseMagnitude)
                .Field("UseOldStyleWalking", &PlayerController::UseOldStyleWalking)
                .Field("WalkSpeed", &PlayerController::WalkSpeed)
                .Field("WalkingAcceleration", &PlayerController::WalkingAcceleration)
                .Field("DriftSpeed", &PlayerController::DriftSpeed)
                .Field("DriftAcceleration", &PlayerController::DriftAcceleration)
                .Field("MaxMotorSpeed", &PlayerController::MaxMotorSpeed)
                .Field("UseMotorBreak", &PlayerController::UseMotorBreak)
                .Field("MinWheelMomentum", &PlayerController::MinWheelMomentum)
                .Field("StandUpWhileMoving", &PlayerController::StandUpWhileMoving)
                .Field("StandUpWhileStill", &PlayerController::StandUpWhileStill)
                .Field("StandUpForceMagnitude", &PlayerController::StandUpForceMagnitude)
                .Field("JetpackParticles", &PlayerController::JetpackParticles)
                .Field("JetpackForceMagnitude", &PlayerController::JetpackForceMagnitude)
                .Field("MaxJetPackVelocity", &PlayerController::MaxJetPackVelocity)
                .Field("JetPackInputThreshold", &PlayerController::JetPackInputThreshold)
                .Field("JetpackSoundSmoothTime", &PlayerController::JetpackSoundSmoothTime)
                .Field("JetpackSound", &PlayerController::JetpackSound)
                .Field("InfiniteFuel", &PlayerController::InfiniteFuel)
                .Field("ExpendFuelPerSecond", &PlayerController::ExpendFuelPerSecond)
                .Field("RefuelPerSecond", &PlayerController::RefuelPerSecond)
                .Field("SoundStrengthFromInput", &PlayerController::SoundStrengthFromInput)
                .Field("MovementFadeOutTime", &PlayerController::MovementFadeOutTime)
                .Field("EngineSound", &PlayerController::EngineSound)
                .Field("WheelSound", &PlayerController::WheelSound)
                .Field("WheelRotationToVolumeRatio", &PlayerController::WheelRotationToVolumeRatio)
                .Field("RotationSpeed", &PlayerController::RotationSpeed)
                .Field("RotationDeadZoneStart", &PlayerController::RotationDeadZoneStart)
                .Field("TimeBeforeFaceCamera", &PlayerController::TimeBeforeFaceCamera)
                .Field("Animator", &PlayerController::Animator)
                .Field("MaxWalkSpeedForAnimation", &PlayerController::MaxWalkSpeedForAnimation)
                .Field("MaxFallSpeedForAnimation", &PlayerController::MaxFallSpeedForAnimation)
                .Field("XVelocityParameter", &PlayerController::XVelocityParameter)
                .Field("YVelocityParameter", &PlayerController::YVelocityParameter)
                .Field("FuelUpdate", &PlayerController::FuelUpdate)
                .Field("OnStunStart", &PlayerController::OnStunStart)
                .Field("OnStunEnd", &PlayerController::OnStunEnd)
                .Field("OnBuddyUITriggerEnter", &PlayerController::OnBuddyUITriggerEnter)
                .Field("OnArrowUITriggerEnter", &PlayerController::OnArrowUITriggerEnter)
                .Field("OnSmileyUITriggerEnter", &PlayerController::OnSmileyUITriggerEnter)
                .Field("UITriggerCooldown", &PlayerController::UITriggerCooldown)
                .Method("Stun", &PlayerController::Stun)
                .Method("OnTimeWarp", &PlayerController::OnTimeWarp)
                .Method("SetInfiniteFuel", &PlayerController::SetInfiniteFuel)
                .Method("SetStandUpWhileMoving", &PlayerController::SetStandUpWhileMoving)
                .Method("SetStandUpWhileStill", &PlayerController::SetStandUpWhileStill));

// Null while no robot is registered, so callers have to test the result.
PlayerController* PlayerController::CurrentPlayer() {
    return CurrentPlayerSlot().Get();
}

void PlayerController::OnEnable() {
    // The robot enabled last wins, even if another one is still enabled.
    CurrentPlayerSlot() = engine::Ref<PlayerController>(*this);
    // A buddy area fires only after the robot has left one once; a smiley area at the first entry.
    timeStampBuddyUITrigger = std::numeric_limits<float>::max();
    // The trigger test is now - stamp > cooldown: the largest float as a stamp makes the
    // difference hugely negative, the lowest one makes it hugely positive.
    timeStampSmileyUITrigger = -std::numeric_limits<float>::max();
}

void PlayerController::OnDisable() {
    // A new robot may have been enabled before this one is turned off, as when a copy is made
    // first and the old character retired afterwards; clearing the slot without this test would
    // drop the new player.
    if (CurrentPlayerSlot().Get() == this) {
        CurrentPlayerSlot().Reset();
    }
}

// A negative stunEnds means no stun is running. A further call during a stun replaces the end time
// without invoking OnStunStart again, and may shorten it: 3 seconds given at time 10 end at 13,
// but 1 second given at 11 moves the end to 12.
void PlayerController::Stun(float stunTime) {
    if (stunEnds < 0.0F) {
        OnStunStart.Invoke();
    }
    stunEnds = Now() + stunTime;
}

// One wheel touching GroundLayers is enough. The wheel is the body at the far end of each joint;
// joints or bodies that have gone are skipped, and with none left the robot counts as off the
// ground.
bool PlayerController::IsOnGround() const {
    for (const engine::Ref<WheelJoint2D>& wheel : wheels) {
        if (wheel.Get() == nullptr) {
            continue;
        }
        const Body2D* wheelBody = wheel->ConnectedBody().Get();
        if (wheelBody != nullptr && wheelBody->IsTouchingLayers(GroundLayers)) {
            return true;
        }
    }
    return false;
}

// Gives the direction of the first wheel, in list order, that turns faster than MinWheelMomentum;
// slower wheels count as still.
int PlayerController::AreWheelsSpinning() const {
    for (const engine::Ref<WheelJoint2D>& wheel : wheels) {
        const Body2D* wheelBody = wheel.Get() != nullptr ? wheel->ConnectedBody().Get() : nullptr;
        if (wheelBody == nullptr) {
            continue;
        }
        const float spin = wheelBody->AngularVelocity();
        if (spin > MinWheelMomentum) {
            return 1;
        }
        if (spin < -MinWheelMomentum) {
            return -1;
        }
    }
    return 0;
}

// The motor settings are copied, changed and written back, so the values other than the speed stay
// as they were. Speed 0 with the motor on brakes the wheels; with the motor off they roll freely.
void PlayerController::SetMotorSpeed(float speed, bool useMotor) {
    for (const engine::Ref<WheelJoint2D>& wheel : wheels) {
        if (WheelJoint2D* joint = wheel.Get()) {
            engine::physics2d::JointMotor2D motor = joint->Motor();
            motor.MotorSpeed = speed;
            joint->SetMotor(motor);
            joint->SetUseMotor(useMotor);
        }
    }
}

void PlayerController::CheckComponents() {
    // A device that was turned off is given up for the first active one found. With none the
    // reference stays empty and the step runs with zero input.
    if (!ActiveAndEnabled(InputDevice)) {
        InputDevice.Reset();
        for (Inputs::PlayerInput* device : engine::FindObjectsOfType<Inputs::PlayerInput>()) {
            if (device->IsActiveAndEnabled()) {
                InputDevice = engine::Ref<Inputs::PlayerInput>(*device);
                break;
            }
        }
    }
    if (body.Get() == nullptr) {
        body = GetComponent<Body2D>();
    }
    if (characterCollision.Get() == nullptr) {
        characterCollision = GetComponent<CharacterCollision>();
    }
    const bool noWheels = std::none_of(wheels.begin(), wheels.end(),
                                       [](const auto& wheel) { return wheel.Get() != nullptr; });
    // The list is fetched again when no joint in it is left. After losing just some, the robot
    // goes on with the rest, which is why the loops over wheels test each reference.
    if (noWheels) {
        wheels.clear();
        for (WheelJoint2D* joint : GetGameObject().GetComponents<WheelJoint2D>()) {
            wheels.emplace_back(*joint);
        }
    }
}

// The step's plan is in the header; each stage below is one of its numbered items.
void PlayerController::FixedUpdate() {
    CheckComponents();
    Body2D* robot = body.Get();
    // A kinematic body ignores forces and gravity, so the robot stays out of the simulation's
    // pull. The early return also skips the stun check: a stun that runs out meanwhile is ended in
    // the first step after the robot is enabled again.
    if (Disabled) {
        if (robot != nullptr) {
            robot->SetBodyType(BodyType2D::Kinematic);
        }
        if (CharacterCollision* collision = characterCollision.Get()) {
            collision->SetEnabled(false);
        }
        for (const auto* hitbox : {&HitboxLeft, &HitboxMiddle, &HitboxRight}) {
            if (engine::GameObject* object = hitbox->Get()) {
                object->SetActive(false);
            }
        }
        return;
    }
    // Undoes the disabled state above; the hitboxes come back in RotateCharacter, which turns on
    // the one for the nearest facing.
    if (robot != nullptr && robot->BodyType() == BodyType2D::Kinematic) {
        robot->SetBodyType(BodyType2D::Dynamic);
    }
    if (CharacterCollision* collision = characterCollision.Get();
        collision && !collision->Enabled()) {
        collision->SetEnabled(true);
    }

    glm::vec2 v{0.0F, 0.0F};
    if (Inputs::PlayerInput* device = InputDevice.Get()) {
        v = UseSmoothedInput ? device->GetSmoothed() : device->GetRaw();
    }
    const float now = Now();
    // The step that finds the stun over keeps its input, so control returns at once. At exactly
    // stunEnds the robot is still stunned.
    if (stunEnds >= 0.0F && stunEnds < now) {
        OnStunEnd.Invoke();
        stunEnds = -1.0F;
    } else if (stunEnds >= 0.0F) {
        v = {0.0F, 0.0F};
    }
    // Compared in each step, so mass and gravity values changed during play take effect, while
    // equal ones are not written again.
    if (robot != nullptr) {
        if (robot->Mass() != CharacterMass) {
            robot->SetMass(CharacterMass);
        }
        if (robot->GravityScale() != CharacterGravityScale) {
            robot->SetGravityScale(CharacterGravityScale);
        }
    }
    // With a dead zone of 0.2, an axis at 0.15 becomes 0 and one at -0.4 becomes -1. The axes are
    // treated separately, so a diagonal has length 1.41.
    if (UseDigitalInput) {
        for (int axis = 0; axis < 2; ++axis) {
            v[axis] = std::abs(v[axis]) <= DigitalDeadZone ? 0.0F : SignOrPlus(v[axis]);
        }
    }
    const bool active = glm::length(v) > INPUT_EPSILON;
    // Saved before CurrentInput is overwritten: at a release the current input is already zero,
    // and ApplySwipeBoost needs the last push.
    input.InputLastFrame = input.CurrentInput;
    input.CurrentInput = v;
    input.InputActive = active;
    if (active) {
        input.LastActiveInputTime = now;
    }

    // Fuel is topped up before the jetpack uses it, and the wheels are driven before
    // RotateCharacter, which can still brake them.
    CheckFuel();
    PlayMovementSound();
    FireJetpack();
    ApplyStandUpForce();
    ApplyWalking();
    ApplySwipeBoost();
    RotateCharacter();
}

// Stores the fuel and tells the listeners in one go; code that writes currentFuel directly has to
// finish here or they miss the change.
void PlayerController::SetFuel(float fuel) {
    currentFuel = fuel;
    FuelUpdate.Invoke(currentFuel);
}

// A negative fuel asks for a full tank. FireJetpack cannot cause this by itself, because it clamps
// its result to 0..1.
void PlayerController::CheckFuel() {
    if (InfiniteFuel || currentFuel < 0.0F) {
        SetFuel(1.0F);
    }
}

void PlayerController::PlayMovementSound() {
    const Body2D* robot = body.Get();
    const float vx = robot != nullptr ? robot->Velocity().x : 0.0F;
    // Share of DriftSpeed reached, the same in both directions: 3 of 6 gives 0.5, and 6 or more
    // gives 1.
    const float fromSpeed = Clamp01(std::abs(vx / DriftSpeed));
    float strength = 0.0F;
    if (input.InputActive && IsOnGround()) {
        if (SoundStrengthFromInput) {
            strength = std::abs(input.CurrentInput.x);
            // Kept as the level from which the fade starts once the input ends or the wheels leave
            // the ground.
            lastActiveVolume = strength;
        } else {
            strength = fromSpeed;
        }
    } else if (SoundStrengthFromInput) {
        // With a fade time of 0.5 s, 0.2 s after the last input leaves 60% of the remembered
        // volume. Input held in the air renews LastActiveInputTime in each step, so there the last
        // ground volume holds.
        const float faded = (Now() - input.LastActiveInputTime) / MovementFadeOutTime;
        strength = lastActiveVolume * (1.0F - Clamp01(faded));
    } else {
        strength = fromSpeed;
    }
    EngineSound.Play3D(GetTransform(), strength);

    // The fastest wheel sets the strength, in whichever direction it turns, so one wheel spinning
    // free is heard even if the others stand still.
    float fastestWheel = 0.0F;
    for (const engine::Ref<WheelJoint2D>& wheel : wheels) {
        const Body2D* wheelBody = wheel.Get() != nullptr ? wheel->ConnectedBody().Get() : nullptr;
        if (wheelBody != nullptr) {
            fastestWheel = std::max(fastestWheel, std::abs(wheelBody->AngularVelocity()));
        }
    }
    WheelSound.Play3D(GetTransform(), fastestWheel * WheelRotationToVolumeRatio);
}

void PlayerController::FireJetpack() {
    const float y = input.CurrentInput.y;
    const float dt = StepSeconds();
    // At a time factor w, speeds scale with w and accelerations with w x w. At 0.5 the speed limit
    // and the fuel use are halved and the thrust is a quarter.
    const float w = timeWarp;
    // Stretches the input above the threshold over 0..1, so thrust grows from nothing instead of
    // jumping: with a threshold of 0.2, an input of 0.6 gives 0.5.
    const float target = y < JetPackInputThreshold
                             ? 0.0F
                             : (y - JetPackInputThreshold) / (1.0F - JetPackInputThreshold);
    // Flame and sound follow the input alone, not the fuel or whether thrust is given in this
    // step.
    if (ParticleSystemFixedTimestep* flame = JetpackParticles.Get()) {
        flame->SetPlay(target > 0.0F);
    }
    if (!JetpackSound.SoundGroups.empty()) {
        jetpackSoundStrength = engine::math::SmoothDamp(
            jetpackSoundStrength, target, jetpackStrengthVelocity, JetpackSoundSmoothTime, dt);
        JetpackSound.Play(jetpackSoundStrength);
    }
    Body2D* robot = body.Get();
    const float vy = robot != nullptr ? robot->Velocity().y : 0.0F;
    // Thrust needs an upward speed within the limit for this input: at y = 0.5 and a maximum of 10
    // it stops above 5. Below 0.01 fuel the branch after this one refills instead.
    if (vy <= y * MaxJetPackVelocity * w && currentFuel >= 0.01F && target > 0.0F) {
        if (robot != nullptr) {
            robot->AddForce(glm::vec2(0.0F, 1.0F) * target * JetpackForceMagnitude * w * w);
        }
        currentFuel -= ExpendFuelPerSecond * dt * w;
    } else if (target > 0.0F && currentFuel < 1.0F) {
        // Fuel comes back only while the jetpack is asked for and cannot thrust.
        currentFuel += RefuelPerSecond * dt * w;
    } else {
        // Nothing was burnt or refilled, so the listeners are not called.
        return;
    }
    SetFuel(Clamp01(currentFuel));
}

void PlayerController::ApplyStandUpForce() {
    const bool wanted = input.InputActive ? StandUpWhileMoving : StandUpWhileStill;
    Body2D* robot = body.Get();
    const engine::Transform* head = Head.Get();
    if (!wanted || robot == nullptr || head == nullptr) {
        return;
    }
    const glm::vec3 right = head->Right();
    // The head's right axis shows the tilt. Tipped up by 30 degrees it is (0.87, 0.5), and the
    // push becomes (0.43, 0.25) times the magnitude, along that axis. Exactly upside down the axis
    // is level too, and no push results.
    const glm::vec2 r{right.x, right.y};
    const float w = timeWarp;
    // Upright (r level) gives nothing; the further r tips down or up, the harder the push back.
    const glm::vec2 force = -r * (w * w * StandUpForceMagnitude) * glm::dot(r, glm::vec2(0, -1));
    const glm::vec3 at = head->Position();
    // Applied at the head and not at the centre of mass, so that the force turns the body upright.
    robot->AddForceAtPosition(force, {at.x, at.y});
    LogPairs({"stand-up force x", force.x, "y", force.y});
}

void PlayerController::ApplyWalking() {
    const float x = input.CurrentInput.x;
    if (UseOldStyleWalking) {
        // Turned off in each step, so the wheels roll along freely while the speed is set on the
        // body itself.
        SetMotorSpeed(0.0F, false);
        WalkWithVelocity(WalkSpeed, WalkingAcceleration);
        return;
    }
    if (std::abs(x) > INPUT_EPSILON) {
        // Positive input turns the wheels clockwise, which is a negative motor speed.
        SetMotorSpeed(-(MaxMotorSpeed * SignOrZero(x)) * timeWarp, true);
        // Off the ground the turning wheels push against nothing, so the body is steered directly,
        // with the drift values.
        if (!IsOnGround()) {
            WalkWithVelocity(DriftSpeed, DriftAcceleration);
        }
    } else if (IsOnGround()) {
        // Without input on the ground, UseMotorBreak decides between braking and rolling out. In
        // the air this stage leaves the motor as it was.
        SetMotorSpeed(0.0F, UseMotorBreak);
    }
}

void PlayerController::WalkWithVelocity(float speed, float acceleration) {
    const float x = input.CurrentInput.x;
    Body2D* robot = body.Get();
    if (std::abs(x) <= INPUT_EPSILON || robot == nullptr) {
        return;
    }
    const float dt = StepSeconds();
    const float w = timeWarp;
    const glm::vec2 velocity = robot->Velocity();
    const float vx = velocity.x;
    // The limit shrinks with the input as well as with the time factor: half input at speed 6
    // allows 3.
    const float cap = speed * std::abs(x) * w;
    const bool sameWay = SignOrPlus(x) == SignOrPlus(vx);
    // Pushing against the present movement ends with this value: the limit applies just to speed
    // in the pushed direction, so braking and turning round are not cut short.
    float next = vx + dt * w * x * acceleration * w;
    // Speed gained elsewhere, such as from a boost, wears off gradually: with a cap of 5 and 0.2
    // per step, 8 becomes 7.8, and 5.1 stops at 5 instead of 4.9.
    if (sameWay && std::abs(vx) > cap) {
        // Faster than allowed in the pushed direction: slow towards the cap, never below it.
        next = vx - dt * w * x * acceleration * w;
        if (std::abs(next) < cap) {
            next = SignOrPlus(vx) * cap;
        }
    } else if (sameWay && std::abs(next) > cap) {
        next = SignOrPlus(vx) * cap;
    }
    // The vertical speed is passed through, so falling and jetpack thrust are not disturbed.
    robot->SetVelocity({next, velocity.y});
}

void PlayerController::ApplySwipeBoost() {
    const float now = Now();
    if (SwipeBoostEnabled && input.InputActive) {
        if (inputStarted < 0.0F) {
            inputStarted = now;
        }
        return;
    }
    if (inputStarted < 0.0F) {
        return;
    }
    if (now - inputStarted <= SwipeBoostTimeThreshold) {
        if (Body2D* robot = body.Get()) {
            // An impulse changes the speed at once, which suits a push given in a single step.
            robot->AddForce(input.InputLastFrame * SwipeBoostImpulseMagnitude,
                            engine::physics2d::ForceMode2D::Impulse);
        }
    }
    inputStarted = -1.0F;
}

// Compares the model's local rotation with the three facing yaws. At a yaw of -60 degrees the
// distances are 30 to the right, 60 to the middle and 150 to the left, so the answer is Right.
// Without a model the unturned rotation is used, which is Middle.
PlayerController::Facing PlayerController::NearestFacing() const {
    const engine::Transform* model = CharacterModel.Get();
    const glm::quat rotation = model != nullptr ? model->LocalRotation() : glm::quat(1, 0, 0, 0);
    const float toRight = engine::math::Angle(rotation, Yaw(RIGHT_YAW));
    const float toMiddle = engine::math::Angle(rotation, Yaw(MIDDLE_YAW));
    const float toLeft = engine::math::Angle(rotation, Yaw(LEFT_YAW));
    if (toRight < toMiddle && toRight < toLeft) {
        return Facing::Right;
    }
    if (toMiddle < toRight && toMiddle < toLeft) {
        return Facing::Middle;
    }
    return Facing::Left;
}

// 1. tilt and nearest facing; 2. target yaw from the input, or the nearest facing (the camera
// once idle long enough with the wheels still); 3. facing the camera holds the wheels; 4. turn
// the model; 5. hitboxes; 6. animation parameters.
void PlayerController::RotateCharacter() {
    const Body2D* robot = body.Get();
    const float roll = robot != nullptr ? robot->Rotation() : 0.0F;
    // The body's angle can run past a full turn, so it is normalized before being compared with
    // 90.
    const float tilt = std::abs(Utils::NumericExtensions::NormalizeAngle(roll));
    // Taken before the model turns, so hitboxes and animation in this step go by the facing it
    // began with.
    const Facing nearest = NearestFacing();
    const bool spinning = AreWheelsSpinning() != 0;
    const float x = input.CurrentInput.x;

    float targetYaw = MIDDLE_YAW;
    if (input.InputActive) {
        const float t =
            std::abs(x) >= RotationDeadZoneStart ? 1.0F : std::abs(x) / RotationDeadZoneStart;
        // On its back the robot's left and right swap.
        const float k = tilt > 90.0F ? -1.0F : 1.0F;
        // Half way into the dead zone t is 0.5, so input to the right aims at -45 degrees, or +45
        // on its back. From RotationDeadZoneStart on it is the full 90.
        targetYaw = -(k * SignOrZero(x) * 90.0F * t);
    } else {
        // Both conditions are needed, so a robot still rolling after the input ends keeps its side
        // view. Until then the nearest facing is the target, which also completes a turn that
        // stopped half way.
        const bool faceCamera =
            !spinning && Now() - input.LastActiveInputTime >= TimeBeforeFaceCamera;
        if (!faceCamera) {
            targetYaw = nearest == Facing::Right  ? RIGHT_YAW
                        : nearest == Facing::Left ? LEFT_YAW
                                                  : MIDDLE_YAW;
        }
    }
    // Overrules the motor that ApplyWalking set earlier in the step, even with UseMotorBreak off.
    // Purely vertical input ends here too, since its target yaw is zero.
    if (targetYaw == MIDDLE_YAW) {
        SetMotorSpeed(0.0F, true);
    }
    if (engine::Transform* model = CharacterModel.Get()) {
        model->SetLocalRotation(engine::math::RotateTowards(model->LocalRotation(), Yaw(targetYaw),
                                                            RotationSpeed * StepSeconds()));
    }

    // Writes only on a change, so the hitbox objects are not switched on and off needlessly.
    // Exactly one of the three calls below asks for on, because nearest has one value.
    const auto show = [](const engine::Ref<engine::GameObject>& hitbox, bool on) {
        engine::GameObject* object = hitbox.Get();
        if (object != nullptr && object->ActiveSelf() != on) {
            object->SetActive(on);
        }
    };
    show(HitboxLeft, nearest == Facing::Left);
    show(HitboxMiddle, nearest == Facing::Middle);
    show(HitboxRight, nearest == Facing::Right);

    engine::Animator* animator = Animator.Get();
    if (animator == nullptr || robot == nullptr) {
        return;
    }
    const glm::vec2 velocity = robot->Velocity();
    // Makes the value positive when the robot moves the way it faces: facing left at -2 with a
    // maximum of 4 gives +0.5, and rolling backwards at the same speed gives -0.5. Facing the
    // camera gives 0.
    const float facingSign =
        nearest == Facing::Left ? -1.0F : (nearest == Facing::Right ? 1.0F : 0.0F);
    animator->SetFloat(XVelocityParameter,
                       facingSign * SignOrZero(velocity.x) *
                           Clamp01(std::abs(velocity.x) / MaxWalkSpeedForAnimation));
    // Keeps its sign, so rising is positive and falling negative, each limited to 1.
    animator->SetFloat(
        YVelocityParameter,
        SignOrZero(velocity.y) * Clamp01(std::abs(velocity.y) / MaxFallSpeedForAnimation));
}

void PlayerController::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    const engine::GameObject& area = other.GetGameObject();
    const float now = Now();
    // The cooldown counts from the last time the area was left, not from the last event: with 10
    // seconds, leaving at 20 keeps an entry at 25 silent and lets one at 31 through.
    if (area.CompareTag("BuddyUITrigger") && now - timeStampBuddyUITrigger > UITriggerCooldown) {
        OnBuddyUITriggerEnter.Invoke();
    }
    if (area.CompareTag("SmileyUITrigger") && now - timeStampSmileyUITrigger > UITriggerCooldown) {
        OnSmileyUITriggerEnter.Invoke();
    }
    if (area.CompareTag("ArrowUITrigger")) {
        OnArrowUITriggerEnter.Invoke();
    }
}

// Each exit restarts the cooldown, also after a silent entry, so going in and out quickly stays
// quiet. Arrow areas need no time, as they fire at each entry.
void PlayerController::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    const engine::GameObject& area = other.GetGameObject();
    if (area.CompareTag("BuddyUITrigger")) {
        timeStampBuddyUITrigger = Now();
    }
    if (area.CompareTag("SmileyUITrigger")) {
        timeStampSmileyUITrigger = Now();
    }
}

}  // namespace Pim

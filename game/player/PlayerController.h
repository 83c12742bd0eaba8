#pragma once

// PlayerController: drives the player's robot through a side-on level. It sits on the object
// that carries the robot's Body2D, its WheelJoint2Ds (each holding a wheel body) and its
// CharacterCollision. The most recently enabled controller is CurrentPlayer.
//
// Each physics step, in order:
//   1. components: a missing, disabled or inactive InputDevice is replaced by the first active,
//      enabled PlayerInput of the loaded scenes; the body, the collision component and the wheel
//      joints are fetched from this object when missing;
//   2. Disabled: the body turns kinematic, the collision component and the three hitboxes are
//      switched off, and the step ends here;
//   3. a kinematic body turns dynamic again, a disabled collision component is enabled again;
//   4. v = the device's smoothed vector (UseSmoothedInput) or its raw one; (0, 0) without one;
//   5. stun: the first step after the stun's end raises OnStunEnd and reads v; while stunned,
//      v = (0, 0);
//   6. the body's mass and gravity scale are forced to CharacterMass and CharacterGravityScale;
//   7. UseDigitalInput: each axis becomes 0 at or below DigitalDeadZone, else its sign;
//   8. the input record: active when |v| > 0.001; LastActiveInputTime only while active;
//   9. fuel, 10. engine and wheel sounds, 11. jetpack, 12. righting force, 13. driving,
//  14. flick boost, 15. facing, hitboxes and animation parameters (see the source's plan).
// w below is the time-warp factor (OnTimeWarp), dt the physics step.
//
// Trigger areas tagged "BuddyUITrigger" and "SmileyUITrigger" raise their events on entry once
// more than UITriggerCooldown seconds have passed since the robot last left such an area; a
// buddy area never fires before the robot has left one once. "ArrowUITrigger" fires on every
// entry.

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/reflect/EventHook.h"
#include "game/audio/SoundClip.h"
#include "game/camera/ParticleSystemFixedTimestep.h"
#include "game/framework/CustomComponent.h"
#include "game/input/PlayerInput.h"
#include "game/mechanics/CharacterSeams.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class CharacterCollision;

class PlayerController : public Utils::CustomComponent,
                         public ITimeWarpListener,
                         public IStunnable {
public:
    struct InputInformation {
        bool InputActive = false;
        // Physics clock, seconds.
        float LastActiveInputTime = 0.0F;
        glm::vec2 CurrentInput{0.0F, 0.0F};
        glm::vec2 InputLastFrame{0.0F, 0.0F};
    };
    // Raised with the fuel level, 0..1.
    using FuelEvent = engine::EventHook<float>;

    // Frozen: kinematic body, no collision component, no hitboxes.
    bool Disabled = false;
    // Kilograms, forced onto the body every physics step.
    float CharacterMass = 5.0F;
    float CharacterGravityScale = 1.0F;
    // Where the righting force acts; its x axis gives the tilt.
    engine::Ref<engine::Transform> Head;
    // Layers that count as ground for the wheels.
    std::uint32_t GroundLayers = 0;
    // The robot model that turns to face left, right or the camera.
    engine::Ref<engine::Transform> CharacterModel;
    engine::Ref<engine::GameObject> HitboxLeft;
    engine::Ref<engine::GameObject> HitboxMiddle;
    engine::Ref<engine::GameObject> HitboxRight;
    engine::Ref<Inputs::PlayerInput> InputDevice;
    bool UseSmoothedInput = true;
    bool UseDigitalInput = false;
    float DigitalDeadZone = 0.3F;
    bool SwipeBoostEnabled = true;
    // Seconds: the longest input that still counts as a flick.
    float SwipeBoostTimeThreshold = 0.4F;
    // Newton-seconds per unit of input.
    float SwipeBoostImpulseMagnitude = 10.0F;
    // Velocity control instead of wheel motors.
    bool UseOldStyleWalking = true;
    // Metres per second at full input, and metres per second squared.
    float WalkSpeed = 10.0F;
    float WalkingAcceleration = 10.0F;
    // In the air with motors; also the speed of a full engine sound when it follows the speed.
    float DriftSpeed = 10.0F;
    float DriftAcceleration = 2.0F;
    // Degrees per second, at any non-zero input.
    float MaxMotorSpeed = 2000.0F;
    // Hold the wheels with the motor on the ground without input (motor mode).
    bool UseMotorBreak = false;
    // Degrees per second above which a wheel counts as spinning.
    float MinWheelMomentum = 5.0F;
    bool StandUpWhileMoving = true;
    bool StandUpWhileStill = true;
    float StandUpForceMagnitude = 5.0F;
    engine::Ref<ParticleSystemFixedTimestep> JetpackParticles;
    // Newtons at full jetpack input.
    float JetpackForceMagnitude = 10.0F;
    // Metres per second: the upward speed cap at full vertical input.
    float MaxJetPackVelocity = 2.0F;
    float JetPackInputThreshold = 0.25F;
    // Seconds.
    float JetpackSoundSmoothTime = 0.25F;
    Audio::SoundClip JetpackSound;
    bool InfiniteFuel = false;
    // Fuel (0..1) per second.
    float ExpendFuelPerSecond = 0.1F;
    float RefuelPerSecond = 0.1F;
    // The engine sound follows the input (true) or the horizontal speed (false).
    bool SoundStrengthFromInput = true;
    // Seconds.
    float MovementFadeOutTime = 0.25F;
    Audio::SoundClip EngineSound;
    Audio::SoundClip WheelSound;
    // Strength per degree per second of wheel spin.
    float WheelRotationToVolumeRatio = 0.1F;
    // Degrees per second.
    float RotationSpeed = 360.0F;
    float RotationDeadZoneStart = 0.25F;
    // Seconds.
    float TimeBeforeFaceCamera = 2.0F;
    engine::Ref<engine::Animator> Animator;
    float MaxWalkSpeedForAnimation = 10.0F;
    float MaxFallSpeedForAnimation = 10.0F;
    std::string XVelocityParameter = "velX";
    std::string YVelocityParameter = "velY";
    FuelEvent FuelUpdate;
    engine::EventHook<> OnStunStart;
    engine::EventHook<> OnStunEnd;
    engine::EventHook<> OnBuddyUITriggerEnter;
    engine::EventHook<> OnArrowUITriggerEnter;
    engine::EventHook<> OnSmileyUITriggerEnter;
    // Seconds.
    float UITriggerCooldown = 3.0F;

    // The most recently enabled controller, or null.
    static PlayerController* CurrentPlayer();

    // Stunned for `stunTime` seconds from now: input reads zero until then. A new stun replaces
    // the end time (it may shorten it); OnStunStart is raised only when not stunned already.
    void Stun(float stunTime) override;
    void OnTimeWarp(float currentTimeWarp) override { timeWarp = currentTimeWarp; }
    void SetInfiniteFuel(bool on) { InfiniteFuel = on; }
    void SetStandUpWhileMoving(bool on) { StandUpWhileMoving = on; }
    void SetStandUpWhileStill(bool on) { StandUpWhileStill = on; }

    // A wheel's body touches a collider on a GroundLayers layer.
    bool IsOnGround() const;
    // +1 or -1 as soon as a wheel (in joint order) spins faster than MinWheelMomentum that way,
    // else 0.
    int AreWheelsSpinning() const;
    // Every wheel joint's motor speed (degrees per second; its torque limit kept) and motor flag.
    void SetMotorSpeed(float speed, bool useMotor);

    // -1 before the first step fills the tank, else 0..1.
    float Fuel() const { return currentFuel; }
    bool IsStunned() const { return stunEnds >= 0.0F; }
    const InputInformation& Input() const { return input; }
    float TimeWarp() const { return timeWarp; }

    static void Reflect(engine::TypeBuilder<PlayerController>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;

private:
    enum class Facing { Left, Middle, Right };

    void CheckComponents();
    void CheckFuel();
    void PlayMovementSound();
    void FireJetpack();
    void ApplyStandUpForce();
    void ApplyWalking();
    // Velocity control towards `speed` at `acceleration`, on the horizontal axis.
    void WalkWithVelocity(float speed, float acceleration);
    void ApplySwipeBoost();
    void RotateCharacter();
    Facing NearestFacing() const;
    void SetFuel(float fuel);

    InputInformation input;
    float currentFuel = -1.0F;
    float timeWarp = 1.0F;
    float timeStampBuddyUITrigger = 0.0F;
    float timeStampSmileyUITrigger = 0.0F;
    engine::Ref<engine::physics2d::Body2D> body;
    engine::Ref<CharacterCollision> characterCollision;
    std::vector<engine::Ref<engine::physics2d::WheelJoint2D>> wheels;
    float lastActiveVolume = 0.0F;
    float jetpackSoundStrength = 0.0F;
    float jetpackStrengthVelocity = 0.0F;
    // Game time the current input began; -1 with no flick in progress.
    float inputStarted = -1.0F;
    // Physics time the stun ends; -1 when not stunned.
    float stunEnds = -1.0F;
};

}  // namespace Pim

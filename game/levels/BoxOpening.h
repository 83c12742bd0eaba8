#pragma once

// The reward room. BoxOpening turns the parts a child has collected in levels (the current
// profile's unopened parts) into unlocked ones, one crate per part, oldest first: the child pulls
// the lever, a crate drops, the child taps the crate, it opens and shows the part, the child taps
// the part and it flies off to TransferPoint. LootCrate is the crate's template root.
//
// States: Inactive -> (ActivateScene) ReadyToDrop, or NothingToDrop without boxes ->
// (LeverPulled) Dropping -> (the crate's animator leaves FallDownAnimatorStateName) ReadyToOpen
// -> (a finger on the crate's CrateCollider) Opening -> (the animator reaches OpenAnimatorState)
// Displaying -> (a finger on the part's ItemCollider) TransferringPart -> (flight over)
// Resetting -> (the lever back at the top, LeverReset) ActivateScene again. DeactivateScene goes
// back to Inactive from anywhere. A finger is whatever PlayerInput::GetInputPixel reads, and it
// meets a collider on a ray from the main camera (up to 1000 units); taps that miss do nothing.
//
// The profile is written once per crate, when the crate is tapped open: the part's first entry
// leaves the unopened parts, joins the unlocked ones unless it is there already, every profile is
// saved and OnBoxOpened is raised with the part's identifier. Closing the room later keeps it.
//
// An unopened entry whose identifier does not load as a robot part (its template is gone, or its
// root has no RobotPart) is skipped with an error, and the next entry is taken; it stays in the
// profile untouched, it is just not counted among the boxes while this room lives.
//
// The indicator shows the boxes left: BoxCount(), less the crate that has dropped until it opens.
// LitObjects are shown while there are boxes and UnlitObjects while there are none (both only
// while Inactive); EnableWhenYouCanAnimateOut exactly while the room may be closed.

#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
namespace particles {
class ParticleSystem;
}
namespace physics3d {
class Collider;
}
namespace render {
class TextRenderer;
}
}  // namespace engine

namespace Pim {

class IBoxLever;
class RobotPart;

class LootCrate : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;
    // Where a part of each slot sits in the crate; destroyed once the real part is in place.
    engine::Ref<engine::GameObject> PlaceholderHead;
    engine::Ref<engine::GameObject> PlaceholderBody;
    engine::Ref<engine::GameObject> PlaceholderLegs;
    // Tapped to open the crate, and to take the part.
    engine::Ref<engine::physics3d::Collider> CrateCollider;
    engine::Ref<engine::physics3d::Collider> ItemCollider;

    PIM_REFLECTABLE(LootCrate);
};

class BoxOpening : public Utils::CustomComponent {
public:
    enum class State {
        Inactive = 0,
        NothingToDrop = 1,
        ReadyToDrop = 2,
        Dropping = 3,
        ReadyToOpen = 4,
        Opening = 5,
        Displaying = 6,
        TransferringPart = 7,
        Resetting = 8,
    };

    // The crate's template, by catalogue name; its root carries a LootCrate.
    std::string BoxPrefab;
    // Parent of a new crate.
    engine::Ref<engine::Transform> BoxSpawnPoint;
    // Where the unlocked part flies to.
    engine::Ref<engine::Transform> TransferPoint;
    // Only its duration is used: the flight is linear.
    CurveAndDuration TransferAnimation = CurveAndDuration::Default();
    std::string FallDownAnimatorStateName = "FallDown";
    std::string OpenAnimatorTrigger = "open";
    std::string OpenAnimatorState = "Open";
    engine::Ref<engine::render::TextRenderer> BoxCountIndicator;
    // The lever's object; the component on it that implements IBoxLever is the one used.
    engine::Ref<engine::GameObject> BoxLever;
    // A hint played until the profile's first box; may be empty.
    engine::Ref<engine::particles::ParticleSystem> FirstTimeParticle;
    std::vector<engine::Ref<engine::GameObject>> LitObjects;
    std::vector<engine::Ref<engine::GameObject>> UnlitObjects;
    std::vector<engine::Ref<engine::GameObject>> EnableWhenYouCanAnimateOut;

    // The part's identifier, when a crate opens.
    engine::EventHook<std::string> OnBoxOpened;
    // The child has taken the part; CollectItem follows, for code.
    engine::EventHook<> OnCollectItem;
    engine::Event<> CollectItem;

    // Unopened parts of the current profile that can be opened here.
    int BoxCount() const;
    // Starts a cycle: the oldest openable part is readied, or there is nothing to drop. Refused,
    // with an error, while a cycle is under way (any state but Inactive and Resetting).
    void ActivateScene();
    // Sends the lever up, destroys the crate and the part, and goes back to Inactive.
    void DeactivateScene();
    // Wired to the lever's pulled and back-at-the-top events.
    void LeverPulled();
    void LeverReset();
    void SetCanAnimateOut(bool canAnimateOut);
    bool CanAnimateOut() const { return canAnimateOut; }
    // Closes the room through the DisplayableObject on this object, only while it may be closed.
    void AnimateOut();
    // Shows BoxCount() + offset.
    void UpdateBoxIndicator(int offset);
    // Drops a crate holding the part being unpacked (see the top of this header for parts that
    // do not load).
    void SpawnBox();

    State CurrentState() const { return currentState; }
    const std::string& PartToUnlock() const { return partToUnlock; }
    LootCrate* CurrentBox() const { return currentBox.Get(); }
    RobotPart* Part() const { return part.Get(); }

    PIM_REFLECTABLE(BoxOpening);

protected:
    void Start() override;
    void Update() override;

private:
    IBoxLever* Lever() const;
    void SetLeverPullable(bool pullable) const;
    // Whether a finger is down and its ray meets `collider`.
    static bool Touched(const engine::Ref<engine::physics3d::Collider>& collider);
    bool Openable(const std::string& identifier) const;
    // partToUnlock = the oldest openable entry, skipping the rest; false with none left.
    bool NextPart();
    void Skip(const std::string& identifier);
    void Open();
    void TakePart();
    void Transfer();
    void SetLit();
    // Tells the child's profile and the listeners about the part in the crate.
    void Unlock();

    engine::Ref<LootCrate> currentBox;
    engine::Ref<RobotPart> part;
    std::string partToUnlock;
    State currentState = State::Inactive;
    bool canAnimateOut = true;
    glm::vec3 startPoint{0.0F};
    // Game-clock seconds the flight began; negative while not flying.
    double transferStarted = -1.0;
    // Identifiers that failed to load as parts while this room lives.
    std::unordered_set<std::string> unloadable;
};

}  // namespace Pim

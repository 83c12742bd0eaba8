/*
 * Carries a key's fit along a chain: a contact leads to Key::Met and FitInHole, whose animation
 * callback tells the hole, which tells its registered collections. The fitting flag is set once
 * and never cleared, which keeps a second contact from starting the chain again. Collections must
 * have run Start before a key's animation ends, or they are not in the hole's list and miss that
 * key.
 */
#include "game/mechanics/Keys.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

// Each collection should register once: there is no search for duplicates, and KeyFit runs once
// per entry.
void KeyHole::RegisterCollection(KeyHoleCollection& collection) {
    collections.emplace_back(collection);
}

engine::Transform& KeyHole::Target() {
    if (engine::Transform* target = KeyTarget.Get()) {
        return *target;
    }
    return GetTransform();
}

void KeyHole::KeyFitAnimationStarted() {
    OnKeyFitAnimationStarted.Invoke();
    OnKeyFitAnimationStartedCommon.Invoke();
}

void KeyHole::KeyFitAnimationEnded() {
    OnKeyFitAnimationEnded.Invoke();
    OnKeyFitAnimationEndedCommon.Invoke();
    // A copy: a listener may register another collection.
    const std::vector<engine::Ref<KeyHoleCollection>> registered = collections;
    // A collection registered by the two hooks above is still told of this key, as the copy is
    // made after them; one registered during the loop is not.
    for (const engine::Ref<KeyHoleCollection>& collection : registered) {
        if (KeyHoleCollection* live = collection.Get()) {
            live->KeyFit(*this);
        }
    }
}

void KeyHoleCollection::Start() {
    std::vector<KeyHole*> holes = GetGameObject().GetComponentsInChildren<KeyHole>();
    for (KeyHole* hole : holes) {
        hole->RegisterCollection(*this);
    }
    // With no holes this is 0, and since KeyFit counts before it compares, the last-key events are
    // then not raised.
    neededKeys = static_cast<int>(holes.size());
    haveKeys = 0;
}

void KeyHoleCollection::KeyFit(KeyHole& hole) {
    static_cast<void>(hole);
    OnKeyFit.Invoke();
    OnKeyFitCommon.Invoke();
    // Counted after the hooks above, so a listener that reads HaveKeys there gets the number
    // without this key.
    ++haveKeys;
    // Equality, not >=, keeps this to one time: with 3 holes the third call raises the events and
    // a fourth would not.
    if (haveKeys == neededKeys) {
        OnLastKeyFit.Invoke();
        OnLastKeyFitCommon.Invoke();
    }
}

void Key::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    Met(collision.GetGameObject());
}

void Key::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    Met(&other.GetGameObject());
}

// Both contact callbacks end here, and other may be null when it comes from a collision. FitInHole
// repeats the fitting test because it can also be called directly.
void Key::Met(engine::GameObject* other) {
    if (other == nullptr || fitting) {
        return;
    }
    KeyHole* hole = other->GetComponent<KeyHole>();
    if (hole != nullptr && hole->KeyId == KeyId) {
        FitInHole(*hole);
    }
}

void Key::FitInHole(KeyHole& hole) {
    if (fitting) {
        return;
    }
    // Set before any event is raised, so a listener that calls FitInHole again returns at the test
    // above.
    fitting = true;
    OnKeyFitAnimationStarted.Invoke();
    OnKeyFitAnimationStartedCommon.Invoke();
    hole.KeyFitAnimationStarted();
    // Physics has to let go of the key before the animation moves it, or both would set its
    // position. A key without a body skips this step.
    if (auto* body = GetComponent<engine::physics2d::Body2D>()) {
        body->SetSimulated(false);
        body->SetBodyType(engine::physics2d::BodyType2D::Kinematic);
    }
    for (engine::physics2d::Collider2D* collider :
         GetGameObject().GetComponentsInChildren<engine::physics2d::Collider2D>()) {
        collider->SetEnabled(false);
    }
    engine::Transform& target = hole.Target();
    // Held as a Ref because the hole may be gone when the animation ends; the key's own ended
    // events are raised even then.
    const engine::Ref<KeyHole> holeRef(hole);
    // Only the rotation carries the callback, so the ended events come once and not once per
    // animation.
    AnimatePosition(target, &Animation);
    AnimateRotation(target, &Animation, [this, holeRef] {
        OnKeyFitAnimationEnded.Invoke();
        OnKeyFitAnimationEndedCommon.Invoke();
        if (KeyHole* live = holeRef.Get()) {
            live->KeyFitAnimationEnded();
        }
    });
}

PIM_REFLECT(KeyHole, "Pim.KeyHole",
            .Field("KeyId", &KeyHole::KeyId)
                .Field("KeyTarget", &KeyHole::KeyTarget)
                .Field("OnKeyFitAnimationStarted", &KeyHole::OnKeyFitAnimationStarted)
                .Field("OnKeyFitAnimationEnded", &KeyHole::OnKeyFitAnimationEnded)
                .Field("OnKeyFitAnimationStartedCommon", &KeyHole::OnKeyFitAnimationStartedCommon)
                .Field("OnKeyFitAnimationEndedCommon", &KeyHole::OnKeyFitAnimationEndedCommon)
                .Method("KeyFitAnimationStarted", &KeyHole::KeyFitAnimationStarted)
                .Method("KeyFitAnimationEnded", &KeyHole::KeyFitAnimationEnded));

PIM_REFLECT(KeyHoleCollection, "Pim.KeyHoleCollection",
            .Field("OnKeyFit", &KeyHoleCollection::OnKeyFit)
                .Field("OnLastKeyFit", &KeyHoleCollection::OnLastKeyFit)
                .Field("OnKeyFitCommon", &KeyHoleCollection::OnKeyFitCommon)
                .Field("OnLastKeyFitCommon", &KeyHoleCollection::OnLastKeyFitCommon));

PIM_REFLECT(Key, "Pim.Key",
            .Base<Utils::CustomComponent>()
                .Field("KeyId", &Key::KeyId)
                .Field("Animation", &Key::Animation)
                .Field("OnKeyFitAnimationStarted", &Key::OnKeyFitAnimationStarted)
                .Field("OnKeyFitAnimationEnded", &Key::OnKeyFitAnimationEnded)
                .Field("OnKeyFitAnimationStartedCommon", &Key::OnKeyFitAnimationStartedCommon)
                .Field("OnKeyFitAnimationEndedCommon", &Key::OnKeyFitAnimationEndedCommon)
                .Method("FitInHole", &Key::FitInHole));

}  // namespace Pim

/*
 * Turns each contact callback into an Entry appended to Entries, which tests read directly or
 * through Kinds and Count. The six callbacks all go through Record, which builds the text, stamps
 * the current engine's frame, and copies collision details when there are any. Triggers pass no
 * collision, so those details keep their defaults.
 */
#include "tests/engine/physics3d/ContactRecorder3D.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine::physics3d::testing {

PIM_REFLECT(ContactRecorder3D, "Test.ContactRecorder3D");

std::vector<std::string> ContactRecorder3D::Kinds() const {
    std::vector<std::string> kinds;
    for (const Entry& entry : Entries) {
        kinds.push_back(entry.What);
    }
    return kinds;
}

// Matches the whole text, object name included: "CollisionEnter Floor" can match, while
// "CollisionEnter" alone counts nothing.
int ContactRecorder3D::Count(const std::string& what) const {
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                          [&](const Entry& entry) { return entry.What == what; }));
}

void ContactRecorder3D::OnCollisionEnter(const Collision& collision) {
    Record("CollisionEnter", &collision, collision.GetCollider());
}
void ContactRecorder3D::OnCollisionStay(const Collision& collision) {
    Record("CollisionStay", &collision, collision.GetCollider());
}
void ContactRecorder3D::OnCollisionExit(const Collision& collision) {
    Record("CollisionExit", &collision, collision.GetCollider());
}
void ContactRecorder3D::OnTriggerEnter(Collider& other) {
    Record("TriggerEnter", nullptr, &other);
}
void ContactRecorder3D::OnTriggerStay(Collider& other) {
    Record("TriggerStay", nullptr, &other);
}
void ContactRecorder3D::OnTriggerExit(Collider& other) {
    Record("TriggerExit", nullptr, &other);
}

void ContactRecorder3D::Record(const std::string& kind, const Collision* collision,
                               const Collider* other) {
    Entry entry;
    // A collision may come without an other collider; it is then recorded with "?" as the name.
    entry.What = kind + " " + (other != nullptr ? other->GetGameObject().Name() : "?");
    entry.Frame = static_cast<int>(Engine::Current().Time().FrameCount());
    if (collision != nullptr) {
        entry.Contacts = collision->Contacts();
        entry.RelativeVelocity = collision->RelativeVelocity();
        if (collision->OwnCollider() != nullptr) {
            entry.OwnCollider = collision->OwnCollider()->GetGameObject().Name();
        }
        // OtherBody stays empty when the collision has no rigidbody to name.
        if (collision->GetRigidbody() != nullptr) {
            entry.OtherBody = collision->GetRigidbody()->GetGameObject().Name();
        }
    }
    Entries.push_back(entry);
    // Runs after the entry is stored, so Then already finds it in Entries. The reference it gets
    // lasts only until Entries grows again.
    if (Then) {
        Then(Entries.back());
    }
}

}  // namespace engine::physics3d::testing

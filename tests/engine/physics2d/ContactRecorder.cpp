/*
 * Turns each contact callback into an entry that the tests can read later. The handlers add the
 * kind and the other collider and pass them to Record, which copies names, positions and contact
 * data by value, so an entry stays readable after the objects are gone. Trigger handlers have no
 * collision and pass null, which leaves those fields at their defaults.
 */
#include "tests/engine/physics2d/ContactRecorder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"

namespace engine::physics2d::testing {

PIM_REFLECT(ContactRecorder, "Test.ContactRecorder");

std::vector<std::string> ContactRecorder::Kinds() const {
    std::vector<std::string> kinds;
    for (const Entry& entry : Entries) {
        kinds.push_back(entry.What);
    }
    return kinds;
}

int ContactRecorder::Count(const std::string& what) const {
    // Matches the whole text, name included, so "CollisionStay" alone counts nothing.
    return static_cast<int>(std::count_if(Entries.begin(), Entries.end(),
                                          [&](const Entry& entry) { return entry.What == what; }));
}

void ContactRecorder::OnCollisionEnter2D(const Collision2D& collision) {
    Record("CollisionEnter", &collision, collision.Collider());
}
void ContactRecorder::OnCollisionStay2D(const Collision2D& collision) {
    Record("CollisionStay", &collision, collision.Collider());
}
void ContactRecorder::OnCollisionExit2D(const Collision2D& collision) {
    Record("CollisionExit", &collision, collision.Collider());
}
void ContactRecorder::OnTriggerEnter2D(Collider2D& other) {
    Record("TriggerEnter", nullptr, &other);
}
void ContactRecorder::OnTriggerStay2D(Collider2D& other) {
    Record("TriggerStay", nullptr, &other);
}
void ContactRecorder::OnTriggerExit2D(Collider2D& other) {
    Record("TriggerExit", nullptr, &other);
}

void ContactRecorder::Record(const std::string& kind, const Collision2D* collision,
                             const Collider2D* other) {
    Entry entry;
    entry.What = kind + " " + (other != nullptr ? other->GetGameObject().Name() : "?");
    entry.Frame = static_cast<int>(Engine::Current().Time().FrameCount());
    const glm::vec3 position = GetTransform().Position();
    entry.OwnPosition = {position.x, position.y};
    if (collision != nullptr) {
        entry.Contacts = collision->Contacts();
        entry.RelativeVelocity = collision->RelativeVelocity();
        // A name left empty means there was no such collider, object or body, as with OtherBody
        // for a floor without one.
        if (collision->OwnCollider() != nullptr) {
            entry.OwnCollider = collision->OwnCollider()->GetGameObject().Name();
        }
        if (collision->GetGameObject() != nullptr) {
            entry.OtherObject = collision->GetGameObject()->Name();
        }
        if (collision->Body() != nullptr) {
            entry.OtherBody = collision->Body()->GetGameObject().Name();
        }
    }
    Entries.push_back(entry);
    // Runs last and after the entry is stored, so an entry caused from inside Then follows this
    // one. Then may also destroy this component's object, so nothing here may use members after
    // the call.
    if (Then) {
        Then(Entries.back());
    }
}

}  // namespace engine::physics2d::testing

// Contact pairs of the 3D world: found from Bullet's manifolds after each step, turned into
// enter, stay and exit notices, and delivered to the listeners on both objects.
#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/ContactListeners.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/ColliderBody.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/PhysicsWorld.h"
#include "engine/physics3d/PhysicsWorldParts.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/RigidbodyParts.h"

namespace engine::physics3d {

using detail::ContactBook;
using detail::ContactPair;
using Notice = detail::ContactNotice;

namespace {

// Points farther apart than this are Bullet's look-ahead, not a touch.
constexpr btScalar TOUCH_DISTANCE = 1e-3F;

std::uint64_t PairKey(const std::uint64_t a, const std::uint64_t b) {
    return (a << 32U) | (b & 0xFFFFFFFFU);
}

// The collider of one side of a manifold point: the object's own, or for a body the solid that
// is child `child` of its compound.
Collider* SideCollider(const btCollisionObject* object, const int child) {
    if (object->getUserIndex() == detail::COLLIDER_OBJECT) {
        return ColliderOf(object);
    }
    if (object->getUserIndex() != detail::RIGIDBODY_OBJECT) {
        return nullptr;
    }
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    const std::vector<Collider*>& solids = body->Parts().solids;
    if (child >= 0 && static_cast<std::size_t>(child) < solids.size()) {
        return solids[static_cast<std::size_t>(child)];
    }
    return solids.size() == 1 ? solids.front() : nullptr;
}

bool Dynamic(const Rigidbody* body) {
    return body != nullptr && !body->IsKinematic();
}

glm::vec3 BodyVelocity(const Collider& collider, const bool beforeStep) {
    const Rigidbody* body = collider.AttachedRigidbody();
    if (body == nullptr) {
        return glm::vec3(0.0F);
    }
    return beforeStep ? body->Parts().velocityBefore : body->Velocity();
}

bool Heard(const Collider& collider, const ContactHook hook) {
    const Rigidbody* body = collider.AttachedRigidbody();
    return engine::detail::HearsContact(collider.GetGameObject(),
                                        body != nullptr ? &body->GetGameObject() : nullptr, hook);
}

Notice MakeExit(const ContactPair& pair);

}  // namespace

std::size_t PhysicsWorld::TouchingPairCount() const {
    return contacts->pairs.size();
}

GameObject* Collision::GetGameObject() const {
    const Collider* other = otherCollider.Get();
    return other != nullptr ? &other->GetGameObject() : nullptr;
}

float Collision::Impulse() const {
    float sum = 0.0F;
    for (const ContactPoint& point : contacts) {
        sum += point.NormalImpulse;
    }
    return sum;
}

// 1. Every touching point of every manifold marks its pair of colliders as seen in this step.
// 2. A pair seen for the first time makes an enter, one seen again a stay, and one no longer
//    seen an exit (and leaves the list). Pairs that no component would hear make no notice.
void PhysicsWorld::CollectNotices() {
    ContactBook& book = *contacts;
    ++book.step;
    btCollisionDispatcher& dispatcher = bullet->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > TOUCH_DISTANCE) {
                continue;
            }
            Collider* a = SideCollider(first, point.m_index0);
            Collider* b = SideCollider(second, point.m_index1);
            if (a == nullptr || b == nullptr || a == b) {
                continue;
            }
            const detail::ColliderBody& shapeA = *a->body;
            const detail::ColliderBody& shapeB = *b->body;
            const Rigidbody* bodyA = shapeA.attached;
            const Rigidbody* bodyB = shapeB.attached;
            // A body's trigger meets its own solids; two triggers never meet.
            if ((bodyA != nullptr && bodyA == bodyB) || (shapeA.trigger && shapeB.trigger)) {
                continue;
            }
            const bool trigger = shapeA.trigger || shapeB.trigger;
            const bool counts = trigger ? (bodyA != nullptr || bodyB != nullptr)
                                        : (Dynamic(bodyA) || Dynamic(bodyB));
            if (!counts) {
                continue;
            }
            bool aFirst = true;
            if (shapeB.serial < shapeA.serial) {
                std::swap(a, b);
                aFirst = false;
            }
            const std::uint64_t key = PairKey(a->body->serial, b->body->serial);
            auto [at, added] = book.index.try_emplace(key, book.pairs.size());
            if (added) {
                ContactPair& pair = book.pairs.emplace_back();
                pair.Key = key;
                pair.A = a;
                pair.B = b;
            }
            ContactPair& pair = book.pairs[at->second];
            if (pair.SeenAt != book.step) {
                pair.SeenAt = book.step;
                pair.Points.clear();
            }
            pair.Trigger = trigger;
            if (!trigger) {
                // Bullet's normal on B points from B to A of the manifold.
                ContactPoint contact;
                contact.Point = 0.5F * (ToGlm(point.getPositionWorldOnA()) +
                                        ToGlm(point.getPositionWorldOnB()));
                const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
                contact.Normal = aFirst ? normal : -normal;
                contact.Separation = point.getDistance();
                contact.NormalImpulse = point.getAppliedImpulse();
                pair.Points.push_back(contact);
            }
        }
    }
    std::size_t i = 0;
    while (i < book.pairs.size()) {
        ContactPair& pair = book.pairs[i];
        const bool touching = pair.SeenAt == book.step;
        const ContactHook hook = pair.Trigger ? ContactHook::Trigger3D : ContactHook::Collision3D;
        const bool heard = Heard(*pair.A, hook) || Heard(*pair.B, hook);
        if (touching && !heard) {
            // Nobody to tell: a component that starts listening later hears stays and the exit.
            pair.Reported = true;
            pair.Told[0] = true;
            pair.Told[1] = true;
            ++i;
            continue;
        }
        if (touching) {
            Notice& notice = book.notices.emplace_back();
            notice.Trigger = pair.Trigger;
            notice.A = Ref<Collider>(pair.A);
            notice.B = Ref<Collider>(pair.B);
            notice.Key = pair.Key;
            notice.Points = pair.Points;
            const bool enter = !pair.Reported;
            notice.What = enter ? Notice::Kind::Enter : Notice::Kind::Stay;
            // An enter reports the speed the two met with, before the step pushed them apart.
            notice.Velocity = BodyVelocity(*pair.B, enter) - BodyVelocity(*pair.A, enter);
            pair.Reported = true;
            ++i;
            continue;
        }
        if (heard && (pair.Told[0] || pair.Told[1])) {
            book.notices.push_back(MakeExit(pair));
        }
        book.RemoveAt(i);
    }
}

namespace {

Notice MakeExit(const ContactPair& pair) {
    Notice notice;
    notice.What = Notice::Kind::Exit;
    notice.Trigger = pair.Trigger;
    notice.A = Ref<Collider>(pair.A);
    notice.B = Ref<Collider>(pair.B);
    notice.Key = pair.Key;
    notice.Sides[0] = pair.Told[0];
    notice.Sides[1] = pair.Told[1];
    notice.Velocity = BodyVelocity(*pair.B, false) - BodyVelocity(*pair.A, false);
    return notice;
}

}  // namespace

void PhysicsWorld::EndPairsOf(const Collider& collider) {
    ContactBook& book = *contacts;
    std::vector<Notice> exits;
    std::size_t i = 0;
    while (i < book.pairs.size()) {
        const ContactPair& pair = book.pairs[i];
        if (pair.A != &collider && pair.B != &collider) {
            ++i;
            continue;
        }
        if (pair.Told[0] || pair.Told[1]) {
            exits.push_back(MakeExit(pair));
        }
        book.RemoveAt(i);
    }
    // Sent now, while both sides still exist (a destroyed one is on its way out). Enters and
    // stays of this step not yet delivered for the ended pairs are dropped by delivery's check.
    Deliver(exits);
}

void PhysicsWorld::Deliver(std::vector<Notice>& list) {
    for (const Notice& notice : list) {
        DeliverOne(notice);
    }
}

void PhysicsWorld::DeliverOne(const Notice& notice) {
    ContactBook& book = *contacts;
    for (int side = 0; side < 2; ++side) {
        if (!notice.Sides[side]) {
            continue;
        }
        Collider* own = side == 0 ? notice.A.Get() : notice.B.Get();
        Collider* other = side == 0 ? notice.B.Get() : notice.A.Get();
        if (own == nullptr || other == nullptr) {
            break;
        }
        // A pair that a callback ended has sent its exits to those it had told; what is left of
        // this step's news about it is stale.
        const auto ended = [&] {
            return notice.What != Notice::Kind::Exit && book.Find(notice.Key) == nullptr;
        };
        if (ended()) {
            break;
        }
        if (notice.What == Notice::Kind::Enter) {
            book.Find(notice.Key)->Told[side] = true;
        }
        Rigidbody* ownBody = own->AttachedRigidbody();
        GameObject* bodyObject = ownBody != nullptr ? &ownBody->GetGameObject() : nullptr;
        if (notice.Trigger) {
            engine::detail::CallContactListeners(
                own->GetGameObject(), bodyObject, ContactHook::Trigger3D,
                [&](Component& component) {
                    Collider* still = side == 0 ? notice.B.Get() : notice.A.Get();
                    if (still == nullptr || ended()) {
                        return;
                    }
                    switch (notice.What) {
                        case Notice::Kind::Enter:
                            engine::detail::ContactCalls::TriggerEnter(component, *still);
                            break;
                        case Notice::Kind::Stay:
                            engine::detail::ContactCalls::TriggerStay(component, *still);
                            break;
                        case Notice::Kind::Exit:
                            engine::detail::ContactCalls::TriggerExit(component, *still);
                            break;
                    }
                });
            continue;
        }
        std::optional<Collision> collision;
        engine::detail::CallContactListeners(
            own->GetGameObject(), bodyObject, ContactHook::Collision3D, [&](Component& component) {
                if (ended()) {
                    return;
                }
                if (!collision) {
                    collision.emplace();
                    collision->ownCollider = Ref<Collider>(own);
                    collision->ownBody = Ref<Rigidbody>(ownBody);
                    collision->otherCollider = Ref<Collider>(other);
                    collision->otherBody = Ref<Rigidbody>(other->AttachedRigidbody());
                    const float sign = side == 0 ? 1.0F : -1.0F;
                    collision->relativeVelocity = sign * notice.Velocity;
                    collision->contacts = notice.Points;
                    for (ContactPoint& point : collision->contacts) {
                        point.Normal *= sign;
                    }
                }
                switch (notice.What) {
                    case Notice::Kind::Enter:
                        engine::detail::ContactCalls::CollisionEnter(component, *collision);
                        break;
                    case Notice::Kind::Stay:
                        engine::detail::ContactCalls::CollisionStay(component, *collision);
                        break;
                    case Notice::Kind::Exit:
                        engine::detail::ContactCalls::CollisionExit(component, *collision);
                        break;
                }
            });
    }
}

}  // namespace engine::physics3d

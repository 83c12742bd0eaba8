#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics2d::testing {

// Writes down every contact notification its object receives, as "CollisionEnter Floor" or
// "TriggerExit Zone" (the other collider's object), with the frame it came in and where its own
// object stood then. After each entry it runs Then, which a test uses to act from inside a
// callback.
class ContactRecorder final : public Component {
public:
    PIM_REFLECTABLE(ContactRecorder);

    struct Entry {
        std::string What;
        int Frame = 0;
        glm::vec2 OwnPosition{0.0F, 0.0F};
        // The collision as it came (empty for triggers).
        std::vector<ContactPoint2D> Contacts;
        glm::vec2 RelativeVelocity{0.0F, 0.0F};
        std::string OwnCollider;
        std::string OtherBody;
        // The other collider's object, as the collision gives it.
        std::string OtherObject;
    };

    std::vector<Entry> Entries;
    std::function<void(const Entry&)> Then;

    // Only the kinds of entry, in order.
    std::vector<std::string> Kinds() const;
    // Entries of one kind ("CollisionStay Floor").
    int Count(const std::string& what) const;
    void Clear() { Entries.clear(); }

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    void Record(const std::string& kind, const Collision2D* collision, const Collider2D* other);
};

}  // namespace engine::physics2d::testing

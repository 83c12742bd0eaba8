#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics3d/Collision.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics3d::testing {

// Writes down every 3D contact notification its object receives, as "CollisionEnter Floor" or
// "TriggerExit Zone" (the other collider's object), with the frame it came in. After each entry
// it runs Then, which a test uses to act from inside a callback.
class ContactRecorder3D final : public Component {
public:
    PIM_REFLECTABLE(ContactRecorder3D);

    struct Entry {
        std::string What;
        int Frame = 0;
        // The collision as it came (empty for triggers).
        std::vector<ContactPoint> Contacts;
        glm::vec3 RelativeVelocity{0.0F};
        std::string OwnCollider;
        std::string OtherBody;
    };

    std::vector<Entry> Entries;
    std::function<void(const Entry&)> Then;

    // Only the kinds of entry, in order.
    std::vector<std::string> Kinds() const;
    int Count(const std::string& what) const;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Record(const std::string& kind, const Collision* collision, const Collider* other);
};

}  // namespace engine::physics3d::testing

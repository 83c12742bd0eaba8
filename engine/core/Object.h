#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class Object;

namespace detail {
class Lifecycle;

// The liveness block shared between an object and every Ref<T> to it. The object clears Target
// in its destructor, so handles read as empty from then on without ever touching freed memory.
struct Liveness {
    Object* Target = nullptr;
};
}  // namespace detail

// Base of GameObject and Component: an identity that handles can observe.
//
// An Object is owned by exactly one place (a scene, a parent object, an object's component list)
// and is never copied or moved. Handles (Ref<T>) to it read as empty once it is destroyed. An
// object scheduled for a deferred destroy stays live, findable and fully usable until the
// deferred-destroy phase at the end of the frame.
class Object {
public:
    Object();
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    // A number unique to this object for the life of the process (never reused); 0 is never used.
    std::uint64_t InstanceId() const { return instanceId; }

    // The name shown in log messages: the object's own name, or its game object's for components.
    virtual std::string_view ObjectName() const = 0;

    // True from the moment Destroy was called (with or without a delay) on this object or on an
    // object that owns it, until it is gone; such an object still answers every query.
    bool IsDestroyScheduled() const { return destroyScheduled; }

    // True while the object's disable and destroy callbacks run and it is being torn down.
    bool IsBeingDestroyed() const { return beingDestroyed; }

    // The shared block Ref<T> observes. Handles keep it alive; the object clears it when it dies.
    const std::shared_ptr<detail::Liveness>& LivenessBlock() const { return liveness; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;
    friend class detail::Lifecycle;

    std::shared_ptr<detail::Liveness> liveness;
    std::uint64_t instanceId;
    bool destroyScheduled = false;
    bool beingDestroyed = false;
};

// Schedules `target` for destruction in the deferred-destroy phase of the frame in which
// `delaySeconds` of game time have passed (0: the end of this frame). Destroying a GameObject
// destroys its children and components; destroying a Component removes just it (a Transform
// cannot be destroyed on its own: that is logged as an error and ignored). Disable callbacks and
// then destroy callbacks run at that point, in depth-first pre-order. Calling it again on a
// scheduled object keeps the earlier time.
void Destroy(Object& target, float delaySeconds = 0.0F);

// Destroys `target` now, running its disable and destroy callbacks before returning. Meant for
// tools and tests; game code uses Destroy. Ignored for an object already being destroyed.
void DestroyImmediate(Object& target);

}  // namespace engine

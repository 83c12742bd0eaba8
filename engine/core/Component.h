#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/ContactHooks.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"
#include "engine/core/detail/ComponentTypes.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
class CallList;
}

// Base of everything attached to a GameObject.
//
// Lifecycle, as the frame loop delivers it (each callback runs on the main thread):
//  - Awake: once, when the component first sits on an object that is active in the hierarchy
//    (at once in AddComponent, or when the object is later activated; inside an ActivationBatch,
//    when the batch closes). It runs whether or not the component is enabled.
//  - OnEnable: each time the component becomes enabled on an object active in the hierarchy,
//    right after Awake the first time.
//  - Start: once, in the start-up phase of the next frame after the first OnEnable, before the
//    component's first FixedUpdate or Update. A component that is disabled again before that
//    phase starts when it is next enabled.
//  - FixedUpdate (each physics step), Update (each frame), LateUpdate (each frame, after every
//    Update and the frame's routines): only while active and enabled, only after Start, and only
//    for the hooks the concrete type overrides (see FrameHooks.h). Components are called in the
//    order in which they became eligible (started, or re-enabled after a disable).
//  - OnDisable: each time it stops being active and enabled (disabled, object deactivated, or
//    about to be destroyed). Its routines stop silently first.
//  - OnDestroy: once, when it is destroyed, after OnDisable, and only if Awake ran.
//  - OnCollisionEnter2D/Stay2D/Exit2D and OnTriggerEnter2D/Stay2D/Exit2D: from a 2D physics
//    world after its step, while active and enabled (engine/physics2d/PhysicsWorld2D.h says
//    when each comes); only for the hooks the concrete type overrides (see ContactHooks.h).
//  - OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit: the same from the 3D physics world
//    (engine/physics3d/PhysicsWorld.h).
//  - OnApplicationPause(paused) and OnApplicationQuit: when the app reports them, to every
//    component that is active and enabled, in depth-first pre-order.
// A component is never moved to another object. Its constructor runs before it is attached, so
// GetGameObject() is first usable in Awake.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;

    // The component's own flag; it takes effect only while its object is active in the hierarchy.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool enable);

    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // The game object's name.
    std::string_view ObjectName() const override;

    // Runs `routine` with this component as its owner: the first segment runs before this call
    // returns; the rest is resumed by the frame loop. The routine ends silently, without running
    // the rest of it, when this component is disabled or destroyed or its object is deactivated.
    // A component that is not enabled on an active object cannot run routines: that is logged as
    // a warning and an empty handle is returned, without running any of the routine.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component (an empty or finished handle is ignored).
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine this component owns.
    void StopAllRoutines();

    // Shortcuts to the same calls on the game object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T& GetOrAddComponent();

    // The per-frame hooks this component is visited for (decided when it was created).
    FrameHook Hooks() const { return hooks; }
    // The contact hooks this component is called for (decided when it was created).
    ContactHook ContactHooks() const { return contactHooks; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const physics2d::Collision2D& collision) {
        static_cast<void>(collision);
    }
    virtual void OnCollisionStay2D(const physics2d::Collision2D& collision) {
        static_cast<void>(collision);
    }
    virtual void OnCollisionExit2D(const physics2d::Collision2D& collision) {
        static_cast<void>(collision);
    }
    virtual void OnTriggerEnter2D(physics2d::Collider2D& other) { static_cast<void>(other); }
    virtual void OnTriggerStay2D(physics2d::Collider2D& other) { static_cast<void>(other); }
    virtual void OnTriggerExit2D(physics2d::Collider2D& other) { static_cast<void>(other); }
    virtual void OnCollisionEnter(const physics3d::Collision& collision) {
        static_cast<void>(collision);
    }
    virtual void OnCollisionStay(const physics3d::Collision& collision) {
        static_cast<void>(collision);
    }
    virtual void OnCollisionExit(const physics3d::Collision& collision) {
        static_cast<void>(collision);
    }
    virtual void OnTriggerEnter(physics3d::Collider& other) { static_cast<void>(other); }
    virtual void OnTriggerStay(physics3d::Collider& other) { static_cast<void>(other); }
    virtual void OnTriggerExit(physics3d::Collider& other) { static_cast<void>(other); }
    virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class detail::Lifecycle;
    friend class detail::CallList;
    friend struct detail::ContactCalls;
    template <class T>
    friend constexpr FrameHook FrameHooksOf();
    template <class T>
    friend constexpr ContactHook ContactHooksOf();
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);

    // Slot of this component in each per-frame call list, or NoSlot.
    static constexpr std::uint32_t NoSlot = 0xFFFFFFFFU;

    GameObject* gameObject = nullptr;
    FrameHook hooks = FrameHook::All;
    ContactHook contactHooks = ContactHook::All;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;         // OnEnable delivered and OnDisable not yet.
    bool startQueued = false;  // Waiting in the start-up queue.
    bool awakeQueued = false;  // Waiting for an ActivationBatch to close.
    std::uint32_t fixedSlot = NoSlot;
    std::uint32_t updateSlot = NoSlot;
    std::uint32_t lateSlot = NoSlot;
    // The concrete type's number for lookups by type (detail/ComponentTypes.h), set on attach.
    std::uint32_t typeNumber = detail::NO_TYPE_NUMBER;
};

// Makes a component ready to be handed to GameObject::AddComponent(std::unique_ptr<Component>),
// with its per-frame and contact hooks found from its type. Factories that create components by
// type name use this; a component made any other way is visited for every per-frame hook (correct,
// but it costs a little each frame).
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "MakeComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*component).hooks = FrameHooksOf<T>();
    static_cast<Component&>(*component).contactHooks = ContactHooksOf<T>();
    return component;
}

}  // namespace engine

// The member templates above need the complete GameObject; GameObject.h defines them.
#include "engine/core/GameObject.h"

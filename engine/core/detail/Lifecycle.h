#pragma once

// Internal to the core: the bookkeeping behind the component lifecycle (activation, start-up,
// the per-frame call lists, deferred destroys, activation batches). Owned by the Engine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;

namespace detail {

// Components to call each frame for one hook, in the order they joined. Removal leaves a hole
// (compacted after a walk), and a component added during a walk is first called by the next
// walk, so a callback may add or remove components at any point.
class CallList {
public:
    using SlotMember = std::uint32_t Component::*;

    explicit CallList(SlotMember slot) : slot(slot) {}

    void Add(Component& component);
    void Remove(Component& component);
    std::size_t Size() const { return items.size() - holes; }

    template <class Call>
    void Walk(Call&& call) {
        ++walking;
        const std::size_t count = items.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* component = items[i]) {
                call(*component);
            }
        }
        --walking;
        if (walking == 0 && holes > 0) {
            Compact();
        }
    }

private:
    void Compact();

    SlotMember slot;
    std::vector<Component*> items;
    std::size_t holes = 0;
    int walking = 0;
};

class Lifecycle {
public:
    explicit Lifecycle(Engine& engine);
    ~Lifecycle();

    // ---- Activation ----
    // Brings one component's state in line with its flags and its object's: Awake, OnEnable or
    // OnDisable as needed (queued while a batch is open).
    void Refresh(Component& component);
    // Refresh for every component of the tree under `root`, pre-order, re-checked one by one.
    void RefreshTree(GameObject& root);
    void Attach(GameObject& object, std::unique_ptr<Component> component);

    void OpenBatch() { ++batchDepth; }
    void CloseBatch();

    // ---- Frame phases ----
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void RunDeferredDestroys(double gameTime);

    // ---- Destruction ----
    void ScheduleDestroy(Object& target, double dueGameTime);
    void DestroyNow(Object& target);
    // Called by ~Component: leaves every list.
    void Forget(Component& component);

private:
    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    static bool WantsLive(const Component& component);

    struct PendingDestroy {
        Ref<Object> Target;
        double DueGameTime;
    };

    Engine& engine;
    CallList fixedUpdates;
    CallList updates;
    CallList lateUpdates;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> batchQueue;
    std::vector<PendingDestroy> pendingDestroys;
    int batchDepth = 0;
};

}  // namespace detail
}  // namespace engine

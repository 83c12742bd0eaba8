/*
 * Drives components through Awake, OnEnable, Start, the frame updates, OnDisable and OnDestroy,
 * and frees objects and components whose destroy is due. Refresh is the centre: it compares the
 * state a component should be in with the callbacks already run and makes up the difference, so
 * attaching, batches and destruction all go through it. A live component that has started sits in
 * the call lists of its hooks, while one that has not waits in the start queue for RunStarts.
 * Callbacks may free or change nearly anything, so loops here walk handles collected beforehand
 * and test each one before use.
 */
#include "engine/core/detail/Lifecycle.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentTypes.h"
#include "engine/core/routine/RoutineScheduler.h"

namespace engine::detail {

namespace {
// Rounds of start-ups (or of due destroys) that one frame runs before leaving the rest for the
// next frame, so callbacks that keep making new work cannot hang the frame.
constexpr int MAX_ROUNDS_PER_FRAME = 64;
// A delayed destroy is due when game time is within this much of its time, so a delay that is a
// whole number of frames is not carried into one more frame by rounding.
constexpr double DUE_TOLERANCE_SECONDS = 1e-7;
}  // namespace

// ---------------------------------------------------------------------------------------------
// CallList

void CallList::Add(Component& component) {
    // `slot` is a pointer to the Component member that holds the index for this list, so the
    // membership test and the removal need no search. Adding twice is harmless.
    std::uint32_t& index = component.*slot;
    if (index != Component::NoSlot) {
        return;
    }
    index = static_cast<std::uint32_t>(items.size());
    items.push_back(&component);
}

void CallList::Remove(Component& component) {
    std::uint32_t& index = component.*slot;
    if (index == Component::NoSlot) {
        return;
    }
    // Leaving a null instead of erasing keeps the indexes stored in the other components valid,
    // also for a walk that is under way.
    items[index] = nullptr;
    index = Component::NoSlot;
    ++holes;
    // Compacting on every removal would make tearing down a scene quadratic; half holes is the
    // point where a walk would spend more time skipping than calling.
    if (walking == 0 && holes * 2 > items.size()) {
        // With 4 entries, the second removal leaves 2 holes (4 > 4 fails) and the third compacts
        // (6 > 4). During a walk the holes stay, as moving entries would shift them under it.
        Compact();
    }
}

void CallList::Compact() {
    // Works in place and keeps the call order: `kept` never passes the entry being read, so
    // nothing unread is overwritten. Each moved component gets its new index, which Remove relies
    // on.
    std::size_t kept = 0;
    for (Component* component : items) {
        if (component != nullptr) {
            component->*slot = static_cast<std::uint32_t>(kept);
            items[kept++] = component;
        }
    }
    items.resize(kept);
    holes = 0;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

Lifecycle::Lifecycle(Engine& engine)
    : engine(engine),
      fixedUpdates(&Component::fixedSlot),
      updates(&Component::updateSlot),
      lateUpdates(&Component::lateSlot) {}

Lifecycle::~Lifecycle() = default;

// The whole condition for being live, that is, between OnEnable and OnDisable. Having started is
// not part of it, so a component can be live while its Start is still due.
bool Lifecycle::WantsLive(const Component& component) {
    const GameObject& object = *component.gameObject;
    return component.awoken && component.enabled && !component.beingDestroyed &&
           !object.beingDestroyed && object.ActiveInHierarchy();
}

// Safe to call at any time, since it does nothing when state and callbacks already agree. The
// handle is tested after Awake and OnEnable because either may free the component, and touching it
// then would be a use after free.
void Lifecycle::Refresh(Component& component) {
    const Ref<Component> alive(component);
    GameObject& object = *component.gameObject;
    const bool objectLive =
        !object.beingDestroyed && !component.beingDestroyed && object.ActiveInHierarchy();
    const bool needsAwake = objectLive && !component.awoken;
    const bool needsEnable = objectLive && component.enabled && !component.live;
    // An open batch holds back only Awake and OnEnable; a component that has to be disabled falls
    // through and is disabled at once. The flag keeps a component refreshed several times down to
    // one queue entry.
    if (batchDepth > 0 && (needsAwake || needsEnable)) {
        if (!component.awakeQueued) {
            component.awakeQueued = true;
            batchQueue.push_back(alive);
        }
        return;
    }
    if (needsAwake) {
        // Set before the call, so a Refresh made from inside Awake does not run Awake again.
        component.awoken = true;
        component.Awake();
        if (!alive) {
            return;
        }
    }
    // Evaluated after Awake, which may have disabled the component or deactivated its object;
    // OnEnable is then skipped.
    const bool want = WantsLive(component);
    if (want && !component.live) {
        // Set before OnEnable so that a nested Refresh sees the component as live and can take the
        // disable branch.
        component.live = true;
        component.OnEnable();
        if (!alive) {
            return;
        }
        // OnEnable may have turned the component off again; that nested call did the cleanup.
        if (component.live) {
            // A component enabled again after its Start goes straight back to the call lists;
            // otherwise RunStarts registers it once Start has run.
            if (component.started) {
                Register(component);
            } else {
                QueueStart(component);
            }
        }
    } else if (!want && component.live) {
        // Cleared first, so a Refresh from inside OnDisable does not disable twice. Frame calls
        // and routines are stopped before the callback runs.
        component.live = false;
        Unregister(component);
        engine.Routines().StopAllOwnedBy(&component);
        component.OnDisable();
    }
}

void Lifecycle::RefreshTree(GameObject& root) {
    // The full order is taken before any callback, since Awake or OnEnable may add, move or free
    // objects and would invalidate a walk over the live lists.
    std::vector<Ref<Component>> order;
    for (const Ref<GameObject>& object : root.SnapshotTree(IncludeInactive::Yes)) {
        for (const auto& component : object->components) {
            order.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& component : order) {
        if (Component* live = component.Get()) {
            Refresh(*live);
        }
    }
}

void Lifecycle::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& added = *component;
    // Everything Refresh and the callbacks depend on is set first: the owner, which Refresh
    // dereferences, the type number for lookups, and a place in the component list. A component
    // added to an object already being destroyed inherits that mark, so it is never awoken.
    added.gameObject = &object;
    added.typeNumber = ConcreteTypeNumber(typeid(added));
    added.beingDestroyed = object.beingDestroyed;
    object.componentContactHooks = object.componentContactHooks | added.ContactHooks();
    object.components.push_back(std::move(component));
    // Has to be last, because its callbacks may free the component and leave `added` dangling.
    Refresh(added);
}

void Lifecycle::CloseBatch() {
    if (batchDepth <= 0) {
        Log::Error("ActivationBatch closed more often than opened");
        return;
    }
    // Only the outermost close does the work; for nested batches the depth goes 2, 1, 0 and the
    // queue runs at 0.
    if (--batchDepth > 0) {
        return;
    }
    // The queue is emptied before any callback, so a batch opened by one of them collects into a
    // fresh queue.
    std::vector<Ref<Component>> queued = std::move(batchQueue);
    batchQueue.clear();
    // Order the queued components by their place in the world: scenes in search order, trees
    // depth-first pre-order, components in list order.
    std::unordered_set<const GameObject*> roots;
    std::unordered_set<const Component*> members;
    for (const Ref<Component>& ref : queued) {
        if (Component* component = ref.Get()) {
            // Cleared before the refreshes, so the component can be queued again by a later batch.
            component->awakeQueued = false;
            members.insert(component);
            const GameObject* root = component->gameObject;
            while (root->parent != nullptr) {
                root = root->parent;
            }
            roots.insert(root);
        }
    }
    std::vector<Ref<Component>> order;
    order.reserve(members.size());
    for (Scene* scene : engine.Scenes().SearchOrder()) {
        for (GameObject* root : scene->RootObjects()) {
            // Trees without a queued component are passed over, which spares their snapshot.
            if (roots.count(root) == 0) {
                continue;
            }
            for (const Ref<GameObject>& object : root->SnapshotTree(IncludeInactive::Yes)) {
                for (const auto& component : object->components) {
                    if (members.count(component.get()) != 0) {
                        order.emplace_back(component.get());
                    }
                }
            }
        }
    }
    for (const Ref<Component>& ref : order) {
        if (Component* component = ref.Get()) {
            // The depth is 0 by now, so Refresh makes the calls instead of queueing. It also looks
            // at the current state, so a component switched off since it was queued gets no
            // OnEnable.
            Refresh(*component);
        }
    }
}

void Lifecycle::QueueStart(Component& component) {
    // The flag stays set until RunStarts takes the entry, so disabling and enabling again before
    // then does not add a second one.
    if (!component.startQueued) {
        component.startQueued = true;
        startQueue.emplace_back(&component);
    }
}

void Lifecycle::Register(Component& component) {
    // Enters the component only in the lists its hooks name, which spares the frame calls to
    // callbacks it does not use.
    const FrameHook hooks = component.hooks;
    if (HasHook(hooks, FrameHook::FixedUpdate)) {
        fixedUpdates.Add(component);
    }
    if (HasHook(hooks, FrameHook::Update)) {
        updates.Add(component);
    }
    if (HasHook(hooks, FrameHook::LateUpdate)) {
        lateUpdates.Add(component);
    }
}

void Lifecycle::Unregister(Component& component) {
    // No look at the hooks is needed, since Remove ignores a list the component is not in.
    fixedUpdates.Remove(component);
    updates.Remove(component);
    lateUpdates.Remove(component);
}

// Runs no callbacks; it only makes sure that no call list keeps its raw pointer to the component.
void Lifecycle::Forget(Component& component) {
    Unregister(component);
}

void Lifecycle::RunStarts() {
    for (int round = 0; round < MAX_ROUNDS_PER_FRAME && !startQueue.empty(); ++round) {
        // Components enabled by a Start land in the emptied queue and get their own Start in the
        // next round of the same call, up to the round limit.
        std::vector<Ref<Component>> due = std::move(startQueue);
        startQueue.clear();
        for (const Ref<Component>& ref : due) {
            Component* component = ref.Get();
            if (component == nullptr) {
                continue;
            }
            component->startQueued = false;
            // Disabled since it was queued: it is queued again when it is next enabled.
            if (component->started || !component->live) {
                continue;
            }
            // Set before Start, so if Start turns the component off and on again, Refresh
            // registers it rather than queueing another Start.
            component->started = true;
            component->Start();
            // Start may have freed or disabled the component. If it was already registered by a
            // nested enable, Add ignores the repeat.
            if (ref && component->live) {
                Register(*component);
            }
        }
    }
}

void Lifecycle::RunFixedUpdates() {
    fixedUpdates.Walk([](Component& component) { component.FixedUpdate(); });
}

void Lifecycle::RunUpdates() {
    updates.Walk([](Component& component) { component.Update(); });
}

void Lifecycle::RunLateUpdates() {
    lateUpdates.Walk([](Component& component) { component.LateUpdate(); });
}

void Lifecycle::ScheduleDestroy(Object& target, double dueGameTime) {
    if (target.beingDestroyed) {
        return;
    }
    if (auto* transform = dynamic_cast<Transform*>(&target)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its game object",
                   transform);
        return;
    }
    // A repeated request can only bring the destroy forward: due at 10 and asked again for 12
    // stays 10, asked for 8 becomes 8. A target marked only through its owner has no entry of its
    // own; the search finds nothing and one is added below, so a child can go before its parent.
    if (target.destroyScheduled) {
        for (PendingDestroy& pending : pendingDestroys) {
            if (pending.Target.Get() == &target) {
                pending.DueGameTime = std::min(pending.DueGameTime, dueGameTime);
                return;
            }
        }
    }
    target.destroyScheduled = true;
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        // What an object owns goes with it: it reads as scheduled too.
        for (const Ref<GameObject>& member : object->SnapshotTree(IncludeInactive::Yes)) {
            member->destroyScheduled = true;
            for (const auto& component : member->components) {
                component->destroyScheduled = true;
            }
        }
    }
    pendingDestroys.push_back({Ref<Object>(&target), dueGameTime});
}

void Lifecycle::RunDeferredDestroys(double gameTime) {
    for (int round = 0; round < MAX_ROUNDS_PER_FRAME; ++round) {
        std::vector<Ref<Object>> due;
        // Due entries leave the list before anything is destroyed, because OnDestroy may schedule
        // more and so change the list. What it adds that is already due is handled in the next
        // round. Entries whose target is gone are dropped on the way.
        std::erase_if(pendingDestroys, [&](const PendingDestroy& pending) {
            if (!pending.Target) {
                return true;
            }
            // At game time 1.0, an entry due at 1.00000005 still counts, as the limit is
            // 1.0000001.
            if (pending.DueGameTime <= gameTime + DUE_TOLERANCE_SECONDS) {
                due.push_back(pending.Target);
                return true;
            }
            return false;
        });
        if (due.empty()) {
            return;
        }
        for (const Ref<Object>& target : due) {
            // Destroying an earlier target may have freed this one, for example a child due
            // together with its parent.
            if (Object* live = target.Get()) {
                DestroyNow(*live);
            }
        }
    }
}

void Lifecycle::DestroyNow(Object& target) {
    // Stops a callback that destroys its own object from starting the teardown a second time.
    if (target.beingDestroyed) {
        return;
    }
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        DestroyComponentNow(*component);
    }
}

// 1. mark the whole tree as being destroyed (it stops being live, and refuses reparenting);
// 2. OnDisable for every live component, pre-order; 3. OnDestroy for every awoken component,
// pre-order; 4. detach the root from its owner and free it, which empties every handle.
void Lifecycle::DestroyObjectNow(GameObject& object) {
    const Ref<GameObject> alive(object);
    const std::vector<Ref<GameObject>> tree = object.SnapshotTree(IncludeInactive::Yes);
    std::vector<Ref<Component>> components;
    for (const Ref<GameObject>& member : tree) {
        // The marks go on the whole tree before the first callback, so WantsLive is false for all
        // members and no Refresh from a callback can wake or enable one of them.
        member->beingDestroyed = true;
        member->destroyScheduled = true;
        for (const auto& component : member->components) {
            component->beingDestroyed = true;
            component->destroyScheduled = true;
            components.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& ref : components) {
        if (Component* component = ref.Get()) {
            // With the marks set this can only disable. An open batch does not delay it, since
            // nothing needs Awake or OnEnable.
            Refresh(*component);
        }
    }
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr) {
            continue;
        }
        // Needed besides the stop in Refresh, which covers only components that were live and runs
        // before OnDisable, where new routines could be started.
        engine.Routines().StopAllOwnedBy(component);
        if (component->awoken) {
            component->awoken = false;  // OnDestroy runs once
            component->OnDestroy();
        }
    }
    if (!alive) {
        return;
    }
    // Detach hands over ownership, so the object is out of its owner's list before its destructor
    // runs. `object` must not be used after the reset.
    std::unique_ptr<GameObject> owned = object.Detach();
    owned.reset();
}

void Lifecycle::DestroyComponentNow(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its game object",
                   &component);
        return;
    }
    const Ref<Component> alive(component);
    component.beingDestroyed = true;
    component.destroyScheduled = true;
    // Runs OnDisable if the component is live; the mark set above rules out Awake and OnEnable.
    Refresh(component);
    if (!alive) {
        return;
    }
    engine.Routines().StopAllOwnedBy(&component);
    if (component.awoken) {
        component.awoken = false;
        component.OnDestroy();
        if (!alive) {
            return;
        }
    }
    // Looked up only now, because the callbacks may have added or removed components and shifted
    // positions.
    auto& list = component.gameObject->components;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    if (at != list.end()) {
        // Ownership is taken out and the entry erased before the component is freed, so its
        // destructor does not run while the list still holds an entry for it. Erasing keeps the
        // order of the remaining components, which the callbacks follow.
        std::unique_ptr<Component> owned = std::move(*at);
        list.erase(at);
        owned.reset();
    }
}

}  // namespace engine::detail

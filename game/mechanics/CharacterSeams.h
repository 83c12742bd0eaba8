#pragma once

// What the force and motion objects ask of a character (the player's robot) without knowing it:
// a character that can be stunned, and anything that wants to hear how slow a time warp makes it.
// The robot's controller implements both on the object that carries its main body.

#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Pim {

class ITimeWarpListener {
public:
    virtual ~ITimeWarpListener() = default;
    // 1 is normal speed; a warp tells each step's factor while the body is inside, then 1.
    virtual void OnTimeWarp(float currentTimeWarp) = 0;
};

class IStunnable {
public:
    virtual ~IStunnable() = default;
    // Input is ignored for `seconds` from now; a new stun replaces the end time.
    virtual void Stun(float seconds) = 0;
};

// The first component on `object` that implements I, or null.
template <class I>
I* FindOn(const engine::GameObject& object);

// The first IStunnable on `object` or above it, with the object that carries it; null when none.
IStunnable* FindStunnableInParents(const engine::GameObject& object,
                                   const engine::GameObject** carrier = nullptr);

// Every ITimeWarpListener on `object` and below it, as components (so a handle can see them go).
std::vector<engine::Component*> TimeWarpListenersIn(const engine::GameObject& object);

}  // namespace Pim

#pragma once

namespace engine {

// A service that plugs into fixed places of the frame (physics worlds, input, drawing). Register
// it with Engine::AddSystem; the engine does not own it, and it must be removed (RemoveSystem)
// before it dies. Systems are called in registration order; one removed while the engine is
// calling systems is not called again, one added then is first called in the next round. Per
// frame (Engine.h has the whole order):
//   start-up -> { FixedUpdate callbacks, PhysicsStep, physics-step routines } per step
//   -> ProcessInput -> Update -> routines -> systems' Update -> LateUpdate -> Draw
//   -> end-of-frame routines -> ...
class IEngineSystem {
public:
    virtual ~IEngineSystem() = default;

    // Advances a physics world by one step of `stepSeconds` and delivers its notifications.
    virtual void PhysicsStep(double stepSeconds) { static_cast<void>(stepSeconds); }
    // Reads input for this frame, before any Update.
    virtual void ProcessInput() {}
    // Moves what the frame moves on its own (navigation agents) by `deltaSeconds` of game time,
    // after the components' Update and the routines waiting for a frame, before LateUpdate, so
    // LateUpdate sees this frame's positions.
    virtual void Update(double deltaSeconds) { static_cast<void>(deltaSeconds); }
    // Draws the frame, after LateUpdate.
    virtual void Draw() {}
};

}  // namespace engine

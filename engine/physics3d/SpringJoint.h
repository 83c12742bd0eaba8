#pragma once

// A spring between a point on this object and a point on ConnectedBody, or a fixed point in the
// world when there is none. Each physics step, before the simulation, it pulls the two anchors
// together with Spring newtons per metre of stretch beyond MaxDistance (and pushes them apart
// below MinDistance), and Damper newtons per metre per second slow the anchors' relative motion
// while the spring pulls: all of it for a spring of no length (MaxDistance 0, which pulls the
// anchors together from any side), only along the spring otherwise. Both ends take the force, equal
// and opposite, where they are rigid bodies that are not kinematic; an end without a body (or a
// kinematic one) is an anchor that does not give way.
//
// The own end is the Rigidbody on this object, if any, else the object's transform itself, so a
// drag handle is a plain object moved by code with a spring to the body it drags. Anchor is in
// the own object's frame; ConnectedAnchor in the connected body's frame, or in world space
// without one. With AutoConfigureConnectedAnchor (the default) the connected anchor is taken
// when the joint is enabled or its connected body is set, where Anchor is in the world then, so
// a new joint starts at rest. A connected body that is destroyed leaves the joint slack until
// another is set.
//
// Content: "engine.physics3d.SpringJoint" with "ConnectedBody" (a Rigidbody), "Anchor",
// "ConnectedAnchor", "AutoConfigureConnectedAnchor", "Spring", "Damper", "MinDistance" and
// "MaxDistance". Negative or non-finite values are refused with a warning.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/Reflect.h"

namespace engine::physics3d {

class SpringJoint final : public Component {
public:
    PIM_REFLECTABLE(SpringJoint);

    SpringJoint();
    ~SpringJoint() override;

    // Null: the spring holds on to the world at ConnectedAnchor.
    const Ref<Rigidbody>& ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Ref<Rigidbody> body);
    const glm::vec3& Anchor() const { return anchor; }
    void SetAnchor(const glm::vec3& local);
    const glm::vec3& ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const glm::vec3& point);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool on);

    // Newtons per metre.
    float Spring() const { return spring; }
    void SetSpring(float newtonsPerMetre);
    // Newtons per metre per second.
    float Damper() const { return damper; }
    void SetDamper(float newtonsSecondsPerMetre);
    // Metres: the spring is slack while the anchors are this far apart or between.
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float metres);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float metres);

    // The anchors in the world now.
    glm::vec3 AnchorWorld() const;
    glm::vec3 ConnectedAnchorWorld() const;
    // The force the spring put on the connected end in the last step, newtons (the own end took
    // the opposite).
    const glm::vec3& LastForce() const { return lastForce; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Works out and applies the spring's force for a step of `stepSeconds`.
    void Apply(float stepSeconds);
    void ConfigureConnectedAnchor();
    Rigidbody* OwnBody() const;

    Ref<Rigidbody> connectedBody;
    // A body was set, so an empty handle means it is gone (slack), not the world.
    bool hadConnectedBody = false;
    glm::vec3 anchor{0.0F};
    glm::vec3 connectedAnchor{0.0F};
    bool autoConfigure = true;
    float spring = 10.0F;
    float damper = 0.2F;
    float minDistance = 0.0F;
    float maxDistance = 0.0F;
    glm::vec3 lastForce{0.0F};
    PhysicsWorld* world = nullptr;
};

}  // namespace engine::physics3d

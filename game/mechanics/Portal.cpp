#include "game/mechanics/Portal.h"

#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/mechanics/CharacterSeams.h"
#include "game/mechanics/ContactEvents.h"
#include "game/mechanics/Flat.h"

namespace Pim {
namespace {

glm::vec2 Rotated(const glm::vec2 v, const float degrees) {
    const float c = std::cos(glm::radians(degrees));
    const float s = std::sin(glm::radians(degrees));
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The angle of the portal's local x axis in the world, degrees.
float AxisAngle(const engine::Transform& transform) {
    const glm::vec3 x = transform.TransformDirection({1.0F, 0.0F, 0.0F});
    return glm::degrees(std::atan2(x.y, x.x));
}

// Whether a wheel joint on an object above `body`'s holds it: then it is that body's wheel.
bool IsWheelOfAnObjectAbove(const engine::physics2d::Body2D& body) {
    for (const engine::GameObject* at = body.GetGameObject().Parent(); at != nullptr;
         at = at->Parent()) {
        for (const auto* joint : at->GetComponents<engine::physics2d::WheelJoint2D>()) {
            if (joint->ConnectedBody().Get() == &body) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool Portal::GetSide(const glm::vec2 point) const {
    return GetTransform()
               .InverseTransformPoint({point.x, point.y, GetTransform().Position().z})
               .x >= 0.0F;
}

void Portal::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    engine::physics2d::Body2D* body = other.AttachedBody();
    if (body == nullptr) {
        return;
    }
    const engine::GameObject* carrier = nullptr;
    if (FindStunnableInParents(body->GetGameObject(), &carrier) != nullptr &&
        carrier != &body->GetGameObject()) {
        return;  // a part of a character: it goes with the main body
    }
    if (IsWheelOfAnObjectAbove(*body)) {
        return;  // it goes with the body it hangs on
    }
    const auto [entry, first] = trackedObjects.Enter(*body);
    if (first) {
        entry->Value = GetSide(body->Position());
    }
}

void Portal::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    if (engine::physics2d::Body2D* body = other.AttachedBody()) {
        trackedObjects.Exit(*body);
    }
}

void Portal::FixedUpdate() {
    trackedObjects.DropGone();
    std::vector<engine::Ref<engine::physics2d::Body2D>> crossing;
    for (const TrackedBodies<bool>::Entry& entry : trackedObjects.Entries()) {
        if (GetSide(entry.Body->Position()) != entry.Value) {
            crossing.push_back(entry.Body);
        }
    }
    for (const engine::Ref<engine::physics2d::Body2D>& body : crossing) {
        engine::physics2d::Body2D* live = body.Get();
        // A wheel that went through with its body earlier in this loop is no longer watched.
        if (live != nullptr && trackedObjects.Find(*live) != nullptr) {
            trackedObjects.Forget(*live);
            Teleport(*live);
        }
    }
}

void Portal::Place(engine::physics2d::Body2D& body, const float degrees, const glm::vec2 position) {
    body.SetVelocity(Rotated(body.Velocity(), degrees));
    body.SetPosition(position);
}

void Portal::Teleport(engine::physics2d::Body2D& body) {
    Portal* exit = ConnectedPortal.Get();
    if (exit == nullptr) {
        if (!reportedNoExit) {
            reportedNoExit = true;
            Warning("No ConnectedPortal to come out of");
        }
        return;
    }
    std::vector<engine::physics2d::Body2D*> wheels;
    if (Events::PassesLayerTest(CharacterLayer, &body.GetGameObject())) {
        OnCharacterTeleport.Invoke();
        OnCharacterTeleportCommon.Invoke();
        if (IStunnable* character = FindStunnableInParents(body.GetGameObject())) {
            if (StunCharacterTime > 0.0F) {
                character->Stun(StunCharacterTime);
            }
        }
    } else {
        OnObjectTeleportIn.Invoke();
        OnObjectTeleportInCommon.Invoke();
        exit->OnObjectTeleportOut.Invoke();
        exit->OnObjectTeleportOutCommon.Invoke();
    }
    // A character's wheels go too: left behind, their joints would drag it back.
    for (auto* joint :
         body.GetGameObject().GetComponentsInChildren<engine::physics2d::WheelJoint2D>()) {
        if (engine::physics2d::Body2D* wheel = joint->ConnectedBody().Get()) {
            if (wheel != &body) {
                wheels.push_back(wheel);
            }
        }
    }
    const float turn = AxisAngle(exit->GetTransform()) - AxisAngle(GetTransform());
    const glm::vec2 from = body.Position();
    const glm::vec2 velocity = Rotated(body.Velocity(), turn);
    const float speed = glm::length(velocity);
    const glm::vec2 out = Flat(exit->GetTransform().Position()) +
                          (speed > 1e-6F ? 0.1F * velocity / speed : glm::vec2(0.0F));
    Place(body, turn, out);
    // The body keeps its own turn, so its wheels keep their places about it (stacked on one
    // point, the joints would fling them apart), and this portal stops watching them: they are
    // through already.
    for (engine::physics2d::Body2D* wheel : wheels) {
        Place(*wheel, turn, out + (wheel->Position() - from));
        trackedObjects.Forget(*wheel);
    }
}

PIM_REFLECT(Portal, "Pim.Portal",
            .Base<Utils::CustomComponent>()
                .Field("ConnectedPortal", &Portal::ConnectedPortal)
                .Field("CharacterLayer", &Portal::CharacterLayer)
                .Field("StunCharacterTime", &Portal::StunCharacterTime)
                .Tooltip("seconds")
                .Field("OnCharacterTeleport", &Portal::OnCharacterTeleport)
                .Field("OnCharacterTeleportCommon", &Portal::OnCharacterTeleportCommon)
                .Field("OnObjectTeleportIn", &Portal::OnObjectTeleportIn)
                .Field("OnObjectTeleportInCommon", &Portal::OnObjectTeleportInCommon)
                .Field("OnObjectTeleportOut", &Portal::OnObjectTeleportOut)
                .Field("OnObjectTeleportOutCommon", &Portal::OnObjectTeleportOutCommon));

}  // namespace Pim

/*
 * Makes the 2D physics module known to the reflection registry it is handed. Enums go in with a
 * full type name and a hand-written list of name and value pairs, while value structs and
 * components go in by type alone. The function keeps no state of its own; its one effect is on the
 * registry passed to it.
 */
#include "engine/physics2d/Physics2DTypes.h"

#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/SurfaceEffector2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::physics2d {

void RegisterPhysics2DTypes(TypeRegistry& types) {
    // The strings are separate from the C++ identifiers: an enumerator that is added or renamed in
    // code reaches the registry only when this list is edited too.
    types.RegisterEnum<BodyType2D>("engine.physics2d.BodyType2D",
                                   {{"Dynamic", BodyType2D::Dynamic},
                                    {"Kinematic", BodyType2D::Kinematic},
                                    {"Static", BodyType2D::Static}});
    types.RegisterEnum<ForceMode2D>(
        "engine.physics2d.ForceMode2D",
        {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
    types.RegisterEnum<CapsuleDirection2D>("engine.physics2d.CapsuleDirection2D",
                                           {{"Vertical", CapsuleDirection2D::Vertical},
                                            {"Horizontal", CapsuleDirection2D::Horizontal}});
    types.RegisterEnum<JointLimitState2D>("engine.physics2d.JointLimitState2D",
                                          {{"Inactive", JointLimitState2D::Inactive},
                                           {"LowerLimit", JointLimitState2D::LowerLimit},
                                           {"UpperLimit", JointLimitState2D::UpperLimit},
                                           {"EqualLimits", JointLimitState2D::EqualLimits}});
    types.Register<JointMotor2D, JointLimits2D, JointSuspension2D>();
    types.Register<Body2D, Collider2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D,
                   PolygonCollider2D, EdgeCollider2D, Joint2D, HingeJoint2D, WheelJoint2D,
                   SliderJoint2D, SpringJoint2D, TargetJoint2D, SurfaceEffector2D>();
}

}  // namespace engine::physics2d

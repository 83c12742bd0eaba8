#pragma once

// InputReceiver: what a scene object does when a finger grabs it. The touch router
// (InputManager.h) delivers a select when a finger goes down on the object, a drag each frame the
// finger stays down and a release when it lifts, to every enabled receiver on the grabbed object
// and its parents, nearest first.
//
// A subclass overrides either level: the touch forms get the finger's id and the camera's ray
// through it (none for a release); by default they call the argument-less forms, which do
// nothing. A subclass that overrides one form of a name and calls the other brings the base's
// names back with `using InputReceiver::Select;` and so on.

#include "engine/core/math/Ray.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim::Inputs {

class InputReceiver : public Utils::CustomComponent {
public:
    virtual void Select(int touchIndex, const engine::Ray& ray);
    virtual void Drag(int touchIndex, const engine::Ray& ray);
    virtual void Release(int touchIndex);
    virtual void Select() {}
    virtual void Drag() {}
    virtual void Release() {}

    PIM_REFLECTABLE(InputReceiver);
};

}  // namespace Pim::Inputs

#pragma once

// DragHandle: a marker whose renderer (the first renderer on its object) is shown exactly while
// ShowDragHandle is set, checked each frame.

#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class DragHandle : public Utils::CustomComponent {
public:
    bool ShowDragHandle = false;

    PIM_REFLECTABLE(DragHandle);

protected:
    void Update() override;
};

}  // namespace Pim

#pragma once

// PullableBoxLever: lets the reward room drive the PullableLever on its own object through the
// room's lever seam (IBoxLever.h): the room's say on whether it may be pulled all the way is the
// lever's Pullable, and its call to send it back up is the lever's ResetToUp. Without a
// PullableLever beside it, it warns once and does nothing.

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"
#include "game/levels/IBoxLever.h"

namespace Pim {

class PullableLever;

class PullableBoxLever : public Utils::CustomComponent, public IBoxLever {
public:
    void SetPullable(bool pullable) override;
    bool IsPullable() const override;
    void ResetToUp() override;

    PIM_REFLECTABLE(PullableBoxLever);

private:
    PullableLever* Lever() const;

    mutable engine::Ref<PullableLever> lever;
    mutable bool warned = false;
};

}  // namespace Pim

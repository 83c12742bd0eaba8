#pragma once

// ITimeWarpListener: what a time-warp area tells the bodies inside it. OnTimeWarp carries the
// area's slow-down factor while a body is inside (1 is normal speed, below 1 slower) and 1 again
// when it leaves.

namespace Pim {

class ITimeWarpListener {
public:
    virtual ~ITimeWarpListener() = default;

    virtual void OnTimeWarp(float currentTimeWarp) = 0;
};

}  // namespace Pim

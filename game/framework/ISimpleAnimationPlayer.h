#pragma once

// A simple animation player (one clip, play and stop), as PlayAllChildAnimations drives it. The
// component that plays a clip implements this next to its engine base.

namespace Pim::Utils {

class ISimpleAnimationPlayer {
public:
    virtual ~ISimpleAnimationPlayer() = default;

    virtual void Play() = 0;
    virtual void Stop() = 0;
};

}  // namespace Pim::Utils

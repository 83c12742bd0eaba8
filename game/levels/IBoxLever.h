#pragma once

// IBoxLever: what the reward room asks of the lever that drops its crates. The room decides when
// the lever may be pulled all the way and sends it back up after each crate; the lever tells the
// room through its own scene events (pulled to the bottom, back at the top), which the scene wires
// to BoxOpening's LeverPulled and LeverReset. The component that moves a lever implements this
// next to its engine base, so the room finds it among the components of the lever's object.

namespace Pim {

class IBoxLever {
public:
    virtual ~IBoxLever() = default;

    // Whether the lever may be pulled all the way down; while not, a pull stops halfway.
    virtual void SetPullable(bool pullable) = 0;
    virtual bool IsPullable() const = 0;
    // Sends the lever back to the top from wherever it is; it reports when it gets there.
    virtual void ResetToUp() = 0;
};

}  // namespace Pim

#pragma once

// What tools that change the live components of a scene ask of the tweak panel: rebuild its
// rows from the components that are there now. The panel's manager implements this next to its
// component base; a tool finds every one, inactive ones included, since a hidden panel still
// lists stale rows when it is shown again.

namespace Pim::Tweaks {

class ITweakPanel {
public:
    virtual ~ITweakPanel() = default;

    virtual void RefreshTweakableAttributes() = 0;
};

}  // namespace Pim::Tweaks

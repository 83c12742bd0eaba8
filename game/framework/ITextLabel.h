#pragma once

// A text label whose text the game sets, as SetTextToSceneName drives it. The component that
// draws a label implements this next to its engine base.

#include <string>

namespace Pim::Utils {

class ITextLabel {
public:
    virtual ~ITextLabel() = default;

    virtual void SetText(std::string text) = 0;
};

}  // namespace Pim::Utils

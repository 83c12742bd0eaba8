#pragma once

// A browser that only remembers what it was asked to open, and refuses what the real one would.

#include <string>
#include <string_view>
#include <vector>

#include "game/framework/IUrlOpener.h"

namespace Pim::Testing {

class RecordingUrlOpener final : public Utils::IUrlOpener {
public:
    bool Open(std::string_view url) override {
        if (!Utils::IsOpenableWebAddress(url)) {
            return false;
        }
        Opened.emplace_back(url);
        return true;
    }

    std::vector<std::string> Opened;
};

}  // namespace Pim::Testing

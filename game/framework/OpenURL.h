#pragma once

// OpenURL: opens a web address in the device's browser when a scene event fires.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "game/framework/IUrlOpener.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class OpenURL : public engine::Component {
public:
    // A refused or failed address is logged as a warning.
    void Open(std::string url);

    // The browser to use; the system's when none is set. Tests give a recording one.
    void SetOpener(std::shared_ptr<IUrlOpener> opener) { this->opener = std::move(opener); }

    static void Reflect(engine::TypeBuilder<OpenURL>& type);

private:
    std::shared_ptr<IUrlOpener> opener;
};

}  // namespace Pim::Utils

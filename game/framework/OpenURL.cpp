/*
 * Passes an address from a scene event to the browser, either the opener that was set or the
 * shared system one.
 */
#include "game/framework/OpenURL.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/SystemUrlOpener.h"

namespace Pim::Utils {

void OpenURL::Open(std::string url) {
    IUrlOpener& browser = opener ? *opener : SystemUrlOpener::Shared();
    // Checked here before the opener is asked, so a replacement opener does not receive a refused
    // address either.
    if (!IsOpenableWebAddress(url)) {
        engine::Log::Warning(
            "OpenURL: refusing to open \"" + url + "\": only http and https addresses are opened",
            this);
        return;
    }
    if (!browser.Open(url)) {
        engine::Log::Warning("OpenURL: the browser could not be asked to open \"" + url + "\"",
                             this);
    }
}

void OpenURL::Reflect(engine::TypeBuilder<OpenURL>& type) {
    type.Name("Pim.Utils.OpenURL").Method("Open", &OpenURL::Open);
}

}  // namespace Pim::Utils

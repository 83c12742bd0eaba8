#pragma once

#include <string>
#include <string_view>

#include "engine/platform/device/DeviceFacts.h"
#include "game/data/device/IDevice.h"

namespace Nox::Data::Device {

// The device when the game runs inside the authoring editor: the editor's maker and user agent,
// and the host's operating system as the runtime reports it. There is no model.
class EditorDevice final : public IDevice {
public:
    static constexpr std::string_view EDITOR_MANUFACTURER_NAME = "kiln";
    static constexpr std::string_view EDITOR_USER_AGENT = "Kiln Editor";

    // `facts` must outlive the source.
    explicit EditorDevice(const engine::platform::DeviceFacts& facts) : facts(facts) {}

    // EDITOR_MANUFACTURER_NAME, lower-cased.
    std::string GetManufacturer() const override;
    std::string GetModel() const override;
    // The host's operating-system family.
    std::string GetOsName() const override;
    // The host's operating-system version text.
    std::string GetOsVersion() const override;
    // EDITOR_USER_AGENT.
    std::string GetUserAgent() const override;

private:
    const engine::platform::DeviceFacts& facts;
};

}  // namespace Nox::Data::Device

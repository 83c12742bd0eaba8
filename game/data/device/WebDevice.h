#pragma once

#include <string>

#include "engine/platform/device/DeviceFacts.h"
#include "game/data/device/IDevice.h"

namespace Nox::Data::Device {

// The device when the game runs as the web player (the desktop build does): the host's
// operating system as the runtime reports it, and nothing else; maker, model and user agent
// read as empty texts.
class WebDevice final : public IDevice {
public:
    // `facts` must outlive the source.
    explicit WebDevice(const engine::platform::DeviceFacts& facts) : facts(facts) {}

    std::string GetManufacturer() const override;
    std::string GetModel() const override;
    // The host's operating-system family.
    std::string GetOsName() const override;
    // The host's operating-system version text.
    std::string GetOsVersion() const override;
    std::string GetUserAgent() const override;

private:
    const engine::platform::DeviceFacts& facts;
};

}  // namespace Nox::Data::Device

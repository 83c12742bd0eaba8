#pragma once

#include <string>
#include <string_view>

#include "engine/platform/device/DeviceFacts.h"
#include "game/data/device/IDevice.h"

namespace Nox::Data::Device {

// The device as an iOS build knows it: always made by "apple", running "ios", with the model
// name the engine reports (lower-cased). The version and the user agent are not known there and
// read as empty texts.
class IOSDevice final : public IDevice {
public:
    static constexpr std::string_view APPLE_DEVICE_MANUFACTURER_NAME = "apple";
    static constexpr std::string_view APPLE_DEVICE_OS_NAME = "ios";

    // `facts` must outlive the source.
    explicit IOSDevice(const engine::platform::DeviceFacts& facts) : facts(facts) {}

    std::string GetManufacturer() const override;
    std::string GetModel() const override;
    std::string GetOsName() const override;
    std::string GetOsVersion() const override;
    std::string GetUserAgent() const override;

private:
    const engine::platform::DeviceFacts& facts;
};

}  // namespace Nox::Data::Device

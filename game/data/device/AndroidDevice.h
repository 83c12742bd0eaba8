#pragma once

#include <string>
#include <string_view>

#include "engine/platform/device/DeviceFacts.h"
#include "game/data/device/IDevice.h"

namespace Nox::Data::Device {

// The device as the Android platform describes it. The platform layer reads the build class
// "android.os.Build" (MANUFACTURER, MODEL), "android.os.Build$VERSION" (RELEASE) and the system
// property "http.agent" into the device facts; this source passes them on, the maker
// lower-cased.
class AndroidDevice final : public IDevice {
public:
    static constexpr std::string_view OS_NAME = "android";

    // `facts` must outlive the source.
    explicit AndroidDevice(const engine::platform::DeviceFacts& facts) : facts(facts) {}

    // The maker (MANUFACTURER), lower-cased.
    std::string GetManufacturer() const override;
    // The model (MODEL), unchanged.
    std::string GetModel() const override;
    // OS_NAME.
    std::string GetOsName() const override;
    // The release (VERSION.RELEASE).
    std::string GetOsVersion() const override;
    // The platform's HTTP user agent ("http.agent").
    std::string GetUserAgent() const override;

private:
    const engine::platform::DeviceFacts& facts;
};

}  // namespace Nox::Data::Device

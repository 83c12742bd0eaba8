/*
 * Picks a device source for the running platform, copies its answers into the wire record and
 * keeps that record. GetDevice drives the path: its first call has GetPlatformDevice make a source
 * and BuildDevice read it, and later calls use neither.
 */
#include "game/data/device/DeviceManager.h"

#include <string>

#include "game/data/device/AndroidDevice.h"
#include "game/data/device/EditorDevice.h"
#include "game/data/device/IOSDevice.h"
#include "game/data/device/WebDevice.h"

namespace Nox::Data::Device {

std::unique_ptr<IDevice> DeviceManager::GetPlatformDevice(
    const engine::platform::PlatformInfo& platform) {
    using engine::platform::RuntimePlatform;
    const auto& facts = platform.Facts();
    // The editor runs with any target platform selected; inside it the host is what is measured.
    if (platform.IsInsideEditor()) {
        return std::make_unique<EditorDevice>(facts);
    }
    switch (platform.Platform()) {
        case RuntimePlatform::Android:
            return std::make_unique<AndroidDevice>(facts);
        case RuntimePlatform::Ios:
            return std::make_unique<IOSDevice>(facts);
        case RuntimePlatform::Editor:
            // The editor's identity with the editor flag switched off: the host, as on the web.
        case RuntimePlatform::Web:
        case RuntimePlatform::Unsupported:
            break;
    }
    // Standing after the switch, this also serves a value that matches no case, so the result is
    // never null and GetDevice can dereference it unchecked.
    return std::make_unique<WebDevice>(facts);
}

const event::Device& DeviceManager::GetDevice() {
    if (!device) {
        // Resolved here, not at construction, so a platform info installed before the first call
        // still counts.
        const auto& source =
            platform != nullptr ? *platform : engine::platform::PlatformInfo::Current();
        // The temporary source lives until this statement ends, which is enough because
        // BuildDevice returns a record that owns its strings.
        device = BuildDevice(*GetPlatformDevice(source));
    }
    return *device;
}

event::Device DeviceManager::BuildDevice(const IDevice& source) {
    event::Device built;
    auto* os = built.mutable_os();
    os->set_name(source.GetOsName());
    os->set_version(source.GetOsVersion());
    auto* hardware = built.mutable_hardware();
    hardware->set_platform(source.GetModel());
    hardware->set_manufacturer(source.GetManufacturer());
    built.set_ua(source.GetUserAgent());
    built.mutable_software()->set_type(std::string(DEVICE_SOFTWARE_TYPE));
    return built;
}

}  // namespace Nox::Data::Device

/*
 * Answers from two fixed texts and the engine's reported model; maker and model both pass through
 * ToLowerAscii, so their case does not depend on how the source text is written.
 */
#include "game/data/device/IOSDevice.h"

#include "game/data/device/TextCase.h"

namespace Nox::Data::Device {

std::string IOSDevice::GetManufacturer() const {
    return detail::ToLowerAscii(std::string(APPLE_DEVICE_MANUFACTURER_NAME));
}

std::string IOSDevice::GetModel() const {
    return detail::ToLowerAscii(facts.DeviceModel);
}

std::string IOSDevice::GetOsName() const {
    return std::string(APPLE_DEVICE_OS_NAME);
}

std::string IOSDevice::GetOsVersion() const {
    return {};
}

std::string IOSDevice::GetUserAgent() const {
    return {};
}

}  // namespace Nox::Data::Device

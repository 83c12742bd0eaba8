/*
 * Reads the referenced facts afresh on each call and returns copies, so a result does not depend
 * on their lifetime; the system name alone comes from a constant.
 */
#include "game/data/device/AndroidDevice.h"

#include "game/data/device/TextCase.h"

namespace Nox::Data::Device {

std::string AndroidDevice::GetManufacturer() const {
    return detail::ToLowerAscii(facts.DeviceManufacturer);
}

std::string AndroidDevice::GetModel() const {
    return facts.DeviceModel;
}

std::string AndroidDevice::GetOsName() const {
    return std::string(OS_NAME);
}

std::string AndroidDevice::GetOsVersion() const {
    return facts.OperatingSystemVersion;
}

std::string AndroidDevice::GetUserAgent() const {
    return facts.UserAgent;
}

}  // namespace Nox::Data::Device

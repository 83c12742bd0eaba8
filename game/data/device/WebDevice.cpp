/*
 * Passes on two operating-system facts as they are, without lower-casing, read from the referenced
 * facts at each call; the other answers are constant.
 */
#include "game/data/device/WebDevice.h"

namespace Nox::Data::Device {

std::string WebDevice::GetManufacturer() const {
    return {};
}

std::string WebDevice::GetModel() const {
    return {};
}

std::string WebDevice::GetOsName() const {
    return facts.OperatingSystemFamily;
}

std::string WebDevice::GetOsVersion() const {
    return facts.OperatingSystemVersion;
}

std::string WebDevice::GetUserAgent() const {
    return {};
}

}  // namespace Nox::Data::Device

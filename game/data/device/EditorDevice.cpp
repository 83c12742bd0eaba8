/*
 * Describes the host for runs inside the editor: system name and version come from the facts,
 * maker and user agent are constants, and the model stays empty.
 */
#include "game/data/device/EditorDevice.h"

#include "game/data/device/TextCase.h"

namespace Nox::Data::Device {

std::string EditorDevice::GetManufacturer() const {
    return detail::ToLowerAscii(std::string(EDITOR_MANUFACTURER_NAME));
}

std::string EditorDevice::GetModel() const {
    return {};
}

std::string EditorDevice::GetOsName() const {
    return facts.OperatingSystemFamily;
}

std::string EditorDevice::GetOsVersion() const {
    return facts.OperatingSystemVersion;
}

std::string EditorDevice::GetUserAgent() const {
    return std::string(EDITOR_USER_AGENT);
}

}  // namespace Nox::Data::Device

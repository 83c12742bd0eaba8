#pragma once

#include <string>

namespace Nox::Data::Device {

// One platform's answers about the device the game runs on; DeviceManager turns them into the
// wire Device record. Every answer is a text, empty when the platform has none.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual std::string GetManufacturer() const = 0;
    virtual std::string GetModel() const = 0;
    virtual std::string GetOsName() const = 0;
    virtual std::string GetOsVersion() const = 0;
    virtual std::string GetUserAgent() const = 0;
};

}  // namespace Nox::Data::Device

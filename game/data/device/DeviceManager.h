#pragma once
// The wire Device record that every analytics event carries, built once from the platform.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/platform/device/PlatformInfo.h"
#include "game/data/device/IDevice.h"
#include "game/data/event.pb.h"

namespace Nox::Data::Device {

// Builds the Device record on first use and hands the same record out for the rest of its life,
// so the platform is asked once per run (the data client keeps one manager for the run). Later
// changes of the platform's answers, such as another PlatformInfo installed while the game runs,
// show from the next manager.
class DeviceManager {
public:
    static constexpr std::string_view DEVICE_SOFTWARE_TYPE = "nox-application";

    // A manager that asks PlatformInfo::Current() when it builds the record.
    DeviceManager() = default;
    // A manager that asks `platform`, which must outlive it.
    explicit DeviceManager(const engine::platform::PlatformInfo& platform) : platform(&platform) {}

    // A new source for the player the program runs as: EditorDevice inside the authoring
    // editor, otherwise AndroidDevice, IOSDevice or WebDevice by platform. An unsupported
    // platform gets WebDevice, the desktop's facts (its events fail on the platform name before
    // the device is asked for, in the data client). The source reads `platform`'s facts, so it
    // must not outlive `platform`.
    static std::unique_ptr<IDevice> GetPlatformDevice(
        const engine::platform::PlatformInfo& platform);

    // The record: os (name, version), hardware (manufacturer, and the model in the field named
    // `platform`; type and subType unset), ua, and software with type DEVICE_SOFTWARE_TYPE alone.
    // Built from GetPlatformDevice on the first call; the same record afterwards.
    const event::Device& GetDevice();

    // The record filled from `source`, as GetDevice builds it.
    static event::Device BuildDevice(const IDevice& source);

private:
    // Null: the process-wide platform info.
    const engine::platform::PlatformInfo* platform = nullptr;
    std::optional<event::Device> device;
};

}  // namespace Nox::Data::Device

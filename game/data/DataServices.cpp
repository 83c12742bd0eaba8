#include "game/data/DataServices.h"

#include <utility>

#include "engine/platform/device/PlatformInfo.h"
#include "engine/platform/http/LoopbackAddress.h"

namespace Nox::Data {

namespace {

const engine::platform::SystemClock deviceClock;
const engine::platform::IClock* clock = &deviceClock;
std::optional<engine::platform::DataFolder> dataFolder;

}  // namespace

const engine::platform::IClock& DataServices::Clock() {
    return *clock;
}

void DataServices::SetClock(const engine::platform::IClock* newClock) {
    clock = newClock != nullptr ? newClock : &deviceClock;
}

engine::platform::DataFolder DataServices::DataFolder() {
    if (dataFolder) {
        return *dataFolder;
    }
    return engine::platform::DataFolder::Resolve({});
}

void DataServices::SetDataFolder(std::optional<engine::platform::DataFolder> folder) {
    dataFolder = std::move(folder);
}

bool DataServices::IsReachable(std::string_view url) {
    using engine::platform::NetworkDestination;
    const auto destination = engine::platform::IsLoopbackUrl(url) ? NetworkDestination::ThisMachine
                                                                  : NetworkDestination::Anywhere;
    return engine::platform::PlatformInfo::Current().IsReachable(destination);
}

bool DataServices::IsInsideEditor() {
    return engine::platform::PlatformInfo::Current().IsInsideEditor();
}

std::string DataServices::AppVersion() {
    return engine::platform::PlatformInfo::Current().Facts().AppVersion;
}

}  // namespace Nox::Data

/*
 * Stamps, loads and reflects the analytics client's build record. Load reads the asset through the
 * catalogue, then lets an installed DataEndpointOverride replace the asset's endpoint, so callers
 * get the deployment's collector without asking for it. Reflect ties the stored field names to the
 * members.
 */
#include "game/data/SdkBuildConfig.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/content/AssetCatalogue.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataServices.h"

namespace Nox::Data {

void SdkBuildConfig::IncrementSdkVersion() {
    IncrementSdkVersion(AnalyticsClock::Current().LocalNow());
}

void SdkBuildConfig::IncrementSdkVersion(const engine::platform::LocalTime& now) {
    using namespace std::chrono;
    const auto wall = now.Wall();
    // Rounding down to midnight, not towards zero, keeps wall - day within one day even for times
    // before the epoch.
    const auto day = floor<days>(wall);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<seconds>(wall - day)};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %d:%d:%d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    sdkVersion = text;
}

std::optional<SdkBuildConfig> SdkBuildConfig::Load(const engine::AssetCatalogue& catalogue,
                                                   std::string_view assetName) {
    // Looked up ahead of LoadData so that an absent asset ends here quietly.
    if (catalogue.FindFile(engine::AssetKind::Data, assetName) == nullptr) {
        return std::nullopt;
    }
    auto loaded = catalogue.LoadData<SdkBuildConfig>(assetName);
    if (loaded && DataEndpointOverride::HasCurrent()) {
        loaded->dataEndpoint = DataEndpointOverride::Current();
    }
    return loaded;
}

const std::string& DataEndpointOverride::StandIn() {
    // A function-local static outlives every caller that holds the returned reference.
    static const std::string postingOff;
    return postingOff;
}

void SdkBuildConfig::Reflect(engine::TypeBuilder<SdkBuildConfig>& type) {
    type.Name("Nox.Data.SdkBuildConfig")
        .Field("sdkName", &SdkBuildConfig::sdkName)
        .Field("sdkVersion", &SdkBuildConfig::sdkVersion)
        .Field("modelVersion", &SdkBuildConfig::modelVersion)
        .Field("dataEndpoint", &SdkBuildConfig::dataEndpoint)
        .Tooltip("the collector's https address ending in /events; empty: nothing is posted");
}

}  // namespace Nox::Data

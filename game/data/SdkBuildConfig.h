#pragma once
// SdkBuildConfig: the analytics client's own build record (its name and version, the wire model
// version and the collector endpoint), a content data asset loaded by the name "SdkBuildConfig".

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ServiceSlot.h"
#include "engine/platform/Clock.h"

namespace engine {
class AssetCatalogue;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nox::Data {

struct SdkBuildConfig {
    static constexpr std::string_view DEFAULT_SDK_NAME = "data-kiln-sdk";
    static constexpr std::string_view DEFAULT_SDK_VERSION = "0.0.4";
    static constexpr std::string_view DEFAULT_MODEL_VERSION = "0.2.2-r7";

    // Product.sdkName on every event.
    std::string sdkName{DEFAULT_SDK_NAME};
    // Product.sdkVersion on every event.
    std::string sdkVersion{DEFAULT_SDK_VERSION};
    // Sent as the "X-Model-Version" header of every post.
    std::string modelVersion{DEFAULT_MODEL_VERSION};
    // The collector's address, an https URL whose path is "/events". Empty: there is no
    // collector, nothing is posted and events wait in the buffer (bounded by its hard limit).
    std::string dataEndpoint;

    const std::string& GetSdkName() const { return sdkName; }
    const std::string& GetSdkVersion() const { return sdkVersion; }
    const std::string& GetModelVersion() const { return modelVersion; }
    const std::string& GetDataEndpoint() const { return dataEndpoint; }

    // For the build step that prepares the asset, not for the running game: sets sdkVersion to
    // the local date and time in the pattern "yyyy-MM-dd H:m:s" (hours 0 to 23; hour, minute
    // and second without leading zeros), e.g. "2026-12-01 9:5:7". The first form reads the
    // analytics clock (DataServices).
    void IncrementSdkVersion();
    void IncrementSdkVersion(const engine::platform::LocalTime& now);
    void SetSdkVersion(std::string version) { sdkVersion = std::move(version); }

    // The data asset `assetName` with the endpoint override (DataEndpointOverride) applied;
    // nullopt when the asset is not in `catalogue` (silent) or does not read (the catalogue
    // reports why).
    static std::optional<SdkBuildConfig> Load(const engine::AssetCatalogue& catalogue,
                                              std::string_view assetName);

    static void Reflect(engine::TypeBuilder<SdkBuildConfig>& type);
};

// The deployment's collector endpoint, given to the app on its command line or in its
// environment. While one is installed (engine::ServiceInstall<DataEndpointOverride>) it takes the
// place of the asset's dataEndpoint in every SdkBuildConfig::Load; an empty text turns posting
// off. Install it before the data client starts. Nothing installed is the ordinary case (the
// asset's own value), so readers ask HasCurrent() first; the stand-in is an empty text.
struct DataEndpointOverride : engine::ServiceSlot<const std::string, DataEndpointOverride> {
    static constexpr std::string_view SERVICE_NAME = "collector endpoint override";
    static const std::string& StandIn();
};

}  // namespace Nox::Data

/*
 * Holds the checks and the field names for the analytics settings. Reflect ties each text name to
 * its member so that a data asset can fill it, and ValidateConfig then decides whether the client
 * may start. The product version is not a setting but is read from the platform on request.
 */
#include "game/data/DataClientConfig.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataServices.h"

namespace Nox::Data {

std::string DataClientConfig::GetProductVersion() {
    return DataServices::AppVersion();
}

bool DataClientConfig::ValidateConfig() const {
    // Both names are checked before returning, so a single run reports everything that is missing:
    // with both empty, two errors are logged and the result is false.
    bool valid = true;
    if (productName.empty()) {
        engine::Log::Error("[DataClientConfig] Validation failed, Product Name must be set");
        valid = false;
    }
    if (productFamily.empty()) {
        engine::Log::Error("[DataClientConfig] Validation failed, Product Family must be set");
        valid = false;
    }
    return valid;
}

void DataClientConfig::Reflect(engine::TypeBuilder<DataClientConfig>& type) {
    type.Name("Nox.Data.DataClientConfig")
        .Field("productName", &DataClientConfig::productName)
        .Field("productFamily", &DataClientConfig::productFamily)
        .Field("useBufferType", &DataClientConfig::useBufferType)
        .Field("bufferEvents", &DataClientConfig::bufferEvents)
        .Tooltip("events buffered before a post is due")
        .Field("bufferSeconds", &DataClientConfig::bufferSeconds)
        .Tooltip("seconds of game time before a post is due")
        .Field("bufferHardLimit", &DataClientConfig::bufferHardLimit)
        .Tooltip("events held at most; the oldest are dropped beyond")
        .Field("bufferHardLimitRemoveEvents", &DataClientConfig::bufferHardLimitRemoveEvents)
        .Range(0, 1000000)
        .Field("trackingEnabledInEditor", &DataClientConfig::trackingEnabledInEditor);
}

}  // namespace Nox::Data

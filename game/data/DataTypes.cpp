/*
 * Pairs each buffer type value with its text name, then registers the component and configuration
 * types in one call.
 */
#include "game/data/DataTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataClient.h"
#include "game/data/DataClientConfig.h"
#include "game/data/SdkBuildConfig.h"
#include "game/data/StatisticsManager.h"
#include "game/data/TrackState.h"

namespace Nox::Data {

void RegisterDataTypes(engine::TypeRegistry& types) {
    using BufferType = DataClientConfig::BufferType;
    // The texts are spelled like the enumerators. A new BufferType value needs a pair here and a
    // case in HttpSender::CreateBuffer, whose switch otherwise falls through to its error.
    types.RegisterEnum<BufferType>("Nox.Data.DataClientConfig.bufferType",
                                   {{"none", BufferType::none},
                                    {"fileBinary", BufferType::fileBinary},
                                    {"fileText", BufferType::fileText},
                                    {"prefs", BufferType::prefs},
                                    {"memory", BufferType::memory}});
    types.Register<DataClientConfig, SdkBuildConfig, DataClient, Pim::StatisticsManager,
                   Pim::Utils::TrackState>();
}

}  // namespace Nox::Data

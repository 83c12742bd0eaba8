#pragma once
// DataClientConfig: the game's choices for its analytics client (product name and family, which
// buffer with which limits, posting from inside the editor), a content data asset that the
// data client's scene data names.

#include <cstdint>
#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Nox::Data {

struct DataClientConfig {
    // Which event buffer the sender keeps (content names them as written here).
    enum class BufferType : std::int32_t {
        none = 0,
        fileBinary = 1,  // "NoxDataBuffer.bin" in the data folder
        fileText = 2,    // "NoxDataBuffer.txt" in the data folder
        prefs = 3,       // the preference key "NoxDataBuffer"
        memory = 4,      // memory only, lost at the end of the run
    };

    // Product.name on every event; required.
    std::string productName;
    // Product.family on every event; required.
    std::string productFamily;
    BufferType useBufferType = BufferType::none;
    // A post is due once this many events are buffered.
    std::int32_t bufferEvents = 10;
    // A post is due once this many seconds of game time have passed since the buffer's flush
    // timer last restarted.
    std::int32_t bufferSeconds = 30;
    // A buffer holding this many events drops its oldest before it takes another.
    std::int32_t bufferHardLimit = 1000;
    // How many of the oldest events the hard limit drops; never negative.
    std::int32_t bufferHardLimitRemoveEvents = 100;
    // Inside the authoring editor posts are dry runs unless this is set.
    bool trackingEnabledInEditor = false;

    // The app's version text (Product.version).
    static std::string GetProductVersion();

    // True when productName and productFamily are both set. Each one missing is reported as an
    // error: "[DataClientConfig] Validation failed, Product Name must be set" and
    // "[DataClientConfig] Validation failed, Product Family must be set".
    bool ValidateConfig() const;

    static void Reflect(engine::TypeBuilder<DataClientConfig>& type);
};

}  // namespace Nox::Data

#pragma once

#include <cstdint>
#include <string>

#include "game/data/buffer/BufferFile.h"

namespace engine::platform {
class DataFolder;
}

namespace Nox::Data::Buffer {

// The store that keeps its events in the file "NoxDataBuffer.bin" in the app's persistent data
// folder: records with no header or trailer, each the varint length of one encoded Event followed
// by its bytes (StoredFormats.h).
//
// Start-up reads the records (within BufferFile's limits). A complete record that does not parse
// is reported as an error and not held (the file keeps it until the next rewrite); a record cut
// short at the end of the file, as a kill in the middle of an append leaves it, is reported and
// cut off the file before anything is appended, so the records appended later stay readable.
// Removals write the whole new content beside the file and rename it over the old one, so a kill
// keeps either the old or the new content.
class BufferFileBinary final : public BufferFile {
public:
    static constexpr const char* FILE_NAME = "NoxDataBuffer.bin";

    // Loads the file in `dataFolder`, creating the folder and an empty file when they are missing.
    BufferFileBinary(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
                     std::int32_t hardLimitRemove, const engine::platform::DataFolder& dataFolder,
                     BufferContext context = {});

private:
    StartUpRead ReadAtStartUp(const StartUpContent& start) override;
    void Encode(const event::Event& event, std::string& out) const override;
};

}  // namespace Nox::Data::Buffer

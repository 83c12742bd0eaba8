#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/buffer/BufferBase.h"

namespace engine::platform {
class PreferenceStore;
}

namespace Nox::Data::Buffer {

// The store that keeps its events under the preference key "NoxDataBuffer": one text value, the
// JSON forms of the events joined by "#!#", nothing before the first or after the last; the empty
// text when there is no event (StoredFormats.h).
//
// The stored text always holds exactly the held events, piece for piece: a piece that does not
// parse at start-up is reported as an error with its text and dropped from the stored value at
// once, so removing the oldest n events always removes their n pieces. Each held event's piece is
// tracked by its length. An event's JSON form never holds '#' (ToJson writes \u0023), so an
// event whose text holds "#!#" stays one piece and reads back whole after a restart.
//
// Writes go to the preference store's memory and never fail; the store saves them to its file
// at the end of the frame.
class BufferPrefs final : public BufferBase {
public:
    static constexpr const char* PREFS_KEY = "NoxDataBuffer";

    // Loads the text under PREFS_KEY in `preferences` (empty when the key is missing), which must
    // outlive the buffer.
    BufferPrefs(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
                std::int32_t hardLimitRemove, engine::platform::PreferenceStore& preferences,
                BufferContext context = {});

    // The exact text stored under PREFS_KEY.
    const std::string& StoredText() const { return currentBufferStringBuilder; }

private:
    void Init();
    bool WriteAppended(const event::Event& event) override;
    bool WriteWithoutOldest(std::int32_t count) override;
    bool WriteEmpty() override;
    void RemoveEntriesFromStringBuilder(std::int32_t count);
    void Store();

    engine::platform::PreferenceStore& preferences;
    std::string currentBufferStringBuilder;
    // Length of each held event's piece in the text, oldest first (separators not counted).
    std::vector<std::size_t> pieceLengths;
};

}  // namespace Nox::Data::Buffer

/*
 * Keeps the held events as one joined text, with pieceLengths recording how long each event's
 * piece is, and hands the whole text to the preference store after a change. Init rebuilds both
 * from the stored value; later the write steps change text and lengths together and end in Store.
 * The two must match each other and the held events, because a removal finds its cut point from
 * the lengths alone, without searching the text.
 */
#include "game/data/buffer/BufferPrefs.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

#include "engine/platform/PreferenceStore.h"
#include "game/data/buffer/StoredFormats.h"

namespace Nox::Data::Buffer {

namespace {

// Room reserved in advance for the text: a guess at the working size, not a limit.
constexpr std::int64_t RESERVED_CHARACTERS_PER_EVENT = 4000;
// Caps the reservation at 16,777,216 characters, which a count limit of 4195 or more reaches.
constexpr std::int64_t MAX_RESERVED_CHARACTERS = 1 << 24;

}  // namespace

BufferPrefs::BufferPrefs(std::int32_t limitCount, std::int32_t limitSeconds, std::int32_t hardLimit,
                         std::int32_t hardLimitRemove,
                         engine::platform::PreferenceStore& preferences, BufferContext context)
    : BufferBase(limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(context)),
      preferences(preferences) {
    // The product is computed in 64 bits, so a large limit cannot overflow it. A limit of 100
    // reserves 400,000 characters; a negative one gives 0 rather than a huge size after the cast.
    const auto reserved = std::clamp<std::int64_t>(RESERVED_CHARACTERS_PER_EVENT * limitCount, 0,
                                                   MAX_RESERVED_CHARACTERS);
    currentBufferStringBuilder.reserve(static_cast<std::size_t>(reserved));
    Init();
}

// 1. Split the stored text into pieces and parse each; report those that do not parse.
// 2. When any failed, store the text of the parsed pieces alone, so text and events stay in step.
// 3. Hold what parsed; anything at all forces the first flush.
void BufferPrefs::Init() {
    const auto stored = preferences.GetString(PREFS_KEY);
    auto pieces = ReadPrefsText(stored);
    for (const auto& failed : pieces.Errors) {
        Error("Unable to parse line from buffer, exception: " + failed.Message +
              ", line: " + failed.Piece);
    }
    for (const auto& text : pieces.Texts) {
        // Entries() is still empty during this loop, so pieceLengths tells whether a piece already
        // stands before this one.
        if (!pieceLengths.empty()) {
            currentBufferStringBuilder += PREFS_SEPARATOR;
        }
        currentBufferStringBuilder += text;
        pieceLengths.push_back(text.size());
    }
    if (!pieces.Errors.empty()) {
        Store();
    }
    const auto loaded = pieces.Events.size();
    LoadEntries(std::move(pieces.Events));
    if (DebugEnabled()) {
        Debug(std::string("Prefs buffer initialised with key: ") + PREFS_KEY +
              ", previous saved entries: " + std::to_string(loaded));
    }
    RestartFlushTimer();
}

bool BufferPrefs::WriteAppended(const event::Event& event) {
    const auto json = ToJson(event);
    // This step runs before the event joins Entries(), so an empty list means the piece is the
    // first and takes no separator.
    if (!Entries().empty()) {
        currentBufferStringBuilder += PREFS_SEPARATOR;
    }
    currentBufferStringBuilder += json;
    pieceLengths.push_back(json.size());
    Store();
    return true;
}

bool BufferPrefs::WriteWithoutOldest(std::int32_t count) {
    RemoveEntriesFromStringBuilder(count);
    Store();
    return true;
}

bool BufferPrefs::WriteEmpty() {
    currentBufferStringBuilder.clear();
    pieceLengths.clear();
    Store();
    return true;
}

void BufferPrefs::RemoveEntriesFromStringBuilder(std::int32_t count) {
    if (count <= 0) {
        Debug("Prefs buffer, removing entries from the StringBuilder but number was zero!");
        return;
    }
    if (currentBufferStringBuilder.empty()) {
        Debug("Prefs buffer, removing entries from the StringBuilder was empty!");
        return;
    }
    const auto pieces = pieceLengths.size();
    const auto removed = static_cast<std::size_t>(count);
    if (pieces == 1) {
        Debug(
            "Prefs buffer, removing entries from the StringBuilder: we only had one entry, just "
            "going to clear it");
        currentBufferStringBuilder.clear();
        pieceLengths.clear();
        return;
    }
    // Keeps the iterator below inside the vector, and leaves at least one piece behind the cut, so
    // each removed piece has a separator after it.
    if (removed >= pieces) {
        Debug(
            "Prefs buffer, removing entries from the StringBuilder: number of entries to remove "
            "was less than the number we want to remove, just going to clear it all");
        currentBufferStringBuilder.clear();
        pieceLengths.clear();
        return;
    }
    const auto first = pieceLengths.begin();
    const auto last = std::next(first, static_cast<std::ptrdiff_t>(removed));
    // Each removed piece goes together with the separator behind it, so the text again starts with
    // a piece. For lengths 5, 7 and 4 and a count of 2, the cut is 12 + 2 * 3 = 18 of 22
    // characters, which leaves the last 4.
    const auto cut =
        std::accumulate(first, last, std::size_t{0}) + removed * PREFS_SEPARATOR.size();
    currentBufferStringBuilder.erase(0, cut);
    pieceLengths.erase(first, last);
    if (DebugEnabled()) {
        Debug("Prefs buffer, removing entries from the StringBuilder: removed " +
              std::to_string(removed) + " and kept " + std::to_string(pieces - removed));
    }
}

void BufferPrefs::Store() {
    preferences.SetString(PREFS_KEY, currentBufferStringBuilder);
}

}  // namespace Nox::Data::Buffer

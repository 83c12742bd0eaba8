/*
 * Builds the four event stores on surroundings that a test controls, so that the same test can run
 * against each of them by its StoreKind. The harness sets up an engine, a data folder and a
 * preference store once, and Make hands these to a new store together with a context whose clock
 * and debug log lead back into the harness. Stores made one after another on one harness therefore
 * meet the same storage, which is how tests imitate a restart. MakeEvent and Names are the two
 * ends of a check: one turns a name into a full event, the other turns held events back into
 * names.
 */
#include "tests/game/data/BufferTestSupport.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "game/data/buffer/BufferFileBinary.h"
#include "game/data/buffer/BufferFileText.h"
#include "game/data/buffer/BufferMemory.h"
#include "game/data/buffer/BufferPrefs.h"

namespace Nox::Data::Buffer::testing {

std::string KindName(StoreKind kind) {
    switch (kind) {
        case StoreKind::FileBinary:
            return "FileBinary";
        case StoreKind::FileText:
            return "FileText";
        case StoreKind::Prefs:
            return "Prefs";
        case StoreKind::Memory:
            return "Memory";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind is not handled.
    return "?";
}

void PrintTo(StoreKind kind, std::ostream* out) {
    *out << KindName(kind);
}

bool Persists(StoreKind kind) {
    return kind != StoreKind::Memory;
}

// Depends on nothing but the name, so two calls with the same name give equal events. Tests use
// this to work out the expected JSON of an event that is already in a store.
event::Event MakeEvent(const std::string& name) {
    event::Event made;
    made.set_name(name);
    made.set_type("view");
    made.mutable_content()->set_id("level-" + name);
    auto* value = made.add_eventvalues();
    value->set_key("score");
    value->set_numericvalue(1.5);
    made.mutable_time()->set_seconds(1'700'000'000);
    made.mutable_time()->set_nanos(500'000'000);
    made.mutable_client()->set_id("client");
    made.mutable_client()->set_minutessincelastsession(42);
    return made;
}

std::string Names(const event::EventSeq& sequence) {
    std::string names;
    for (const auto& held : sequence.events()) {
        // Tests the text so far and not the position, so an event without a name at the front
        // leaves no comma behind.
        if (!names.empty()) {
            names += ",";
        }
        names += held.name();
    }
    return names;
}

BufferHarness::BufferHarness() {
    auto recording = std::make_unique<engine::RecordingLogSink>();
    // The plain pointer must be taken before the sink is moved into the settings, since
    // `recording` is empty afterwards.
    sink = recording.get();
    engine::EngineSettings settings;
    // A fixed wall clock keeps real time out of the tests.
    settings.WallClockSeconds = [] { return 0.0; };
    settings.LogSink = std::move(recording);
    engine = std::make_unique<engine::Engine>(std::move(settings));

    dataFolder = std::make_unique<engine::platform::DataFolder>(folder.Path());
    preferences = engine::platform::PreferenceStore::InMemory();
}

// Both functions hold a pointer to this harness, so a store made with the context must not be used
// after the harness is gone.
BufferContext BufferHarness::Context() {
    BufferContext context;
    // Reads Now at each call, so a test moves the clock of a running store by changing that field.
    context.GameTime = [this] { return Now; };
    context.Debug = [this](std::string_view line) { DebugLines.emplace_back(line); };
    return context;
}

std::unique_ptr<BufferBase> BufferHarness::Make(StoreKind kind, const Limits& limits) {
    switch (kind) {
        case StoreKind::FileBinary:
            return std::make_unique<BufferFileBinary>(limits.LimitCount, limits.LimitSeconds,
                                                      limits.HardLimit, limits.HardLimitRemove,
                                                      *dataFolder, Context());
        case StoreKind::FileText:
            return std::make_unique<BufferFileText>(limits.LimitCount, limits.LimitSeconds,
                                                    limits.HardLimit, limits.HardLimitRemove,
                                                    *dataFolder, Context());
        case StoreKind::Prefs:
            return std::make_unique<BufferPrefs>(limits.LimitCount, limits.LimitSeconds,
                                                 limits.HardLimit, limits.HardLimitRemove,
                                                 *preferences, Context());
        case StoreKind::Memory:
            return std::make_unique<BufferMemory>(limits.LimitCount, limits.LimitSeconds,
                                                  limits.HardLimit, limits.HardLimitRemove,
                                                  Context());
    }
    return nullptr;
}

std::filesystem::path BufferHarness::FileOf(StoreKind kind) const {
    switch (kind) {
        case StoreKind::FileBinary:
            return folder / BufferFileBinary::FILE_NAME;
        case StoreKind::FileText:
            return folder / BufferFileText::FILE_NAME;
        case StoreKind::Prefs:
        case StoreKind::Memory:
            break;
    }
    // The preference and memory stores have no file; callers test for the empty path.
    return {};
}

std::string BufferHarness::ReadFile(const std::filesystem::path& path) const {
    // Binary mode keeps the bytes as they are on every platform. A file that cannot be opened
    // reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BufferHarness::WriteFile(const std::filesystem::path& path, const std::string& content) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::vector<std::string> BufferHarness::Errors() const {
    return sink->Messages(engine::LogLevel::Error);
}

// Clears both records, the engine's log and the debug lines, but leaves the clock and the stored
// events alone.
void BufferHarness::ClearLogs() {
    sink->Clear();
    DebugLines.clear();
}

}  // namespace Nox::Data::Buffer::testing

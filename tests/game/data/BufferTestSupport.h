#pragma once

// Shared by the buffer tests: a headless engine with a recording log sink, a hand-moved game
// clock, a recording debug log, a fresh data folder and an in-memory preference store, and the
// four stores made on them by kind.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/buffer/BufferBase.h"
#include "game/data/event.pb.h"

namespace Nox::Data::Buffer::testing {

enum class StoreKind { FileBinary, FileText, Prefs, Memory };

std::string KindName(StoreKind kind);
// How gtest and CTest name a store in parameterised cases.
void PrintTo(StoreKind kind, std::ostream* out);
// Whether the store keeps its events across a restart.
bool Persists(StoreKind kind);

struct Limits {
    std::int32_t LimitCount = 10;
    std::int32_t LimitSeconds = 60;
    std::int32_t HardLimit = 1000;
    std::int32_t HardLimitRemove = 100;
};

// An event named `name` with a few fields of every kind set, so its stored forms are not trivial.
event::Event MakeEvent(const std::string& name);

// The names of the events, joined by ",".
std::string Names(const event::EventSeq& sequence);

// Owns the surroundings of one test; destroyed (folder removed) with the test.
class BufferHarness {
public:
    BufferHarness();
    BufferHarness(const BufferHarness&) = delete;
    BufferHarness& operator=(const BufferHarness&) = delete;

    // A store of `kind` on this harness's folder or preference store.
    std::unique_ptr<BufferBase> Make(StoreKind kind, const Limits& limits = {});
    BufferContext Context();

    const std::filesystem::path& Folder() const { return folder.Path(); }
    std::filesystem::path FileOf(StoreKind kind) const;
    engine::platform::PreferenceStore& Preferences() { return *preferences; }

    std::string ReadFile(const std::filesystem::path& path) const;
    void WriteFile(const std::filesystem::path& path, const std::string& content) const;

    std::vector<std::string> Errors() const;
    void ClearLogs();

    double Now = 0.0;  // game time the stores read, seconds
    std::vector<std::string> DebugLines;

private:
    engine::RecordingLogSink* sink = nullptr;
    std::unique_ptr<engine::Engine> engine;
    engine::testing::TempFolder folder{"pim_test_game_data"};
    std::unique_ptr<engine::platform::DataFolder> dataFolder;
    std::unique_ptr<engine::platform::PreferenceStore> preferences;
};

}  // namespace Nox::Data::Buffer::testing

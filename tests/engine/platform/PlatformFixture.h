#pragma once
// The headless engine fixture (recorded log, manual wall clock) with a fresh folder for files.

#include <filesystem>

#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine::platform::testing {

class PlatformFixture : public engine::testing::EngineFixture {
protected:
    RecordingLogSink& Log() { return LogSink(); }
    std::filesystem::path StoreFile() const { return folder / "prefs.sqlite"; }

    TempFolder folder;
};

}  // namespace engine::platform::testing

#pragma once
// The headless engine fixture (recorded log, manual wall clock) with a fresh folder for files.

#include <filesystem>

#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"

namespace engine::platform::testing {

class PlatformFixture : public engine::testing::EngineFixture {
protected:
    RecordingLogSink& Log() { return LogSink(); }
    std::filesystem::path StoreFile() const { return folder / "prefs.sqlite"; }

    engine::testing::TempFolder folder{"pim-platform"};
};

}  // namespace engine::platform::testing

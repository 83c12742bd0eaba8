#pragma once
// Settings for an engine a benchmark runs by hand: a wall clock that stands still and a log
// that goes nowhere, so neither the clock nor the console costs time in what is measured.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bench {

class NullLogSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry& /*entry*/) override {}
};

inline engine::EngineSettings QuietEngineSettings() {
    engine::EngineSettings settings;
    settings.WallClockSeconds = [] { return 0.0; };
    settings.LogSink = std::make_unique<NullLogSink>();
    return settings;
}

}  // namespace bench

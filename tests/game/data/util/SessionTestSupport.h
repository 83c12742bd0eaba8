#pragma once

// Shared by the session and store tests: a headless engine with a recording log, and a
// preference store in a fresh folder that a test can close and open again, as a restart would.

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/util/PersistentStore.h"
#include "game/data/util/SessionEvent.h"
#include "game/data/util/SessionManager.h"

namespace Nox::Data {
// How gtest shows a session in a failed comparison.
void PrintTo(const Session& session, std::ostream* out);
}  // namespace Nox::Data

namespace Nox::Data::testing {

using namespace std::chrono_literals;

// 2024-12-01 00:00:00 UTC.
inline const Util::UtcTime DECEMBER_FIRST{
    std::chrono::sys_days{std::chrono::year{2024} / std::chrono::December / 1}};

SessionEvent EventAt(Util::UtcTime time);
SessionEvent ViewAt(Util::UtcTime time, std::string id, std::string type);

// "count 2, minutes 45, view b/scene after a/scene": what a test compares a session by.
std::string Describe(const Session& session);

class SessionFixture : public engine::testing::EngineFixture {
protected:
    SessionFixture() { Restart(); }

    // Closes the preference store (it saves on closing) and opens its file again, with a new
    // session manager over it: the state a restarted game starts from.
    void Restart();

    // What the data client does with each event.
    const Session& Track(const SessionEvent& event);

    engine::platform::PreferenceStore& Preferences() { return *preferences; }
    PersistentStore Store() { return PersistentStore(*preferences); }
    SessionManager& Manager() { return *manager; }
    std::filesystem::path PreferencesFile() const { return folder / "prefs.sqlite"; }

private:
    engine::testing::TempFolder folder{"pim-platform"};
    std::unique_ptr<engine::platform::PreferenceStore> preferences;
    std::unique_ptr<SessionManager> manager;
};

}  // namespace Nox::Data::testing

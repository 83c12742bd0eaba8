/*
 * Builds events for the session tests, turns sessions into comparable text and carries out the
 * fixture's restart and tracking steps.
 */
#include "tests/game/data/util/SessionTestSupport.h"

#include <utility>

namespace Nox::Data {

void PrintTo(const Session& session, std::ostream* out) {
    *out << testing::Describe(session) << ", last activity "
         << PersistentStore::EncodeLastActivityTime(session.LastActivityTime);
}

}  // namespace Nox::Data

namespace Nox::Data::testing {

SessionEvent EventAt(Util::UtcTime time) {
    return SessionEvent{time, std::nullopt};
}

SessionEvent ViewAt(Util::UtcTime time, std::string id, std::string type) {
    return SessionEvent{time, SessionView{std::move(id), std::move(type)}};
}

std::string Describe(const Session& session) {
    return "count " + std::to_string(session.Count) + ", minutes " +
           std::to_string(session.MinutesSinceLast) + ", view " + session.ViewId + "/" +
           session.ViewType + " after " + session.PreviousViewId + "/" + session.PreviousViewType;
}

void SessionFixture::Restart() {
    // The manager goes first because its PersistentStore was built over this preference store. The
    // old store is closed before the file is opened again, so the new one reads what the old one
    // saved.
    manager.reset();
    preferences.reset();
    preferences = engine::platform::PreferenceStore::OpenFile(PreferencesFile());
    manager = std::make_unique<SessionManager>(PersistentStore(*preferences));
}

const Session& SessionFixture::Track(const SessionEvent& event) {
    // Current must run before the update: it compares the event with the previous activity, and
    // updating first would make that gap zero.
    const auto& session = manager->Current(event);
    manager->UpdateLastActivityTime(event);
    return session;
}

}  // namespace Nox::Data::testing

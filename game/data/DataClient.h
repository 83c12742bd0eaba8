#pragma once
// DataClient: the entry point of the analytics client. The game's first scene carries one; it
// lives for the whole run. Game code hands it tracking events (usually through the statistics
// facade); it stamps each with the installation's client id and the session, fills a wire Event
// from the product configuration, the device and the event, and hands it to the HTTP sender,
// which buffers and posts it.
//
// Start-up, when the component wakes:
//   1. A second client destroys its own object and does nothing else; the first becomes
//      Instance() and survives scene changes.
//   2. The client id and the session live in the preference store (PersistentStore).
//   3. The SdkBuildConfig data asset is loaded by the name "SdkBuildConfig" from the content
//      (with the app's endpoint override, DataEndpointOverride).
//   4. With a valid DataClientConfig and that asset, the event tracker, the sender and its
//      buffer are made (the buffer may post events left from an earlier run at once) and the
//      client is initialised. Otherwise it reports, once, and stays disabled for the run:
//        "[DataClient] DataClientConfig not set, or it failed validation (tracking will be
//         disabled)"  (after the validation errors), or
//        "[DataClient] Unable to find Sdk build config file (tracking will be disabled) :
//         SdkBuildConfig".
//
// Tracking calls (TrackView, TrackCustom, TrackVideo, TrackHeartbeat) work from anywhere: before
// any client exists they report "DataClient.Instance not created yet!"; on a disabled client they
// do nothing, silently. A failure while tracking one event (an unsupported platform, a duplicate
// custom key, a buffer that cannot be written) reports "Failed to track event: " + the event's
// class name, then the failure, drops that event, and leaves the client usable.
//
// The app going to the background and the app quitting post the whole buffer (while the internet
// is reachable). At quit the app then gives that post a short grace period with
// FinishPendingPosts, since no frame runs to finish it.
//
// Errors go to the engine's error log; the client's debug messages are written only while
// DebugOutput is on (development builds), to DebugOutputToUI when set, else to the engine's log.
// Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/data/ClientManager.h"
#include "game/data/CustomEvent.h"
#include "game/data/DataClientConfig.h"
#include "game/data/EventTracker.h"
#include "game/data/HeartbeatEvent.h"
#include "game/data/SdkBuildConfig.h"
#include "game/data/VideoEvent.h"
#include "game/data/ViewEvent.h"
#include "game/data/util/SessionManager.h"
#include "game/framework/CustomComponent.h"

namespace Nox::Data {

class DataClient final : public Pim::Utils::CustomComponent {
public:
    static constexpr std::string_view SDK_BUILD_CONFIG_ASSET_NAME = "SdkBuildConfig";
    // Longest the debug text on screen grows, bytes; the oldest messages fall off its end.
    static constexpr std::size_t DEBUG_UI_TEXT_LIMIT = 64 * 1024;

    // Scene data. The name of the DataClientConfig data asset; empty: no configuration (the
    // client stays disabled), unless code gave one with SetConfig before the component woke.
    std::string Config;
    // Scene data. Switches the client's debug messages on.
    bool DebugOutput = false;
    // Scene data, optional. A component that is a Pim::Utils::ITextLabel: debug messages go
    // there, newest on top, instead of to the log.
    engine::Ref<engine::Component> DebugOutputToUI;

    // The one live client, or null.
    static DataClient* Instance();
    // True once the live client's start-up succeeded.
    static bool ClientInitialized();

    static void TrackView(const ViewEvent& viewEvent);
    static void TrackCustom(const CustomEvent& customEvent);
    static void TrackVideo(const VideoEvent& videoEvent);
    // Tracks the heartbeat (a new one when none is given) and then posts the whole buffer, but
    // only when the user has been idle for more than 20 minutes: a session is loaded and more
    // than SessionManager::CLOSE_TO_SESSION_TIMEOUT_THRESHOLD_MILLIS lie between the
    // heartbeat's time and the last tracked event. Otherwise nothing happens.
    static void TrackHeartbeat(std::optional<HeartbeatEvent> heartbeat = std::nullopt);

    // For the app at quit, after Engine::NotifyQuit (which starts the quit flush): runs the HTTP
    // client until the live client's posts in flight have finished and been handled (their
    // events removed on success), or `maxSeconds` of real time have passed. True when nothing
    // is left in flight, also when there is no client. Events of a post that did not finish
    // stay in a persistent buffer and go out at the next start.
    static bool FinishPendingPosts(double maxSeconds);

    // Prints `message` while DebugOutput is on: to DebugOutputToUI as the message, "\n\n", then
    // the text already there; otherwise to the engine's debug log.
    void DebugLog(std::string_view message);
    bool DebugOutputEnabled() const { return DebugOutput; }
    void ForceSetDebugOutput(bool enabled) { DebugOutput = enabled; }

    // Gives the configuration in code, in place of the asset named by Config. Only a call made
    // before the component wakes (on an inactive object) takes effect.
    void SetConfig(DataClientConfig config) { configOverride = std::move(config); }

    bool IsInitialized() const { return clientInitialized; }
    // Null while the client is disabled.
    EventTracker* Tracker() { return tracker.get(); }
    SessionManager* Sessions() { return sessionManager.get(); }
    ClientManager* Clients() { return clientManager.get(); }
    const SdkBuildConfig* BuildConfig() const {
        return sdkBuildConfig ? &*sdkBuildConfig : nullptr;
    }

    static void Reflect(engine::TypeBuilder<DataClient>& type);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The live, initialised client for a tracking call; reports a missing one.
    static DataClient* TrackingTarget();
    std::optional<DataClientConfig> LoadConfig() const;
    void Track(const TrackingEvent& trackingEvent);
    void ReportTrackFailure(const TrackingEvent& trackingEvent, std::string_view failure);

    std::optional<DataClientConfig> configOverride;
    std::optional<SdkBuildConfig> sdkBuildConfig;
    std::unique_ptr<ClientManager> clientManager;
    std::unique_ptr<SessionManager> sessionManager;
    std::unique_ptr<EventTracker> tracker;
    bool clientInitialized = false;
    std::string debugUiText;
};

}  // namespace Nox::Data

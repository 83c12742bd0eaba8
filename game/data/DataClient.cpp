/*
 * Routes static tracking calls to the single live component, which matches each event with a
 * client id and a session and passes all three to the tracker. Awake builds the managers first and
 * the tracker last, and sets clientInitialized only once they all exist. The tracking calls and
 * the pause and quit handlers test that flag before they use the tracker, while FinishPendingPosts
 * tests the tracker pointer itself. Standard exceptions thrown inside Track end in the log and do
 * not reach the game code that sent the event.
 */
#include "game/data/DataClient.h"

#include <exception>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StringHelpers.h"
#include "engine/platform/BuildAndPlay.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/DataServices.h"
#include "game/framework/GameSingleton.h"
#include "game/framework/ITextLabel.h"

namespace Nox::Data {

using engine::Joined;

DataClient* DataClient::Instance() {
    return Pim::Utils::GameSingleton<DataClient>::Find();
}

bool DataClient::ClientInitialized() {
    const DataClient* instance = Instance();
    return instance != nullptr && instance->clientInitialized;
}

void DataClient::TrackView(const ViewEvent& viewEvent) {
    if (DataClient* client = TrackingTarget()) {
        client->Track(viewEvent);
    }
}

void DataClient::TrackCustom(const CustomEvent& customEvent) {
    if (DataClient* client = TrackingTarget()) {
        client->Track(customEvent);
    }
}

void DataClient::TrackVideo(const VideoEvent& videoEvent) {
    if (DataClient* client = TrackingTarget()) {
        client->Track(videoEvent);
    }
}

void DataClient::TrackHeartbeat(std::optional<HeartbeatEvent> heartbeat) {
    DataClient* client = TrackingTarget();
    if (client == nullptr) {
        return;
    }
    // Settles on one heartbeat up front, so that the timeout test and the tracked event share the
    // same time.
    const HeartbeatEvent beat = heartbeat ? std::move(*heartbeat) : HeartbeatEvent();
    // This test has to come before Track, which moves the last activity time up to this beat and
    // would close the idle gap being measured.
    if (!client->sessionManager->IsApproachingSessionTimeout(beat.ToSessionEvent())) {
        return;
    }
    client->Track(beat);
    // Runs even if Track dropped the beat, since Track reports a failure only to the log; events
    // buffered earlier still get their post.
    client->tracker->FlushPostEvents();
}

bool DataClient::FinishPendingPosts(double maxSeconds) {
    DataClient* client = Instance();
    if (client == nullptr || !client->tracker) {
        // Without a tracker there is no sender, so nothing can be in flight and the caller need
        // not wait.
        return true;
    }
    return client->tracker->Sender().FinishPendingPosts(maxSeconds);
}

void DataClient::DebugLog(std::string_view message) {
    if (!DebugOutput) {
        return;
    }
    // The cast gives null both for an empty reference and for a component that is not an
    // ITextLabel; either way the message goes to the log below.
    if (auto* label = dynamic_cast<Pim::Utils::ITextLabel*>(DebugOutputToUI.Get())) {
        std::string text;
        text.reserve(message.size() + 2 + debugUiText.size());
        text += message;
        text += "\n\n";
        text += debugUiText;
        // The newest message is at the front, so cutting the end drops the oldest text. With
        // 65,530 bytes already kept, a 10-byte message and its two line breaks make 65,542, and
        // the last 6 bytes go. The limit counts bytes, not messages, so the oldest one may be left
        // in part.
        if (text.size() > DEBUG_UI_TEXT_LIMIT) {
            text.resize(DEBUG_UI_TEXT_LIMIT);
        }
        debugUiText = std::move(text);
        label->SetText(debugUiText);
        return;
    }
    engine::Log::Debug(std::string(message), &GetGameObject());
}

void DataClient::Awake() {
    // False means that another client already holds the place. Returning here leaves the duplicate
    // without managers or a tracker and with clientInitialized still false.
    if (!Pim::Utils::GameSingleton<DataClient>::Keep(*this, engine::DuplicatePolicy::DestroyObject,
                                                     Pim::Utils::SingletonHome::OwnObject)) {
        return;
    }

    const PersistentStore store;
    clientManager = std::make_unique<ClientManager>(store);
    sessionManager = std::make_unique<SessionManager>(store);

    if (engine::Content::HasCurrent()) {
        sdkBuildConfig = SdkBuildConfig::Load(engine::Content::Current().Catalogue(),
                                              SDK_BUILD_CONFIG_ASSET_NAME);
    }
    const std::optional<DataClientConfig> config = LoadConfig();
    // ValidateConfig has by then logged each missing name, so this error only adds the
    // consequence. The managers made above stay, but with no tracker the flag remains false.
    if (!config || !config->ValidateConfig()) {
        engine::Log::Error(
            "[DataClient] DataClientConfig not set, or it failed validation (tracking will be "
            "disabled)",
            &GetGameObject());
        return;
    }
    if (!sdkBuildConfig) {
        engine::Log::Error(
            Joined("[DataClient] Unable to find Sdk build config file (tracking will be disabled) "
                   ": ",
                   SDK_BUILD_CONFIG_ASSET_NAME),
            &GetGameObject());
        return;
    }

    HttpSenderContext senderContext;
    // Debug texts exist only in development builds; there the flag is read at every message, so
    // ForceSetDebugOutput reaches the sender and its buffer too.
    if (engine::platform::IsDevelopmentBuild()) {
        // The callback holds a plain pointer to this component, so it must not be called once the
        // component is gone.
        senderContext.Debug = [this](std::string_view message) { DebugLog(message); };
    }
    tracker =
        std::make_unique<EventTracker>(*config, *sdkBuildConfig, *this, std::move(senderContext));
    // Set last, because from here on TrackingTarget lets events through and the pause and quit
    // handlers use the tracker.
    clientInitialized = true;
    DebugLog("DataClient initialized successfully");
}

void DataClient::OnApplicationPause(bool paused) {
    // Coming back to the foreground also calls this, with paused false, and needs no flush.
    if (!paused || !clientInitialized) {
        return;
    }
    DebugLog("Sending all events in the buffer because the app is being sent to the background");
    tracker->FlushPostEvents();
}

void DataClient::OnApplicationQuit() {
    if (!clientInitialized) {
        return;
    }
    DebugLog("Sending all events in the buffer because the app is being closed");
    tracker->FlushPostEvents();
}

// Callers need only a null test: a missing client is logged here at each call, while one that
// failed its start-up gives null quietly, as Awake has logged the cause.
DataClient* DataClient::TrackingTarget() {
    DataClient* client = Instance();
    if (client == nullptr) {
        engine::Log::Error("DataClient.Instance not created yet!");
        return nullptr;
    }
    return client->clientInitialized ? client : nullptr;
}

std::optional<DataClientConfig> DataClient::LoadConfig() const {
    // A configuration given in code wins even when Config names an asset. Without one, an empty
    // name or absent content gives nothing, which Awake handles like a failed validation.
    if (configOverride) {
        return configOverride;
    }
    if (Config.empty() || !engine::Content::HasCurrent()) {
        return std::nullopt;
    }
    return engine::Content::Current().Catalogue().LoadData<DataClientConfig>(Config);
}

// 1. the client id; 2. the session, which may start a new one and moves the view history for a
// view event; 3. the wire event, handed to the sender; 4. the event becomes the last activity.
// A failure in any step drops the event before the later steps.
void DataClient::Track(const TrackingEvent& trackingEvent) {
    try {
        const SessionEvent sessionEvent = trackingEvent.ToSessionEvent();
        const std::string& clientId = clientManager->CurrentClient();
        const Session& session = sessionManager->Current(sessionEvent);
        if (!tracker->TrackEvent(clientId, session, trackingEvent)) {
            ReportTrackFailure(trackingEvent, "The event buffer could not store the event");
            return;
        }
        // Reached only when the tracker accepted the event, so a dropped event does not count as
        // activity or put off the session timeout.
        sessionManager->UpdateLastActivityTime(sessionEvent);
    } catch (const std::exception& failure) {
        ReportTrackFailure(trackingEvent, failure.what());
    }
}

void DataClient::ReportTrackFailure(const TrackingEvent& trackingEvent, std::string_view failure) {
    engine::Log::Error(Joined("Failed to track event: ", trackingEvent.ClassName()),
                       &GetGameObject());
    engine::Log::Error(std::string(failure), &GetGameObject());
}

void DataClient::Reflect(engine::TypeBuilder<DataClient>& type) {
    type.Name("Nox.Data.DataClient")
        .Base<Pim::Utils::CustomComponent>()
        .Field("Config", &DataClient::Config)
        .Tooltip("name of the DataClientConfig data asset")
        .Field("DebugOutput", &DataClient::DebugOutput)
        .Field("DebugOutputToUI", &DataClient::DebugOutputToUI)
        .Tooltip("a text label for the debug messages; empty: the log");
}

}  // namespace Nox::Data

#pragma once
// HttpSender: keeps finished wire Events in the configured buffer and posts them to the
// collector, one binary EventSeq per request.
//
// When events leave:
//   - Post with buffering on: the event is added to the buffer; when the buffer says a post is
//     due (a forced flush after a restart, `bufferEvents` held, or `bufferSeconds` of game time
//     since its timer restarted), every buffered event goes out as one batch;
//   - FlushPostEvents (the app goes to the background or quits, after a heartbeat): the whole
//     buffer goes out, only while the collector is reachable (a loopback collector while the
//     loopback interface is up, any other while some other interface leads off the machine);
//   - at start-up, when the buffer holds events from an earlier run;
//   - Post with buffering off: the event goes out on its own, as an EventSeq of one.
//
// Promises:
//   - One batch post at a time: a batch asked for while one is in flight is skipped (its events
//     stay buffered and go out with a later one). Single posts each have their own request.
//   - A batch leaves the buffer only once the collector accepted it (no network error, status
//     below 400), and then exactly the events that were sent are removed: events that the
//     buffer's hard limit dropped while the post was in flight are not removed twice, events
//     added meanwhile stay (IBuffer's BatchEnd / BatchRemaining). A failed post removes nothing;
//     its events go out with the next due post. There is no other retry and no back-off: the
//     buffer's hard limit bounds what waits.
//   - The posting state is reset whatever ends a post: success, failure, the routine being
//     stopped with its component, or an exception escaping the buffer work.
//   - With no collector endpoint (SdkBuildConfig::dataEndpoint empty) nothing is posted: batches
//     stay in the buffer, single events are dropped.
//   - Inside the authoring editor, unless DataClientConfig::trackingEnabledInEditor is set, a
//     post is a dry run: nothing is sent, and after simulateWwwCallDuration seconds of game time
//     a batch is removed as if the post had succeeded (while the collector is reachable).
//
// Each request: POST to the endpoint, the EventSeq's binary encoding as the body, and exactly
// the headers "Content-Type: application/octet-stream" and "X-Model-Version: " + modelVersion.
// The request's time-out is the HTTP client's (HttpClientSettings), so a hung collector holds
// the sender for at most that long.
//
// The routines that wait for requests run on the component given at construction (the data
// client). Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/platform/http/HttpRequest.h"
#include "game/data/DataClientConfig.h"
#include "game/data/SdkBuildConfig.h"
#include "game/data/buffer/IBuffer.h"
#include "game/data/event.pb.h"
#include "game/data/util/UtcTicks.h"

namespace engine {
class Component;
namespace platform {
class IHttpClient;
class PlatformInfo;
}  // namespace platform
}  // namespace engine

namespace Nox::Data {

// The sender's two clocks.
struct SenderClock {
    // The current UTC time, stamped on each EventSeq as timeSent. Empty: AnalyticsClock.
    std::function<Util::UtcTime()> UtcNow;
    // Real time in seconds, for the bound of FinishPendingPosts. Empty: the steady clock.
    std::function<double()> RealSeconds;
};

// What the sender reaches besides its configuration. Every empty member falls back to the
// process-wide service of its kind.
struct HttpSenderContext {
    // Where posts go, and what FinishPendingPosts polls, since no frame runs at quit. Null:
    // IHttpClient::Current() at each post.
    engine::platform::IHttpClient* Http = nullptr;
    SenderClock Clock;
    // Reachability of the collector (a loopback collector needs only the loopback interface)
    // and the editor flag. Null: PlatformInfo::Current() at each question.
    const engine::platform::PlatformInfo* Platform = nullptr;
    // Makes the buffer in place of the configured type's store, when buffering is on (a test
    // wraps a store to watch or fail its writes). Empty: the configured type's, over the
    // process-wide preference store and the analytics data folder, timed by the running engine.
    std::function<std::unique_ptr<Buffer::IBuffer>()> MakeBuffer;
    // The client's debug output; empty while it is off (the texts are then not even built).
    std::function<void(std::string_view)> Debug;
};

class HttpSender {
public:
    static constexpr std::string_view HTTP_POST = "POST";
    static constexpr std::string_view CONTENT_TYPE_HEADER = "Content-Type";
    static constexpr std::string_view CONTENT_TYPE = "application/octet-stream";
    static constexpr std::string_view MODEL_VERSION_HEADER = "X-Model-Version";
    // How long a dry run pretends to post, seconds of game time.
    static constexpr double simulateWwwCallDuration = 0.5;

    // Buffering is on when config.useBufferType is not `none` and bufferEvents and
    // bufferSeconds are both at least 1; the buffer is then made with (bufferEvents,
    // bufferSeconds, bufferHardLimit, bufferHardLimitRemoveEvents). An unknown type is reported
    // ("Unknown buffer type selected, not going to do buffering. Selected type: " + its number)
    // and leaves buffering off. When the buffer holds events from an earlier run, a batch post
    // starts at once. `coroutineRunner` must outlive the sender or be destroyed first.
    HttpSender(const DataClientConfig& config, const SdkBuildConfig& sdkBuildConfig,
               engine::Component& coroutineRunner, HttpSenderContext context = {});
    // Stops the sender's routines; requests in flight are left to finish unheard (their events
    // stay in the buffer).
    ~HttpSender();
    HttpSender(const HttpSender&) = delete;
    HttpSender& operator=(const HttpSender&) = delete;

    // Hands one finished event to the sender (see the top). False when the buffer could not
    // store it (its stored copy could not be written, already reported); the event is then
    // neither buffered nor sent.
    bool Post(const event::Event& event);

    // Posts the whole buffer now, when buffering is on and the collector is reachable; the events
    // leave the buffer once the collector accepted them, as with every batch.
    void FlushPostEvents();

    // For the app at quit, after the client's quit flush: polls the HTTP client until
    // every post of this sender in flight has finished and been handled as usual, or
    // `maxSeconds` of real time have passed. Only when the quit flush found an earlier batch in
    // flight (and so sent nothing itself) are the events still buffered once that batch is
    // handled flushed once more within the same time; a quit flush that was sent and failed is
    // not sent again. True when no post is left in flight. Dry runs are not waited for.
    bool FinishPendingPosts(double maxSeconds);

    bool BufferEnabled() const { return eventBuffer != nullptr; }
    // The buffer, null when buffering is off.
    Buffer::IBuffer* EventBuffer() const { return eventBuffer.get(); }
    // True from the start of a batch post until it has been handled.
    bool IsPostingBufferEvents() const { return isPostingBufferEvents; }
    // How many of the oldest buffered events the running batch removes when it succeeds (those
    // of its events still held); 0 while idle.
    std::int32_t PostingNumberOfEvents() const;
    // The EventSeq most recently handed to a post or a dry run.
    const event::EventSeq& LastEventSeq() const { return eventSeq; }
    // Requests of this sender in flight, batch and single.
    std::size_t PendingPostCount() const { return pending.size(); }

private:
    // Ends the batch post `postId` when it is still the running one, whatever ends it. Carried
    // by value into the post routines, so it fires when the routine's frame goes: on return, on
    // an exception, when the routine is stopped, or when it could not start at all.
    class PostingGuard {
    public:
        PostingGuard(HttpSender& sender, std::uint64_t postId) : sender(&sender), postId(postId) {}
        PostingGuard(PostingGuard&& other) noexcept
            : sender(std::exchange(other.sender, nullptr)), postId(other.postId) {}
        PostingGuard& operator=(PostingGuard&&) = delete;
        PostingGuard(const PostingGuard&) = delete;
        PostingGuard& operator=(const PostingGuard&) = delete;
        ~PostingGuard() {
            if (sender != nullptr) {
                sender->EndBatchPost(postId);
            }
        }

    private:
        HttpSender* sender;
        std::uint64_t postId;
    };

    struct PendingPost {
        std::uint64_t Id = 0;
        engine::platform::HttpRequest Request;
    };

    void CreateBuffer();
    void PostSingleEvent(const event::Event& event);
    enum class BatchStart { Posted, SkippedInFlight, NothingToPost };
    BatchStart PostEventsFromBuffer();
    // Starts the post (or the dry run) of eventSeq as post `postId`; `guard` is the running
    // batch's, empty for a single event.
    void PostEventSeq(std::uint64_t postId, std::optional<PostingGuard> guard);
    engine::Routine DoPostRoutine(std::string payload, std::uint64_t postId,
                                  std::optional<PostingGuard> guard);
    engine::Routine DoDryRunPostRoutine(std::optional<PostingGuard> guard);
    void StartRoutine(engine::Routine routine);
    // Handles the finished request of `postId` once: for the running batch, removes its events
    // on success; reports a failure. Later calls for the same id do nothing.
    void CompletePost(std::uint64_t postId);
    void RemoveSentEvents();
    void EndBatchPost(std::uint64_t postId);

    // Inside the editor without trackingEnabledInEditor: posts are dry runs.
    bool IsDryRun() const;
    bool IsInternetReachable() const;
    const engine::platform::PlatformInfo& Platform() const;
    Util::UtcTime UtcNow() const;
    double RealSeconds() const;
    engine::platform::IHttpClient& Http() const;
    void Debug(std::string_view message) const;
    bool DebugEnabled() const { return static_cast<bool>(context.Debug); }

    DataClientConfig config;
    SdkBuildConfig sdkBuildConfig;
    engine::Component& coroutineRunner;
    engine::Ref<engine::Component> runnerRef;
    HttpSenderContext context;
    std::unique_ptr<Buffer::IBuffer> eventBuffer;
    event::EventSeq eventSeq;
    bool isPostingBufferEvents = false;
    // Id of the running batch post, and where its batch ends in the buffer's removal count
    // (IBuffer::BatchEnd); meaningful only while isPostingBufferEvents.
    std::uint64_t postingId = 0;
    std::int64_t postingBatchEnd = 0;
    std::uint64_t nextPostId = 1;
    // Whether the latest FlushPostEvents was skipped because a batch was in flight.
    bool lastFlushFoundBatchInFlight = false;
    std::vector<PendingPost> pending;
    std::vector<engine::RoutineHandle> routines;
};

}  // namespace Nox::Data

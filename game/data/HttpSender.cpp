/*
 * Moves wire events from the buffer, or straight from Post, into HTTP requests and clears the
 * buffer when a batch succeeds. Batches and single events both go through eventSeq and
 * PostEventSeq, which starts a routine that waits for the request and then calls CompletePost. At
 * quit no frames run, so FinishPendingPosts polls and calls CompletePost itself. Post ids tie
 * these paths together: a result or a guard acts on the running batch only if its id equals
 * postingId.
 */
#include "game/data/HttpSender.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/routine/RoutineScheduler.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/device/PlatformInfo.h"
#include "engine/platform/http/IHttpClient.h"
#include "game/data/DataServices.h"
#include "game/data/buffer/BufferFileBinary.h"
#include "game/data/buffer/BufferFileText.h"
#include "game/data/buffer/BufferMemory.h"
#include "game/data/buffer/BufferPrefs.h"
#include "game/data/buffer/StoredFormats.h"
#include "game/data/util/TimestampUtil.h"

namespace Nox::Data {

namespace {

using engine::Joined;
using engine::ScopeExit;

// Between two polls of a request that has not finished at quit: long enough not to spin, short
// against any grace period.
constexpr auto FINISH_POLL_INTERVAL = std::chrono::milliseconds(2);

}  // namespace

HttpSender::HttpSender(const DataClientConfig& config, const SdkBuildConfig& sdkBuildConfig,
                       engine::Component& coroutineRunner, HttpSenderContext context)
    : config(config),
      sdkBuildConfig(sdkBuildConfig),
      coroutineRunner(coroutineRunner),
      runnerRef(coroutineRunner),
      context(std::move(context)) {
    // Runs in the body because it reads config and context, which must be set first. eventBuffer
    // stays null when buffering is off, and the other methods test for that.
    CreateBuffer();
    if (eventBuffer && eventBuffer->CheckForceFlush()) {
        PostEventsFromBuffer();
    }
}

HttpSender::~HttpSender() {
    // Stopping destroys the routines' frames, whose guards end the running batch here, while
    // every member is still alive.
    if (runnerRef) {
        // The guards fired by StopRoutine only call EndBatchPost, which resets the three posting
        // fields and leaves this vector alone, so the loop stays valid.
        for (const auto& handle : routines) {
            coroutineRunner.StopRoutine(handle);
        }
    }
}

void HttpSender::CreateBuffer() {
    const auto type = config.useBufferType;
    if (type == DataClientConfig::BufferType::none || config.bufferEvents < 1 ||
        config.bufferSeconds < 1) {
        Debug("Buffer config parameters set to 0, or no type selected, not going to do buffering");
        return;
    }
    // A supplied factory is asked only after the limits above have passed, so it cannot turn
    // buffering on by itself. If it returns null, buffering is off.
    if (context.MakeBuffer) {
        eventBuffer = context.MakeBuffer();
        return;
    }
    Buffer::BufferContext bufferContext{nullptr, context.Debug};
    // A lambda, so the data folder is looked up only for the two file types.
    const auto folder = [] { return AnalyticsDataFolder::Current(); };
    const auto limitCount = config.bufferEvents;
    const auto limitSeconds = config.bufferSeconds;
    const auto hardLimit = config.bufferHardLimit;
    const auto hardLimitRemove = config.bufferHardLimitRemoveEvents;
    switch (type) {
        case DataClientConfig::BufferType::fileBinary:
            eventBuffer = std::make_unique<Buffer::BufferFileBinary>(
                limitCount, limitSeconds, hardLimit, hardLimitRemove, folder(),
                std::move(bufferContext));
            return;
        case DataClientConfig::BufferType::fileText:
            eventBuffer = std::make_unique<Buffer::BufferFileText>(
                limitCount, limitSeconds, hardLimit, hardLimitRemove, folder(),
                std::move(bufferContext));
            return;
        case DataClientConfig::BufferType::prefs:
            eventBuffer = std::make_unique<Buffer::BufferPrefs>(
                limitCount, limitSeconds, hardLimit, hardLimitRemove,
                engine::platform::PreferenceStore::Current(), std::move(bufferContext));
            return;
        case DataClientConfig::BufferType::memory:
            eventBuffer = std::make_unique<Buffer::BufferMemory>(
                limitCount, limitSeconds, hardLimit, hardLimitRemove, std::move(bufferContext));
            return;
        case DataClientConfig::BufferType::none:
            break;
    }
    // Reached only with a value outside the enum, since none has already returned above. A value
    // of 9, for example, is logged as its number and leaves eventBuffer null.
    engine::Log::Error(
        Joined("Unknown buffer type selected, not going to do buffering. Selected type: ",
               std::to_string(static_cast<std::int32_t>(type))));
}

bool HttpSender::Post(const event::Event& event) {
    if (!eventBuffer) {
        PostSingleEvent(event);
        return true;
    }
    // Add comes before ShouldFlush so that the new event counts towards the limit and leaves with
    // the batch it triggers. With bufferEvents at 10, the tenth event held makes the post due and
    // is part of it.
    if (!eventBuffer->Add(event)) {
        return false;
    }
    if (eventBuffer->ShouldFlush()) {
        PostEventsFromBuffer();
    }
    return true;
}

void HttpSender::FlushPostEvents() {
    // Reset first, so that a flush that returns early does not leave an older true value for
    // FinishPendingPosts to act on.
    lastFlushFoundBatchInFlight = false;
    if (!eventBuffer || !IsInternetReachable()) {
        return;
    }
    lastFlushFoundBatchInFlight = PostEventsFromBuffer() == BatchStart::SkippedInFlight;
}

std::int32_t HttpSender::PostingNumberOfEvents() const {
    if (!isPostingBufferEvents || !eventBuffer) {
        return 0;
    }
    return eventBuffer->BatchRemaining(postingBatchEnd);
}

void HttpSender::PostSingleEvent(const event::Event& event) {
    // A dry run needs no endpoint because it sends nothing, so it passes this check.
    if (!IsDryRun() && sdkBuildConfig.dataEndpoint.empty()) {
        Debug("No collector endpoint is set, the event is not posted");
        return;
    }
    // Assigning a fresh EventSeq drops the events of the previous post, which would otherwise be
    // sent again.
    eventSeq = event::EventSeq();
    *eventSeq.add_events() = event;
    *eventSeq.mutable_timesent() = Util::TimestampUtil::ToTimestamp(UtcNow());
    // A single event has no batch to end, so it carries no guard. It still takes an id from the
    // same counter, which lets CompletePost find its request.
    PostEventSeq(nextPostId++, std::nullopt);
}

// 1. Skip while a batch is in flight; skip an empty buffer; without a collector, keep waiting.
// 2. Mark the batch as running and remember where it ends in the buffer's removal count, so
//    success removes exactly these events whatever the buffer drops or takes in meanwhile.
// 3. Take the events out without removing them, stamp timeSent, post.
HttpSender::BatchStart HttpSender::PostEventsFromBuffer() {
    if (isPostingBufferEvents) {
        Debug("Currently posting buffer events, skipping this round");
        return BatchStart::SkippedInFlight;
    }
    const auto count = eventBuffer->NumberOfEvents();
    if (DebugEnabled()) {
        Debug(Joined("Buffer contained number of events: ", std::to_string(count)));
    }
    if (count == 0) {
        Debug("Buffer was empty, not posting");
        return BatchStart::NothingToPost;
    }
    if (!IsDryRun() && sdkBuildConfig.dataEndpoint.empty()) {
        Debug("No collector endpoint is set, the events stay in the buffer");
        return BatchStart::NothingToPost;
    }
    isPostingBufferEvents = true;
    postingId = nextPostId++;
    postingBatchEnd = eventBuffer->BatchEnd();
    // The id must be assigned before the guard copies it. From here on, an exception from GetAll
    // or from starting the routine ends the batch through the guard; without it the flag would
    // stay set and block later batches.
    PostingGuard guard(*this, postingId);
    eventSeq = eventBuffer->GetAll(false);
    *eventSeq.mutable_timesent() = Util::TimestampUtil::ToTimestamp(UtcNow());
    PostEventSeq(postingId, std::move(guard));
    return BatchStart::Posted;
}

void HttpSender::PostEventSeq(std::uint64_t postId, std::optional<PostingGuard> guard) {
    if (!IsDryRun()) {
        if (DebugEnabled()) {
            Debug(Joined(Joined("Posting to: ", sdkBuildConfig.dataEndpoint),
                         Joined(" \npayload: ", Buffer::ToJson(eventSeq))));
        }
        // The payload is serialized now and owned by the routine, because the next post may
        // overwrite eventSeq while this request is still in flight.
        StartRoutine(DoPostRoutine(eventSeq.SerializeAsString(), postId, std::move(guard)));
        return;
    }
    if (DebugEnabled()) {
        Debug(Joined("NOT posting to the server in kiln editor! \nPayload: ",
                     Buffer::ToJson(eventSeq)));
    }
    StartRoutine(DoDryRunPostRoutine(std::move(guard)));
}

engine::Routine HttpSender::DoPostRoutine(std::string payload, std::uint64_t postId,
                                          std::optional<PostingGuard> guard) {
    static_cast<void>(guard);  // held for its destructor
    engine::platform::HttpHeaders headers{
        {std::string(CONTENT_TYPE_HEADER), std::string(CONTENT_TYPE)},
        {std::string(MODEL_VERSION_HEADER), sdkBuildConfig.modelVersion}};
    const engine::platform::HttpRequest request =
        Http().Post(sdkBuildConfig.dataEndpoint, std::move(payload), std::move(headers));
    // Keeping the request here lets FinishPendingPosts see that it is done without the routine
    // being resumed.
    pending.push_back(PendingPost{postId, request});
    co_await request.Wait();
    // FinishPendingPosts may have handled this post already; CompletePost then finds no entry and
    // returns.
    CompletePost(postId);
}

engine::Routine HttpSender::DoDryRunPostRoutine(std::optional<PostingGuard> guard) {
    static_cast<void>(guard);  // held for its destructor
    co_await engine::WaitSeconds{simulateWwwCallDuration};
    // A single event's dry run has no buffer and only waits. If the collector is unreachable, the
    // batch stays buffered, and the guard still ends it when the frame goes.
    if (eventBuffer && PostingNumberOfEvents() > 0 && IsInternetReachable()) {
        RemoveSentEvents();
    }
}

void HttpSender::StartRoutine(engine::Routine routine) {
    if (!runnerRef) {
        // Dropping the routine unstarted releases its guard: the batch ends unsent.
        return;
    }
    auto* scheduler = engine::Engine::CurrentOrNull();
    if (scheduler != nullptr) {
        // Drops the handles of finished routines so that the list does not grow with every post.
        // Without a running engine nothing can be asked, and the old handles stay.
        std::erase_if(routines, [&](const engine::RoutineHandle& handle) {
            return !scheduler->Routines().IsRunning(handle);
        });
    }
    const auto handle = coroutineRunner.StartRoutine(std::move(routine));
    if (!handle.IsNull()) {
        routines.push_back(handle);
    }
}

void HttpSender::CompletePost(std::uint64_t postId) {
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [&](const PendingPost& post) { return post.Id == postId; });
    if (found == pending.end() || !found->Request.IsDone()) {
        return;
    }
    // The result is taken before the erase, which invalidates found. Erasing before any handling
    // means a repeated call for this id does nothing.
    const engine::platform::HttpResult result = found->Request.Result();
    pending.erase(found);
    // Ends the batch on every way out, but only after RemoveSentEvents, which still needs
    // postingBatchEnd.
    const ScopeExit endBatch([&] { EndBatchPost(postId); });

    if (DebugEnabled()) {
        Debug(Joined("Status Code: ", std::to_string(result.StatusCode)));
        Debug(Joined("Response: ", result.Text));
    }
    if (result.Succeeded()) {
        // The id check keeps a request whose batch has already ended from removing the events of a
        // newer one.
        if (isPostingBufferEvents && postingId == postId && eventBuffer &&
            PostingNumberOfEvents() > 0) {
            RemoveSentEvents();
        }
        return;
    }
    const engine::Object* logContext = runnerRef ? &coroutineRunner : nullptr;
    if (result.Error.empty()) {
        engine::Log::Error("Failed to track event(s), no message", logContext);
    } else {
        engine::Log::Error(Joined("Failed to track event(s), message: ", result.Error), logContext);
    }
}

void HttpSender::RemoveSentEvents() {
    // Asks again how many sent events are still held. If 5 were sent, the hard limit dropped 2 of
    // them and 1 new event arrived, the buffer holds 4; 3 are cleared and the new one stays.
    const auto sent = eventBuffer->BatchRemaining(postingBatchEnd);
    if (sent > 0) {
        eventBuffer->Clear(sent);
    }
}

void HttpSender::EndBatchPost(std::uint64_t postId) {
    // Both CompletePost and the guard call this for the same batch. Suppose FinishPendingPosts
    // completes batch 7 and starts batch 8 while the routine of 7 is still suspended: when its
    // guard fires later, 7 differs from 8 and the running batch is untouched.
    if (isPostingBufferEvents && postingId == postId) {
        isPostingBufferEvents = false;
        // Ids start at 1, so 0 matches no post.
        postingId = 0;
        postingBatchEnd = 0;
    }
}

bool HttpSender::FinishPendingPosts(double maxSeconds) {
    const double start = RealSeconds();
    // The quit flush is skipped while an earlier batch is in flight (a start-up post, say);
    // once that one is handled, the rest goes out within the same grace period. A quit flush
    // that went out itself is not sent again: a collector that refused it once gets one request
    // per quit, not two.
    bool flushedAfterwards = !lastFlushFoundBatchInFlight;
    while (true) {
        Http().Poll();
        // Ids are collected first because CompletePost erases from pending, which would break a
        // loop over it.
        std::vector<std::uint64_t> finished;
        for (const auto& post : pending) {
            if (post.Request.IsDone()) {
                finished.push_back(post.Id);
            }
        }
        for (const auto id : finished) {
            CompletePost(id);
        }
        if (pending.empty() && !flushedAfterwards && eventBuffer &&
            eventBuffer->NumberOfEvents() > 0) {
            // Set before the flush so that it happens at most once. The flush may add to pending,
            // so pending is tested again below.
            flushedAfterwards = true;
            FlushPostEvents();
        }
        if (pending.empty()) {
            return true;
        }
        // Checked after a full pass, so even a maxSeconds of 0 polls once and handles what has
        // finished. The negated comparison also stops the loop if maxSeconds is NaN.
        if (!(RealSeconds() - start < maxSeconds)) {
            return false;
        }
        std::this_thread::sleep_for(FINISH_POLL_INTERVAL);
    }
}

bool HttpSender::IsDryRun() const {
    return Platform().IsInsideEditor() && !config.trackingEnabledInEditor;
}

bool HttpSender::IsInternetReachable() const {
    return DataServices::IsReachable(sdkBuildConfig.dataEndpoint, Platform());
}

const engine::platform::PlatformInfo& HttpSender::Platform() const {
    return context.Platform != nullptr ? *context.Platform
                                       : engine::platform::PlatformInfo::Current();
}

Util::UtcTime HttpSender::UtcNow() const {
    return context.Clock.UtcNow ? context.Clock.UtcNow() : AnalyticsClock::Current().UtcNow();
}

double HttpSender::RealSeconds() const {
    if (context.Clock.RealSeconds) {
        return context.Clock.RealSeconds();
    }
    // The steady clock does not jump when the system time is changed. Its starting point is
    // arbitrary, so only differences between two readings mean anything.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

engine::platform::IHttpClient& HttpSender::Http() const {
    return context.Http != nullptr ? *context.Http : engine::platform::IHttpClient::Current();
}

void HttpSender::Debug(std::string_view message) const {
    // Dropping the message here does not save the cost of building it, so callers that join
    // strings or convert a payload to JSON test DebugEnabled first.
    if (context.Debug) {
        context.Debug(message);
    }
}

}  // namespace Nox::Data

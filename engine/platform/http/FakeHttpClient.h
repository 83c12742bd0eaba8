#pragma once
// FakeHttpClient: an IHttpClient for tests that records every post and answers from a script.
//
// Each post takes the next scripted reply; when the script is used up, the default reply (200
// with an empty body unless set). A reply either answers in the next Poll, as the real client
// would at the earliest, or holds the request in flight until the test releases it (a server
// that has not answered yet, or never will). Nothing touches the network.
//
//   FakeHttpClient http;
//   http.AttachTo(GetEngine());
//   http.Hold();                                     // the first post hangs
//   http.Reply(HttpResult::FromStatus(500));         // the second gets a 500
//   ... run the code under test ...
//   http.ReleaseHeld(HttpResult::FromStatus(200));   // now the first one is answered
//   EXPECT_EQ(http.Posts()[0].Headers, ...);
//
// Main thread only.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/platform/http/EngineAttachment.h"
#include "engine/platform/http/IHttpClient.h"

namespace engine {
class Engine;
}

namespace engine::platform {

class FakeHttpClient final : public IHttpClient, public IEngineSystem {
public:
    // One post as the code under test made it (Content-Type included, see IHttpClient::Post).
    struct RecordedPost {
        std::string Url;
        std::string Body;
        HttpHeaders Headers;
        HttpRequest Request;

        // The first value of header `name` (any case); empty optional when absent.
        std::optional<std::string> Header(std::string_view name) const;
    };

    FakeHttpClient() = default;
    // Finishes every request still in flight as cancelled, like the real client.
    ~FakeHttpClient() override;

    // The next post is answered with `result` in the Poll after it.
    void Reply(HttpResult result);
    // The next post stays in flight until ReleaseHeld or its cancellation.
    void Hold();
    // What a post gets when the script is empty.
    void SetDefaultReply(HttpResult result) { defaultReply = std::move(result); }

    // Answers the oldest held request with `result` at once (callback included). False when
    // nothing is held.
    bool ReleaseHeld(HttpResult result);
    std::size_t HeldCount() const { return held.size(); }

    void Poll() override;
    std::size_t InFlightCount() const override { return due.size() + held.size(); }

    const std::vector<RecordedPost>& Posts() const { return posts; }
    void ClearPosts() { posts.clear(); }

    void AttachTo(Engine& engine) { attachment.Attach(engine, *this); }
    void Detach() { attachment.Detach(); }

    // IEngineSystem
    void ProcessInput() override { Poll(); }

private:
    struct Scripted {
        bool Hold = false;
        HttpResult Result;
    };
    struct Pending {
        RequestState State;
        HttpResult Result;
    };

    void Start(PostRequest request, const RequestState& state) override;
    void Cancel(detail::HttpRequestState& state) override;

    std::deque<Scripted> script;
    HttpResult defaultReply = HttpResult::FromStatus(200);
    std::vector<RecordedPost> posts;
    std::vector<Pending> due;
    std::deque<RequestState> held;
    detail::EngineAttachment attachment;
};

}  // namespace engine::platform

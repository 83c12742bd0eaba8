/*
 * Stands in for a server, working from memory. Start records the post, takes the front of the
 * script and files the request under due or held; Poll finishes the due ones, ReleaseHeld the
 * oldest held one and Cancel a given one. Requests leave their list before Finish runs, because a
 * callback may re-enter the client.
 */
#include "engine/platform/http/FakeHttpClient.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine::platform {

std::optional<std::string> FakeHttpClient::RecordedPost::Header(std::string_view name) const {
    for (const HttpHeader& header : Headers) {
        // The sizes are compared first because std::equal reads as many characters from the
        // header's name as `name` has.
        const bool same =
            header.Name.size() == name.size() &&
            std::equal(name.begin(), name.end(), header.Name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            });
        if (same) {
            return header.Value;
        }
    }
    return std::nullopt;
}

FakeHttpClient::~FakeHttpClient() {
    attachment.Detach();
    // Both lists are emptied into this one before the first Finish, so a callback sees nothing in
    // flight.
    std::vector<RequestState> live;
    for (Pending& pending : due) {
        live.push_back(std::move(pending.State));
    }
    live.insert(live.end(), held.begin(), held.end());
    due.clear();
    held.clear();
    for (const RequestState& state : live) {
        Finish(*state, CancelledResult("The HTTP client shut down"));
    }
}

void FakeHttpClient::Reply(HttpResult result) {
    script.push_back({false, std::move(result)});
}

void FakeHttpClient::Hold() {
    script.push_back({true, {}});
}

bool FakeHttpClient::ReleaseHeld(HttpResult result) {
    if (held.empty()) {
        return false;
    }
    // A copy, not a reference, because pop_front destroys the front element.
    const RequestState state = held.front();
    held.pop_front();
    Finish(*state, std::move(result));
    return true;
}

void FakeHttpClient::Poll() {
    // Taken out first: a callback may post again, and that post is due in the next Poll.
    std::vector<Pending> now = std::exchange(due, {});
    for (Pending& pending : now) {
        Finish(*pending.State, std::move(pending.Result));
    }
}

void FakeHttpClient::Start(PostRequest request, const RequestState& state) {
    posts.push_back({std::move(request.Url), std::move(request.Body), std::move(request.Headers),
                     HandleOf(state)});
    // Starts from the default reply, which a scripted one replaces if there is any.
    Scripted next{false, defaultReply};
    if (!script.empty()) {
        next = std::move(script.front());
        script.pop_front();
    }
    if (next.Hold) {
        held.push_back(state);
    } else {
        due.push_back({state, std::move(next.Result)});
    }
}

void FakeHttpClient::Cancel(detail::HttpRequestState& state) {
    // Matches by address. Finish still uses `state` after the lists let go of it, so something
    // else must keep it alive.
    std::erase_if(due, [&state](const Pending& pending) { return pending.State.get() == &state; });
    std::erase_if(held, [&state](const RequestState& entry) { return entry.get() == &state; });
    Finish(state, CancelledResult("Cancelled"));
}

}  // namespace engine::platform

/*
 * Checks that IsLoopbackUrl judges a URL by its host alone, using a table of URLs with the answer
 * expected for each. Genuine loopback forms stand beside look-alikes that a prefix or substring
 * search would accept.
 */
#include <gtest/gtest.h>

#include "engine/platform/http/LoopbackAddress.h"

namespace engine::platform {
namespace {

TEST(LoopbackAddress, OnlyHostsOfThisMachineCount) {
    struct Row {
        const char* name;
        const char* url;
        bool loopback;
    };
    // Text before an @ is a user name, so the host in that row is the name after it. Input that is
    // no URL at all, or is empty, must give false.
    const Row rows[] = {
        {"IPv4 loopback with port and path", "http://127.0.0.1:8765/events", true},
        {"anywhere in 127/8", "https://127.45.6.7/", true},
        {"localhost", "http://localhost:80/events", true},
        {"localhost in capitals", "http://LocalHost/", true},
        {"IPv6 loopback", "http://[::1]:8765/events", true},
        {"a host that begins like loopback", "http://127.0.0.1.example.org/events", false},
        {"a host that begins like localhost", "http://localhost.example.org/", false},
        {"loopback only in the path", "https://collector.example.org/127.0.0.1", false},
        {"loopback only as a user name", "http://127.0.0.1@collector.example.org/", false},
        {"another IPv4 address", "http://10.0.0.1/", false},
        {"another IPv6 address", "http://[2001:db8::1]/", false},
        {"not an address", "not a url", false},
        {"empty", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsLoopbackUrl(row.url), row.loopback);
    }
}

}  // namespace
}  // namespace engine::platform

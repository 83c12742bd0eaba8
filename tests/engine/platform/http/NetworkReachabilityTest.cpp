// Reachability from interface lists built by hand, so every case runs on any machine.

#include <arpa/inet.h>
#include <deque>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/device/NetworkReachability.h"

namespace engine::platform {
namespace {

// One entry of a hand-made list. As in the system's own lists, an interface with two addresses
// appears as two entries with the same name.
struct Interface {
    std::string name;
    unsigned flags;
    std::string address;  // empty: none
};

// Both flags are needed for an interface to count as live; the rows below that set just one of
// them expect no reachability.
constexpr unsigned LIVE = IFF_UP | IFF_RUNNING;

// Owns the list and the addresses it points at.
class InterfaceList {
public:
    // Builds the linked list in two passes, first the entries and their addresses, then the links.
    // The names are not copied, so the vector passed in must outlive this object.
    explicit InterfaceList(const std::vector<Interface>& interfaces) {
        for (const Interface& interface : interfaces) {
            // The new entry starts zeroed, which leaves ifa_next null; the last entry keeps that
            // null as the end of the list.
            ifaddrs& entry = entries.emplace_back();
            entry.ifa_name = const_cast<char*>(interface.name.c_str());
            entry.ifa_flags = interface.flags;
            entry.ifa_addr = nullptr;
            sockaddr_storage& storage = addresses.emplace_back();
            // The text is tried as IPv4, then as IPv6. If it parses as neither, ifa_addr stays
            // null, which is how an interface without an address appears in such a list.
            if (inet_pton(AF_INET, interface.address.c_str(),
                          &reinterpret_cast<sockaddr_in&>(storage).sin_addr) == 1) {
                storage.ss_family = AF_INET;
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
            } else if (inet_pton(AF_INET6, interface.address.c_str(),
                                 &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr) == 1) {
                storage.ss_family = AF_INET6;
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
            }
        }
        // Written as i + 1 < size because size - 1 would wrap around for an empty list. Three
        // entries get the links 0 to 1 and 1 to 2.
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            entries[i].ifa_next = &entries[i + 1];
        }
    }
    // Null stands for a list without entries, which the functions under test must accept. The
    // pointer is valid as long as this object lives.
    const ifaddrs* First() const { return entries.empty() ? nullptr : &entries.front(); }

private:
    // Deques keep their elements in place as they grow.
    std::deque<ifaddrs> entries;
    // One slot for each entry, whether or not its address could be parsed; ifa_addr points into
    // it.
    std::deque<sockaddr_storage> addresses;
};

// Each list is asked for both destinations: this machine needs a live loopback interface, any
// other address a live interface with an address that leads off this machine.
TEST(NetworkReachability, EachDestinationNeedsItsOwnKindOfLiveInterface) {
    struct Row {
        const char* name;
        std::vector<Interface> interfaces;
        bool thisMachine;
        bool anywhere;
    };
    // The two answers are independent: with ethernet up and loopback down, other addresses can be
    // reached but this machine cannot. The last row makes sure the search goes on past an entry
    // whose address does not qualify.
    const Row rows[] = {
        {"no interfaces", {}, false, false},
        {"loopback only",
         {{"lo", LIVE | IFF_LOOPBACK, "127.0.0.1"}, {"lo", LIVE | IFF_LOOPBACK, "::1"}},
         true,
         false},
        {"loopback with only its IPv6 address", {{"lo", LIVE | IFF_LOOPBACK, "::1"}}, true, false},
        // A fresh network namespace: lo is listed, down and without addresses.
        {"loopback down", {{"lo", IFF_LOOPBACK, ""}}, false, false},
        {"loopback down with its address", {{"lo", IFF_LOOPBACK, "127.0.0.1"}}, false, false},
        {"loopback up without an address", {{"lo", LIVE | IFF_LOOPBACK, ""}}, false, false},
        {"ethernet with an IPv4 address",
         {{"lo", LIVE | IFF_LOOPBACK, "127.0.0.1"}, {"eth0", LIVE, "192.168.1.20"}},
         true,
         true},
        {"ethernet up, loopback down",
         {{"lo", IFF_LOOPBACK, ""}, {"eth0", LIVE, "192.168.1.20"}},
         false,
         true},
        {"wireless with a global IPv6 address", {{"wlan0", LIVE, "2001:db8::20"}}, false, true},
        {"interface down", {{"eth0", IFF_RUNNING, "192.168.1.20"}}, false, false},
        {"interface up without a carrier", {{"eth0", IFF_UP, "192.168.1.20"}}, false, false},
        {"interface without an address", {{"eth0", LIVE, ""}}, false, false},
        {"only an IPv6 link-local address", {{"eth0", LIVE, "fe80::1"}}, false, false},
        {"only an IPv4 link-local address", {{"eth0", LIVE, "169.254.10.1"}}, false, false},
        {"a loopback address on a non-loopback interface",
         {{"dummy0", LIVE, "127.0.0.2"}},
         false,
         false},
        {"link-local first, a real address later",
         {{"eth0", LIVE, "fe80::1"}, {"eth0", LIVE, "10.1.2.3"}},
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const InterfaceList list(row.interfaces);
        // Each question is put twice, to the specific function and through CanReach, so the
        // mapping from destination to check is covered as well.
        EXPECT_EQ(HasRoutableInterface(list.First()), row.anywhere);
        EXPECT_EQ(HasLiveLoopbackInterface(list.First()), row.thisMachine);
        EXPECT_EQ(CanReach(list.First(), NetworkDestination::Anywhere), row.anywhere);
        EXPECT_EQ(CanReach(list.First(), NetworkDestination::ThisMachine), row.thisMachine);
    }
}

}  // namespace
}  // namespace engine::platform

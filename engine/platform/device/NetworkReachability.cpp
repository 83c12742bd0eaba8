/*
 * Answers reachability by walking the linked list from getifaddrs and sorting each entry's address
 * into a kind. An entry counts only when its flags and its address kind both fit the destination.
 * QueryReachable obtains the list, passes it to CanReach and frees it; the functions that take a
 * list only read it.
 */
#include "engine/platform/device/NetworkReachability.h"

#include <arpa/inet.h>
#include <cstdint>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace engine::platform {
namespace {

enum class AddressKind { None, Loopback, LinkLocal, Routable };

AddressKind KindOf(const sockaddr* address) {
    // getifaddrs leaves the address null for an interface that has none.
    if (address == nullptr) {
        return AddressKind::None;
    }
    if (address->sa_family == AF_INET) {
        const std::uint32_t ip =
            ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        if (ip == 0) {
            return AddressKind::None;
        }
        if ((ip >> 24) == 127) {
            return AddressKind::Loopback;
        }
        if ((ip >> 16) == 0xA9FE) {  // 169.254.0.0/16
            return AddressKind::LinkLocal;
        }
        return AddressKind::Routable;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_UNSPECIFIED(&ip)) {
            return AddressKind::None;
        }
        if (IN6_IS_ADDR_LOOPBACK(&ip)) {
            return AddressKind::Loopback;
        }
        if (IN6_IS_ADDR_LINKLOCAL(&ip)) {
            return AddressKind::LinkLocal;
        }
        return AddressKind::Routable;
    }
    // Other families, such as the link-layer entries Linux lists, say nothing about IP
    // reachability.
    return AddressKind::None;
}

bool IsLive(const ifaddrs& entry) {
    const unsigned flags = entry.ifa_flags;
    return (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0;
}

bool IsLoopbackInterface(const ifaddrs& entry) {
    return (entry.ifa_flags & IFF_LOOPBACK) != 0;
}

}  // namespace

bool HasRoutableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface with several addresses has one entry for each, so a link-local entry is
        // passed over and a routable one further on still counts.
        if (IsLive(*entry) && !IsLoopbackInterface(*entry) &&
            KindOf(entry->ifa_addr) == AddressKind::Routable) {
            return true;
        }
    }
    return false;
}

bool HasLiveLoopbackInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (IsLive(*entry) && IsLoopbackInterface(*entry) &&
            KindOf(entry->ifa_addr) == AddressKind::Loopback) {
            return true;
        }
    }
    return false;
}

bool CanReach(const ifaddrs* interfaces, NetworkDestination destination) {
    return destination == NetworkDestination::ThisMachine ? HasLiveLoopbackInterface(interfaces)
                                                          : HasRoutableInterface(interfaces);
}

bool QueryReachable(NetworkDestination destination) {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    const bool reachable = CanReach(interfaces, destination);
    freeifaddrs(interfaces);
    return reachable;
}

bool QueryInternetReachable() {
    return QueryReachable(NetworkDestination::Anywhere);
}

}  // namespace engine::platform

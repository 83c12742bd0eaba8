#pragma once
// Whether a request could get anywhere at all, asked of the network interfaces.
//
// A request to this machine (a loopback address: 127.0.0.0/8, ::1, "localhost") needs only the
// loopback interface up. Any other request needs some interface other than loopback up with an
// address that leads off this machine.
//
// This is the cheap question "is there a network?", not a promise that a given server answers:
// a request can still fail, and callers handle that as usual.

struct ifaddrs;

namespace engine::platform {

// Where a request goes, for the reachability question.
enum class NetworkDestination {
    ThisMachine,  // a loopback address
    Anywhere,     // any other address
};

// True when `interfaces` (a list from getifaddrs) holds an interface that is up and running, is
// not loopback, and has an IPv4 or IPv6 address that is neither loopback nor link-local
// (169.254.0.0/16, fe80::/10): a link-local address alone means no router was found.
bool HasRoutableInterface(const ifaddrs* interfaces);

// True when `interfaces` holds a loopback interface that is up and running with a loopback
// address (127.0.0.0/8 or ::1).
bool HasLiveLoopbackInterface(const ifaddrs* interfaces);

// HasLiveLoopbackInterface for ThisMachine, HasRoutableInterface for Anywhere.
bool CanReach(const ifaddrs* interfaces, NetworkDestination destination);

// Asks the system now. False when the interface list cannot be read.
bool QueryReachable(NetworkDestination destination);
// QueryReachable(NetworkDestination::Anywhere).
bool QueryInternetReachable();

}  // namespace engine::platform

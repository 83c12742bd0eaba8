#pragma once
// The one way to install a process-wide service (the preference store, the HTTP client, input,
// audio, the string tables, ...): a slot per kind of service, and an install that makes one
// service current for as long as the install lives.
//
//   class Input : public IEngineSystem, public ServiceSlot<Input> { ... };
//
//   Input input;
//   ServiceInstall installed(input);   // Input::Current() is `input` until `installed` goes
//
// Current() gives a reference and HasCurrent() tells whether one is installed. Most callers need
// the service and simply use it; the few for whom "none" is a normal answer (text without string
// tables, a size without a render system) ask HasCurrent() first. A pointer would put a null
// check, or a crash, in every caller, and would not tell those two kinds of caller apart.
//
// Installs nest: an install makes its service current, and when it goes the service that was
// current before it is current again, so a test can install over a fixture's service, and a
// fixture over the app's. Installs may also end out of order; each takes only itself out of the
// chain. A service destroyed while it is installed stops being current at once (whatever was
// installed before it shows through), so the slot never hands out a dead service.
//
// Current() with nothing installed is a programming error. Development builds with assertions
// stop at an assertion; other builds log one error (until a service is installed again) and
// return the kind's stand-in, Tag::StandIn(): a service that does nothing harmful (input with
// nothing pressed, a store in memory, a client whose posts fail). A kind that cannot make a
// stand-in (it needs a running engine) ends the process after logging, since no answer is safe;
// its callers ask HasCurrent() first. A kind whose stand-in is its ordinary default (the device
// clock) sets `MISSING_IS_ERROR = false`: Current() then gives it silently.
//
// The kind (Tag) names itself for that error: `static constexpr std::string_view SERVICE_NAME`.
// A service class is its own tag (ServiceSlot<Input>); a value that is not a class of ours (a
// clock, a folder, a text) gets a small tag of its own:
//
//   struct AnalyticsClock : ServiceSlot<const IClock, AnalyticsClock> { ... };
//
// Main thread only.

#include <cassert>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
// Logs "No <name> is installed ..." as an error, once while `reported` stays set.
void ReportMissingService(std::string_view name, bool& reported);
// Logs that the process cannot go on without `name`, then ends it.
[[noreturn]] void EndForMissingService(std::string_view name);
}  // namespace detail

template <class Owner>
class ServiceInstall;

template <class ServiceType, class Tag = ServiceType>
class ServiceSlot {
public:
    using Service = ServiceType;
    using Slot = ServiceSlot;

    // The service installed last and still alive; with none, see the top of this file.
    static Service& Current() {
        if (Service* service = Live()) {
            return *service;
        }
        return Missing();
    }
    static bool HasCurrent() { return Live() != nullptr; }

protected:
    ServiceSlot() = default;
    ServiceSlot(const ServiceSlot&) = default;
    ServiceSlot& operator=(const ServiceSlot&) = default;
    // A service that dies while installed leaves its installs empty.
    ~ServiceSlot() {
        for (Node* node = top; node != nullptr; node = node->Previous) {
            if (node->Identity == this) {
                node->Installed = nullptr;
            }
        }
    }

private:
    template <class Owner>
    friend class ServiceInstall;

    struct Node {
        Service* Installed = nullptr;
        // The service's slot part, which its destructor compares (the service itself is gone by
        // then); null for a service that is not a slot's class.
        const void* Identity = nullptr;
        Node* Previous = nullptr;
    };

    static Service* Live() {
        for (const Node* node = top; node != nullptr; node = node->Previous) {
            if (node->Installed != nullptr) {
                return node->Installed;
            }
        }
        return nullptr;
    }

    static Service& Missing() {
        constexpr bool missingIsError = [] {
            if constexpr (requires { Tag::MISSING_IS_ERROR; }) {
                return Tag::MISSING_IS_ERROR;
            } else {
                return true;
            }
        }();
        if constexpr (missingIsError) {
            detail::ReportMissingService(Tag::SERVICE_NAME, reported);
            assert(false && "Current() with no service installed: install one with ServiceInstall");
        }
        if constexpr (requires { Tag::StandIn(); }) {
            return Tag::StandIn();
        } else {
            detail::EndForMissingService(Tag::SERVICE_NAME);
        }
    }

    static inline Node* top = nullptr;
    static inline bool reported = false;
};

// Makes `service` the current one of its kind from construction to destruction (see the top).
// Not copied or moved: the slot keeps its address. `ServiceInstall installed(httpClient)` installs
// into the slot the class belongs to (IHttpClient's for an HttpClient).
template <class Owner>
class ServiceInstall {
public:
    using Slot = typename Owner::Slot;
    using Service = typename Slot::Service;

    explicit ServiceInstall(Service& service) {
        node.Installed = &service;
        if constexpr (std::is_base_of_v<Slot, std::remove_cv_t<Service>>) {
            node.Identity = static_cast<const Slot*>(&service);
        }
        node.Previous = Slot::top;
        Slot::top = &node;
        Slot::reported = false;
    }
    ~ServiceInstall() {
        if (Slot::top == &node) {
            Slot::top = node.Previous;
            return;
        }
        for (typename Slot::Node* later = Slot::top; later != nullptr; later = later->Previous) {
            if (later->Previous == &node) {
                later->Previous = node.Previous;
                return;
            }
        }
    }
    ServiceInstall(const ServiceInstall&) = delete;
    ServiceInstall& operator=(const ServiceInstall&) = delete;

private:
    typename Slot::Node node;
};

template <class Owner>
ServiceInstall(Owner&) -> ServiceInstall<std::remove_cv_t<Owner>>;

// Installs made together and undone together, the last one first: what an app composes.
//
//   installs.Add(preferences).Add(http).Add<AnalyticsClock>(clock);
class ServiceInstallList {
public:
    ServiceInstallList() = default;
    ~ServiceInstallList() {
        while (!installs.empty()) {
            installs.pop_back();
        }
    }
    ServiceInstallList(const ServiceInstallList&) = delete;
    ServiceInstallList& operator=(const ServiceInstallList&) = delete;

    // Installs `service` into the slot of its own class, or of Owner when one is named (a tag
    // such as AnalyticsClock).
    template <class Service>
    ServiceInstallList& Add(Service& service) {
        return Push<std::remove_cv_t<Service>>(service);
    }
    template <class Owner>
    ServiceInstallList& Add(typename ServiceInstall<Owner>::Service& service) {
        return Push<Owner>(service);
    }

private:
    template <class Owner>
    ServiceInstallList& Push(typename ServiceInstall<Owner>::Service& service) {
        installs.push_back(std::make_unique<Held<Owner>>(service));
        return *this;
    }

    struct AnyInstall {
        virtual ~AnyInstall() = default;
    };
    template <class Owner>
    struct Held final : AnyInstall {
        explicit Held(typename ServiceInstall<Owner>::Service& service) : Install(service) {}
        ServiceInstall<Owner> Install;
    };

    std::vector<std::unique_ptr<AnyInstall>> installs;
};

}  // namespace engine

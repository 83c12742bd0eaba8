/*
 * Picks the folder for the app's saved state and creates it on demand. Resolve takes the first
 * source that applies: the explicit override, then XDG_DATA_HOME, then the home folder, which
 * falls back from HOME to the account record and last to the current directory. Variables are read
 * through the lookup passed in, and Resolve itself creates nothing on disk; that is left to
 * Ensure.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

std::optional<std::filesystem::path> AbsoluteVariable(const EnvironmentLookup& environment,
                                                      const char* name) {
    const auto value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path path(*value);
    // A relative base directory is invalid by the base-directory convention and is ignored.
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

std::filesystem::path HomeFolder(const EnvironmentLookup& environment) {
    if (auto home = AbsoluteVariable(environment, "HOME")) {
        return *home;
    }
    // A process started without HOME (a service, a stripped environment) still has an account.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry gives return code 0 and a null result, so both are tested.
    // The strings in entry point into buffer, so the path must be built before buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::filesystem::current_path();
}

}  // namespace

EnvironmentLookup SystemEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

DataFolder DataFolder::Resolve(std::string_view overridePath,
                               const EnvironmentLookup& environment) {
    if (!overridePath.empty()) {
        std::error_code error;
        auto absolute = std::filesystem::absolute(std::filesystem::path(overridePath), error);
        // When the absolute form cannot be worked out, the path is kept as given and may still be
        // relative.
        return DataFolder(error ? std::filesystem::path(overridePath) : absolute);
    }
    if (auto dataHome = AbsoluteVariable(environment, "XDG_DATA_HOME")) {
        return DataFolder(*dataHome / APP_FOLDER_NAME);
    }
    return DataFolder(HomeFolder(environment) / ".local" / "share" / APP_FOLDER_NAME);
}

bool DataFolder::Ensure() const {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return true;
    }
    // This call resets whatever error the probe above left, so the test below judges the creation
    // alone.
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path)) {
        engine::Log::Error(
            "Cannot create the data folder " + path.string() + ": " +
            (error ? error.message() : std::string("a file of that name is in the way")));
        return false;
    }
    return true;
}

}  // namespace engine::platform

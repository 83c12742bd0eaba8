#pragma once
// The per-app data folder: where the preference store, the analytics buffer and any other saved
// state live.
//
// Without a setting it is $XDG_DATA_HOME/pim, or $HOME/.local/share/pim when XDG_DATA_HOME is
// unset, empty or relative; the app's --data-dir replaces it. The folder is not created until
// something needs to write into it (Ensure()).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::platform {

// Reads one environment variable; empty optional when it is unset. Tests pass a table instead
// of the process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
EnvironmentLookup SystemEnvironment();

class DataFolder {
public:
    static constexpr std::string_view APP_FOLDER_NAME = "pim";

    // The folder for this run: `overridePath` when it is not empty (made absolute against the
    // current directory now, so a later change of directory does not move it), otherwise the
    // per-user default found through `environment`.
    static DataFolder Resolve(std::string_view overridePath,
                              const EnvironmentLookup& environment = SystemEnvironment());

    explicit DataFolder(std::filesystem::path path) : path(std::move(path)) {}

    const std::filesystem::path& Path() const { return path; }
    // A file directly inside the folder.
    std::filesystem::path File(std::string_view fileName) const { return path / fileName; }

    // Creates the folder and its parents if they are missing. On failure it logs an error naming
    // the folder and the reason, and returns false; it tries again on the next call.
    bool Ensure() const;

private:
    std::filesystem::path path;
};

}  // namespace engine::platform

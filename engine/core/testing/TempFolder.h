#pragma once
// A fresh, empty folder of its own under the system's temporary directory, removed with
// everything in it when the TempFolder is destroyed. For tests and benchmarks that need real
// files: each instance gets a new name, so runs of several builds at once, repeated cases and
// parallel test processes never share a folder. Needs nothing of the test framework.
//
// Fails loudly: when the system gives no folder the constructor throws
// std::filesystem::filesystem_error, so nothing ever writes into the working directory instead.

#include <cerrno>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::testing {

class TempFolder {
public:
    // The folder is named "<label>-XXXXXX", the X's made unique; the label only tells a person
    // which program left a folder behind after a crash.
    explicit TempFolder(std::string_view label = "pim-test") {
        std::string pattern =
            std::filesystem::temp_directory_path() / (std::string(label) + "-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error(
                "cannot make a temporary folder", pattern,
                std::error_code(errno, std::generic_category()));
        }
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    // The folder's path.
    const std::filesystem::path& Path() const { return path; }
    // `name` inside the folder; nothing is made there.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path / name; }

private:
    std::filesystem::path path;
};

}  // namespace engine::testing

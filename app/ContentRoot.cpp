/*
 * Finds the content folder by testing the requested path alone, or else a fixed list of places in
 * order.
 */
#include "app/ContentRoot.h"

#include <system_error>

namespace pim::app {
namespace {

bool IsFolder(const std::filesystem::path& path) {
    // With an error code is_directory does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}

}  // namespace

std::optional<std::filesystem::path> FindContentRoot(std::string_view requested) {
    if (!requested.empty()) {
        const std::filesystem::path path(requested);
        // A wrong request gives nullopt and never falls back to the other places.
        return IsFolder(path) ? std::optional(path) : std::nullopt;
    }
    const std::filesystem::path programFolder = ProgramFolder();
    for (const std::filesystem::path& candidate :
         {programFolder / "content", programFolder / ".." / "share" / "pim" / "content",
          std::filesystem::path(PIM_SOURCE_CONTENT_DIR)}) {
        if (!candidate.empty() && IsFolder(candidate)) {
            // Normalising turns "/usr/bin/../share/pim/content" into "/usr/share/pim/content".
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

}  // namespace pim::app

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pim::app {

// Where the game's content is: `requested` when given (it must be a folder), else the first of
// "content" beside the program, "../share/pim/content" beside it, and the source tree's content
// folder the program was built from. Nullopt when none is a folder.
std::optional<std::filesystem::path> FindContentRoot(std::string_view requested);

}  // namespace pim::app

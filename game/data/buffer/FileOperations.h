#pragma once

// File steps of the two file stores (internal to the buffer library).
//
// Each returns std::nullopt on success or a message naming the path and the system's reason.
// None throws, and none waits: every open is non-blocking and only a regular file is read or
// written (a FIFO that no one writes to, or a device, in a file's place fails the step). A failed
// step leaves the file as it was before the step, as far as the file system allows: an append that
// cannot be completed is cut back off, and a replacement that cannot be completed never touches the
// old file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Nox::Data::Buffer::detail {

using FileError = std::optional<std::string>;

// Whether something exists at `path` (a file, or anything else that then fails to read).
bool Exists(const std::filesystem::path& path);

// What ReadFileStart found at a path.
struct FileStart {
    std::string Content;      // the file's first bytes, at most the number asked for
    bool Whole = true;        // false when the file holds more than Content
    bool NotRegular = false;  // something other than a regular file is there; nothing was read
    FileError Error;          // why nothing was read
};

// Reads at most `maxBytes` from the start of the regular file at `path` (a link to one is
// followed). Anything else there (a FIFO, a device, a directory, a link to one of them) is
// refused without waiting and without reading.
FileStart ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// Creates an empty file when none exists; leaves an existing one alone.
FileError CreateEmptyFile(const std::filesystem::path& path);

// Appends `bytes` at the end of the file (creating it when missing), then closes it.
FileError AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file's content by `bytes`: writes them to `path` + ".tmp" in the same folder,
// flushes that to the disk and renames it over `path`. A process killed at any point leaves
// either the old or the new content at `path`, never a mix or a cut.
FileError ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Cuts the file down to its first `length` bytes.
FileError CutFile(const std::filesystem::path& path, std::size_t length);

// The temporary file that ReplaceFile writes beside `path`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

}  // namespace Nox::Data::Buffer::detail

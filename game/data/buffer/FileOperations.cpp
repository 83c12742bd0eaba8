#include "game/data/buffer/FileOperations.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Nox::Data::Buffer::detail {

namespace {

std::string Describe(std::string_view action, const std::filesystem::path& path, int error) {
    return std::string(action) + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor on every path out of a step.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { Reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    [[nodiscard]] int Get() const { return fd; }

    // Closes the one held, if any, and holds `newFd`.
    void Reset(int newFd) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = newFd;
    }

    // Closes now, so a failing close (a deferred write error) is reported; 0 or errno.
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd = -1;
};

// Writes every byte, going on after short writes and interrupts; 0 or errno.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Opens the regular file at `path` with `flags`, never waiting (a FIFO without a writer opens at
// once for reading, and one without a reader fails for writing). Anything but a regular file is
// closed again unread and reported; `notRegular` then says so.
FileError OpenRegular(const std::filesystem::path& path, int flags, Descriptor& file,
                      bool* notRegular = nullptr) {
    file.Reset(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        const int error = errno;
        if (notRegular != nullptr && error == ENXIO) {
            *notRegular = true;
        }
        return Describe("Unable to open", path, error);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return Describe("Unable to open", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        file.Reset(-1);
        if (notRegular != nullptr) {
            *notRegular = true;
        }
        return "Unable to open " + path.string() + ": not a regular file";
    }
    return std::nullopt;
}

}  // namespace

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

FileStart ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
    FileStart start;
    Descriptor file;
    if ((start.Error = OpenRegular(path, O_RDONLY, file, &start.NotRegular))) {
        return start;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && info.st_size > 0) {
        start.Content.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
    }
    std::array<char, 1 << 16> chunk{};
    while (true) {
        // One byte past the limit tells whether the file holds more.
        const auto wanted = std::min(chunk.size(), maxBytes + 1 - start.Content.size());
        const auto got = ::read(file.Get(), chunk.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            start.Error = Describe("Unable to read", path, errno);
            start.Content.clear();
            return start;
        }
        if (got == 0) {
            return start;
        }
        start.Content.append(chunk.data(), static_cast<std::size_t>(got));
        if (start.Content.size() > maxBytes) {
            start.Content.resize(maxBytes);
            start.Whole = false;
            return start;
        }
    }
}

FileError CreateEmptyFile(const std::filesystem::path& path) {
    Descriptor file;
    if (auto error = OpenRegular(path, O_WRONLY | O_CREAT, file)) {
        return error;
    }
    if (const int error = file.Close()) {
        return Describe("Unable to create", path, error);
    }
    return std::nullopt;
}

FileError AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
    Descriptor file;
    if (auto error = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, file)) {
        return error;
    }
    // The size before the write is where a failed write is cut back to, so a half-written record
    // never sits in front of the records appended after it.
    const auto before = ::lseek(file.Get(), 0, SEEK_END);
    int error = WriteAll(file.Get(), bytes);
    if (error != 0 && before >= 0) {
        (void)::ftruncate(file.Get(), before);
    }
    if (error == 0) {
        error = file.Close();
    }
    if (error != 0) {
        return Describe("Unable to write", path, error);
    }
    return std::nullopt;
}

FileError ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const auto temporary = TemporaryPathFor(path);
    {
        Descriptor file;
        if (auto error = OpenRegular(temporary, O_WRONLY | O_CREAT | O_TRUNC, file)) {
            return error;
        }
        int error = WriteAll(file.Get(), bytes);
        if (error == 0 && ::fsync(file.Get()) != 0) {
            error = errno;
        }
        if (error == 0) {
            error = file.Close();
        }
        if (error != 0) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Describe("Unable to write", temporary, error);
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Describe("Unable to replace", path, error);
    }
    return std::nullopt;
}

FileError CutFile(const std::filesystem::path& path, std::size_t length) {
    if (::truncate(path.c_str(), static_cast<off_t>(length)) != 0) {
        return Describe("Unable to cut", path, errno);
    }
    return std::nullopt;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    auto temporary = path;
    temporary += ".tmp";
    return temporary;
}

}  // namespace Nox::Data::Buffer::detail

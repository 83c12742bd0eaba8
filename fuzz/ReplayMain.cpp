// Entry point of every fuzz target built without libFuzzer: feeds each file named on the command
// line, and each regular file directly inside a folder named there (in name order), to the
// target once. It fails when it is given nothing, when a path cannot be read or when a folder
// holds no file, so a missing or emptied sample folder cannot pass as a clean run; the target
// itself aborts on a broken property.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(input),
                            std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::printf("replayed %s (%zu bytes)\n", file.c_str(), bytes.size());
    return true;
}

// The files an argument stands for: the regular files directly inside a folder, in name order,
// or the argument itself. An unreadable or empty folder gives none.
std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& argument) {
    std::error_code error;
    if (!std::filesystem::is_directory(argument, error)) {
        return {argument};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argument, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argument.c_str());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argc > 0 ? argv[0] : "replay");
        return 1;
    }
    bool ok = true;
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const auto files = InputsOf(argv[i]);
        ok = ok && !files.empty();
        for (const auto& file : files) {
            if (Replay(file)) {
                ++replayed;
            } else {
                ok = false;
            }
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return ok ? 0 : 1;
}

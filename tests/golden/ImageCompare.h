#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pim::golden {

// An RGBA picture, rows from the top.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// The PNG at `path`, or nothing when it cannot be read.
std::optional<Image> LoadPng(const std::filesystem::path& path);
bool SavePng(const Image& image, const std::filesystem::path& path);

// How far two pictures of one size are apart: pixels with any channel more than `tolerance`
// (0..255) off, the largest difference of any channel, and a picture of where they differ
// (red where over the tolerance, dimmed grey elsewhere).
struct Difference {
    bool SameSize = false;
    long PixelsOver = 0;
    int Largest = 0;
    Image Map;
};
Difference Compare(const Image& expected, const Image& actual, int tolerance);

}  // namespace pim::golden

/*
 * Turns 16 random bytes into UUID text. NewUuid fills them with getrandom, or with
 * std::random_device if that gives up, and FormatUuidV4 stamps the fixed bits and prints hex.
 */
#include "engine/platform/Uuid.h"

#include <cstddef>
#include <random>
#include <sys/random.h>

namespace engine::platform {
namespace {

bool FillFromSystem(std::array<std::uint8_t, 16>& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        // A call may deliver fewer bytes than asked, so the loop resumes at the offset reached. An
        // error ends it, and NewUuid then overwrites all 16 bytes.
        if (got <= 0) {
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::string FormatUuidV4(std::array<std::uint8_t, 16> bytes) {
    // 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(DIGITS[bytes[i] >> 4]);
        text.push_back(DIGITS[bytes[i] & 0x0F]);
    }
    return text;
}

std::string NewUuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (!FillFromSystem(bytes)) {
        std::random_device device;
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    return FormatUuidV4(bytes);
}

}  // namespace engine::platform

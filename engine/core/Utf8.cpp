/*
 * Measures, cuts and filters UTF-8 text without splitting a code point. SequenceLength is the
 * strict test that Clean, Head and HeadBytes step with, and each of them moves on by one byte
 * where it reports a broken sequence. CodePointCount and DropLast look only at the continuation
 * bit pattern and decode nothing.
 */
#include "engine/core/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace engine::utf8 {

namespace {
bool IsContinuation(const unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length of the well-formed sequence starting at `at`, or 0 when it is broken.
std::size_t SequenceLength(std::string_view text, const std::size_t at) {
    // Builds the code point while checking it: C3 A9 gives 3 from the lead, then (3 << 6) | 0x29 =
    // 0xE9, length 2.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80U) {
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        codePoint = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        codePoint = lead & 0x07U;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to length - 1 bytes past the lead.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const auto byte = static_cast<unsigned char>(text[at + index]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr std::uint32_t LOWEST[] = {0, 0, 0x80, 0x800, 0x10000};
    // LOWEST is indexed by length, so C0 80 decodes to 0, is below 0x80 and fails as overlong.
    if (codePoint < LOWEST[length] || codePoint > 0x10FFFFU ||
        (codePoint >= 0xD800U && codePoint <= 0xDFFFU)) {
        return 0;
    }
    return length;
}
}  // namespace

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        if (!IsContinuation(static_cast<unsigned char>(byte))) {
            ++count;
        }
    }
    return count;
}

std::string DropLast(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // For 61 C3 A9, `end` steps back from A9 to the lead byte C3, and the result is the single
    // byte 61.
    std::size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) {
        --end;
    }
    return std::string(text.substr(0, end));
}

std::string Clean(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            // Skipping just one byte lets a good character right after a broken one survive: E2 82
            // 61 yields 61.
            ++at;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        if (length > 1 || (lead >= 0x20U && lead != 0x7FU)) {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string_view Head(std::string_view text, const std::size_t limit) {
    std::size_t at = 0;
    for (std::size_t count = 0; count < limit && at < text.size(); ++count) {
        // The minimum of 1 guarantees progress on a broken byte, for which SequenceLength gives 0.
        at += std::max<std::size_t>(SequenceLength(text, at), 1);
    }
    return text.substr(0, at);
}

std::string_view HeadBytes(std::string_view text, const std::size_t maxBytes) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = at + std::max<std::size_t>(SequenceLength(text, at), 1);
        // Tested before advancing: with a limit of 3, a one-byte character followed by a
        // three-byte one keeps only the first, since 4 > 3.
        if (next > maxBytes) {
            break;
        }
        at = next;
    }
    return text.substr(0, at);
}

}  // namespace engine::utf8

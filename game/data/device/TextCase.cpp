/*
 * Lower-cases byte by byte in its own by-value copy, so the text the caller holds is not changed.
 */
#include "game/data/device/TextCase.h"

namespace Nox::Data::Device::detail {

std::string ToLowerAscii(std::string text) {
    for (auto& character : text) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace Nox::Data::Device::detail

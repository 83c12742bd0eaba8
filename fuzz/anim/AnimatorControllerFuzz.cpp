// Arbitrary text fed to the animation-controller reader: it must never throw or crash; what it
// cannot read is listed among its problems.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static_cast<void>(engine::AnimatorController::FromJsonText(text));
    return 0;
}

#include "engine/core/detail/ComponentTypes.h"

#include <typeindex>
#include <unordered_map>

namespace engine::detail {

std::uint32_t ConcreteTypeNumber(const std::type_info& type) {
    // Never destroyed, for the same reason as the answers.
    static auto* numbers = new std::unordered_map<std::type_index, std::uint32_t>();
    const auto [at, added] =
        numbers->try_emplace(std::type_index(type), static_cast<std::uint32_t>(numbers->size()));
    return at->second;
}

}  // namespace engine::detail

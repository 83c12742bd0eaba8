/*
 * Builds a key-to-text map out of parsed JSON, logging and skipping entries that are not text, and
 * fills numbered placeholders in a text.
 */
#include "engine/text/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::text {

StringTable StringTable::FromJson(const nlohmann::ordered_json& json, const std::string_view file) {
    if (!json.is_object()) {
        Log::Warning(std::string(file) + ": a string table is one object of texts by key, not " +
                     json.type_name());
        return {};
    }
    Entries entries;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            Log::Warning(std::string(file) + ": the text of '" + key + "' must be text, not " +
                         value.type_name() + "; the key is left out");
            continue;
        }
        entries.emplace(key, value.get<std::string>());
    }
    return StringTable(std::move(entries));
}

// The pointer aims into this table's own map, so it must not be used after the table is destroyed
// or assigned over.
const std::string* StringTable::Find(const std::string_view key) const {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

// Makes one pass over the template, so braces inside an inserted argument are not expanded again.
// With the single argument "1", "Nivå {0}" becomes "Nivå 1", while "{1}" and "{10}" are copied as
// written.
std::string FormatText(const std::string_view text, const std::span<const std::string> arguments) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool placeholder = text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' &&
                                 text[i + 1] <= '9' && text[i + 2] == '}';
        const auto index = placeholder ? static_cast<std::size_t>(text[i + 1] - '0') : 0;
        if (placeholder && index < arguments.size()) {
            out += arguments[index];
            // Steps onto the closing brace; the loop's own ++i then passes it.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace engine::text

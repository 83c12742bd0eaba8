#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::text {

// One language's texts: key -> UTF-8 text, as a data asset holds them, one JSON object of string
// members: {"menu.save": "Spara", "level.name": "Nivå {0}"}.
class StringTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    StringTable() = default;
    explicit StringTable(Entries entries) : entries(std::move(entries)) {}

    // Reads a table from a data asset's JSON. A member whose value is not text is reported (a
    // warning naming `file` and the key) and left out; anything but an object is reported and
    // gives an empty table.
    static StringTable FromJson(const nlohmann::ordered_json& json, std::string_view file);

    // The text of `key`, or null.
    const std::string* Find(std::string_view key) const;
    std::size_t Size() const { return entries.size(); }
    const Entries& All() const { return entries; }

private:
    Entries entries;
};

// `text` with each "{0}" .. "{9}" replaced by that argument; a placeholder without an argument
// stays as it is written, so a missing number shows rather than vanishes.
std::string FormatText(std::string_view text, std::span<const std::string> arguments);

}  // namespace engine::text

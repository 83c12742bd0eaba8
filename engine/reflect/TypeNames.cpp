#include "engine/reflect/TypeNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace engine {

namespace {

// The folders under engine/ that hold registered types; a new module adds its folder here.
constexpr std::array<std::string_view, 14> kEngineModules = {
    "anim",      "audio",     "content",  "core",    "input",  "nav",  "particles",
    "physics2d", "physics3d", "platform", "reflect", "render", "text", "ui"};

constexpr std::array<std::string_view, 15> kGameNamespaces = {
    "Pim",        "Pim.AI",          "Pim.Audio",       "Pim.Events",    "Pim.Inputs",
    "Pim.Tweaks", "Pim.UI",          "Pim.Users",       "Pim.Utils",     "pim",
    "Nox.Data",   "Nox.Data.Buffer", "Nox.Data.Device", "Nox.Data.Util", "Test"};

bool IsGameNamespace(std::string_view name) {
    return std::find(kGameNamespaces.begin(), kGameNamespaces.end(), name) != kGameNamespaces.end();
}

std::vector<std::string_view> Split(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

bool IsIdentifier(std::string_view part) {
    if (part.empty() || std::isalpha(static_cast<unsigned char>(part.front())) == 0) {
        return false;
    }
    return std::all_of(part.begin(), part.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
}

bool IsUpperCamel(std::string_view part) {
    return IsIdentifier(part) && std::isupper(static_cast<unsigned char>(part.front())) != 0 &&
           part.find('_') == std::string_view::npos;
}

// Whether parts[from...] is one type name, with at most one member type after it when allowed.
bool IsTypeTail(const std::vector<std::string_view>& parts, std::size_t from, bool mayBeMember) {
    const std::size_t left = parts.size() - from;
    if (left == 0 || left > (mayBeMember ? 2U : 1U) || !IsUpperCamel(parts[from])) {
        return false;
    }
    return left == 1 || IsIdentifier(parts[from + 1]);
}

}  // namespace

bool IsValidTypeName(std::string_view name, bool mayBeMember) {
    const std::vector<std::string_view> parts = Split(name);
    if (parts.size() >= 3 && parts[0] == "engine") {
        return std::find(kEngineModules.begin(), kEngineModules.end(), parts[1]) !=
                   kEngineModules.end() &&
               IsTypeTail(parts, 2, mayBeMember);
    }
    // A type is never named like a namespace of the list ("Pim.Utils" is no type in Pim).
    if (IsGameNamespace(name)) {
        return false;
    }
    // A namespace is one, two or three parts long; a name fits when some split of it works.
    for (std::size_t length = 1; length <= 3 && length < parts.size(); ++length) {
        std::size_t size = length - 1;
        for (std::size_t i = 0; i < length; ++i) {
            size += parts[i].size();
        }
        const std::string_view prefix = name.substr(0, size);
        if (IsGameNamespace(prefix) && IsTypeTail(parts, length, mayBeMember)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine

/*
 * Turns scene, level and game happenings into ViewEvent and CustomEvent objects and passes them to
 * DataClient. The static operations look up the live manager through Tracker() and forward to its
 * member functions, doing nothing when there is none. Text values of custom events run through
 * NormalizeText, which decodes UTF-8 one code point at a time, lowers it, and keeps it, replaces
 * it or drops it. Awake registers the component as the single instance, which is what Tracker()
 * later finds.
 */
#include "game/data/StatisticsManager.h"

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StringHelpers.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/CustomEvent.h"
#include "game/data/DataClient.h"
#include "game/data/ViewEvent.h"
#include "game/framework/GameSingleton.h"
#include "game/framework/LogValue.h"

namespace Pim {

namespace {

using engine::Joined;

// The next code point of UTF-8 `text` at `at` (advanced past it); nullopt for a byte that does
// not begin a well-formed sequence (advanced by one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    // The caller must ensure at < text.size(), as NormalizeText's loop condition does.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t point = 0;
    // Smallest code point that really needs a sequence of this length; anything below it was
    // encoded with too many bytes.
    char32_t least = 0;
    // The high bits of the lead byte give the length and the rest start the code point: 0xC3 means
    // two bytes and leaves 3.
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        point = lead & 0x1FU;
        least = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        point = lead & 0x0FU;
        least = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        point = lead & 0x07U;
        least = 0x10000;
    } else {
        ++at;
        return std::nullopt;
    }
    // Tested before the loop so that text[at + i] stays inside the text when a sequence is cut off
    // at the end.
    if (at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0U) != 0x80U) {
            // Only the lead byte is skipped, because the byte that broke the sequence may itself
            // begin a character: in 0xC3 0x41 the first byte is dropped and "A" is still read.
            ++at;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: for 0xC3 0xA9, (3 << 6) | 0x29 gives 0xE9, "é".
        point = (point << 6U) | (next & 0x3FU);
    }
    // Rejects overlong forms (0xC0 0xAF would decode to 0x2F, below 0x80), values beyond Unicode's
    // range and the UTF-16 surrogates.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++at;
        return std::nullopt;
    }
    at += length;
    return point;
}

// Lower case, for the characters whose lower case can survive the filter: ASCII, Latin-1, the
// two ligatures and the signs whose lower case is a plain letter. Every other character is
// removed by the filter whatever its case.
char32_t ToLower(char32_t point) {
    // In both ranges the lower case lies 0x20 higher, as 0xC9 "É" to 0xE9 "é". 0xD7 is the
    // multiplication sign, not a letter, and would turn into the division sign.
    if ((point >= U'A' && point <= U'Z') || (point >= 0xC0 && point <= 0xDE && point != 0xD7)) {
        return point + 0x20;
    }
    // These lower cases are not 0x20 away, so each needs its own entry.
    switch (point) {
        case 0x0152:  // Œ
            return 0x0153;
        case 0x0178:  // Ÿ
            return 0xFF;
        case 0x0130:  // İ
            return U'i';
        case 0x212A:  // Kelvin sign
            return U'k';
        case 0x212B:  // Angstrom sign
            return 0xE5;
        default:
            return point;
    }
}

// Steps 2 to 4 for one lower-case character: what it stands for in the result (maybe nothing).
std::string_view Replacement(char32_t point) {
    // Expects the output of ToLower, so only lower-case forms are listed. An empty result means
    // the character is dropped when the caller appends it.
    switch (point) {
        case 0xE6:  // æ
            return "ae";
        case 0x0153:  // œ
            return "oe";
        case U' ':
            return "-";
        case 0xF1:  // ñ
            return "n";
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
        case 0xE4:
        case 0xE5:
            return "a";
        case 0xF2:
        case 0xF3:
        case 0xF4:
        case 0xF5:
        case 0xF6:
            return "o";
        case 0xE7:
            return "c";
        case 0xE8:
        case 0xE9:
        case 0xEA:
        case 0xEB:
            return "e";
        case 0xEC:
        case 0xED:
        case 0xEE:
        case 0xEF:
            return "i";
        case 0xFD:
        case 0xFF:
            return "y";
        case 0xF9:
        case 0xFA:
        case 0xFB:
        case 0xFC:
            return "u";
        default:
            break;
    }
    return {};
}

}  // namespace

StatisticsManager* StatisticsManager::Tracker() {
    return Utils::GameSingleton<StatisticsManager>::Find();
}

void StatisticsManager::TrackLevel(std::int32_t levelNumber) {
    if (StatisticsManager* tracker = Tracker()) {
        tracker->TrackPageView(Joined(LevelNamePrefix, std::to_string(levelNumber)));
    }
}

void StatisticsManager::TrackLevel(std::string_view levelName) {
    if (StatisticsManager* tracker = Tracker()) {
        tracker->TrackPageView(levelName);
    }
}

void StatisticsManager::TrackEvent(std::string_view eventName) {
    if (StatisticsManager* tracker = Tracker()) {
        tracker->TrackCustomEvent(eventName);
    }
}

void StatisticsManager::TrackPageView(std::string_view sceneName) {
    const Nox::Data::ViewEvent view{std::string(SCENE_VIEW_EVENT_NAME), std::string(sceneName),
                                    std::string(SCENE_VIEW_TYPE)};
    Nox::Data::DataClient::TrackView(view);
    if (DebugOutput) {
        engine::Log::Debug(
            Joined(Joined("Tracking view-event, name: scene-view, viewId: ", view.GetViewId()),
                   Joined(", viewType: ", view.GetViewType())),
            &GetGameObject());
    }
}

void StatisticsManager::TrackCustomEvent(std::string_view eventName,
                                         const ContextParameters* contextParameters) {
    Nox::Data::CustomEvent custom{std::string(eventName)};
    if (contextParameters != nullptr) {
        for (const auto& [key, value] : *contextParameters) {
            // The try sits inside the loop, so a duplicate key thrown by the event costs only that
            // one value and the later ones are still added.
            try {
                if (std::holds_alternative<std::monostate>(value)) {
                    if (DebugOutput) {
                        engine::Log::Debug(
                            Joined("Tracking Custom, context parameter value is null for key: ",
                                   Joined(key, ", skipping")),
                            &GetGameObject());
                    }
                } else if (const auto* text = std::get_if<std::string>(&value)) {
                    // Only the value is normalised; the key goes in as given.
                    custom.AddCustomStringValue(key, NormalizeText(*text));
                } else if (const auto* number = std::get_if<double>(&value)) {
                    custom.AddCustomDoubleValue(key, *number);
                } else if (const auto* single = std::get_if<float>(&value)) {
                    custom.AddCustomDoubleValue(key, static_cast<double>(*single));
                } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
                    custom.AddCustomDoubleValue(key, static_cast<double>(*integer));
                } else {
                    // Just the 64-bit integer and the Boolean reach this branch. std::visit must
                    // still compile for each alternative, hence the monostate case although
                    // missing values were handled above.
                    const std::string shown = std::visit(
                        [](const auto& held) -> std::string {
                            using Held = std::decay_t<decltype(held)>;
                            if constexpr (std::is_same_v<Held, std::monostate>) {
                                return "null";
                            } else {
                                return Utils::LogValue(held).TextOr("null");
                            }
                        },
                        value);
                    Error(Joined(Joined("Trying to log custom value to a Custom tracking event "
                                        "but the type is unknown, key: ",
                                        key),
                                 Joined(", value: ", shown)));
                }
            } catch (const std::invalid_argument& duplicate) {
                Error(duplicate.what());
            }
        }
    }
    // Stands after the loop and outside the try, so the event goes out even if all its values were
    // skipped or rejected.
    Nox::Data::DataClient::TrackCustom(custom);
    if (DebugOutput) {
        engine::Log::Debug(Joined("Tracking custom-event, name: ", custom.GetName()),
                           &GetGameObject());
    }
}

// 1. lower-case; 2. the ligatures, ñ and the space; 3. the accented vowels and ç; 4. keep only
// 0-9, a-z and "-". Each character is handled in one pass, since every step maps single
// characters and never makes a character that an earlier step would change again.
std::string StatisticsManager::NormalizeText(std::optional<std::string_view> text) {
    if (!text) {
        return {};
    }
    std::string normalized;
    // The result never needs more bytes than the input: "æ" takes two bytes and becomes the two of
    // "ae", and other kept characters shrink or stay equal. One reservation is therefore enough.
    normalized.reserve(text->size());
    std::size_t at = 0;
    while (at < text->size()) {
        const auto decoded = NextCodePoint(*text, at);
        if (!decoded) {
            // NextCodePoint has already moved past the bad byte, so continuing cannot loop
            // forever.
            continue;
        }
        // Lowering comes first because the filter and Replacement know only lower-case forms. "Été
        // 1!" becomes "ete-1": both accented letters turn into "e", the space into "-", and "!" is
        // dropped.
        const char32_t point = ToLower(*decoded);
        if ((point >= U'0' && point <= U'9') || (point >= U'a' && point <= U'z') || point == U'-') {
            normalized += static_cast<char>(point);
            continue;
        }
        normalized += Replacement(point);
    }
    return normalized;
}

void StatisticsManager::Awake() {
    const StatisticsManager* existing = Tracker();
    // Comparing with this avoids a warning when the lookup already returns this very component.
    if (existing != nullptr && existing != this) {
        engine::Log::Warning(
            "[StatisticsManager] A StatisticsManager already exists, destroying this one.",
            &GetGameObject());
    }
    // Comes after the warning because a duplicate's object, which the warning refers to, is
    // destroyed under this policy.
    Utils::GameSingleton<StatisticsManager>::Keep(*this, engine::DuplicatePolicy::DestroyObject,
                                                  Utils::SingletonHome::OwnObject);
}

void StatisticsManager::Reflect(engine::TypeBuilder<StatisticsManager>& type) {
    type.Name("Pim.StatisticsManager")
        .Base<Utils::CustomComponent>()
        .Field("DebugOutput", &StatisticsManager::DebugOutput);
}

}  // namespace Pim

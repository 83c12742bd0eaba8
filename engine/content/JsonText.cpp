/*
 * Turns JSON text into a document and every failure on the way, parser exceptions included, into
 * one warning and a nullopt; the nesting check runs on the raw text first, so an over-deep
 * document is refused before a tree is built for it.
 */
#include "engine/content/JsonText.h"

#include <exception>
#include <string>

#include "engine/core/JsonDepth.h"

namespace engine {

namespace {

// "[json.exception.parse_error.101] parse error at line 1, ..." without the bracketed code.
std::string Readable(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        if (const std::size_t close = text.find("] "); close != std::string::npos) {
            text.erase(0, close + 2);
        }
    }
    return text;
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string_view file,
                                  ContentReporter& reporter) {
    if (JsonNestsDeeperThan(text)) {
        reporter.Warn(
            file, "",
            "malformed JSON: nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        reporter.Warn(file, "", "malformed JSON: " + Readable(error.what()));
    } catch (const std::exception& error) {
        reporter.Warn(file, "", std::string("could not be read: ") + error.what());
    }
    return std::nullopt;
}

}  // namespace engine

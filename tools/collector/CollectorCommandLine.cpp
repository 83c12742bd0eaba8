/*
 * Turns the program's arguments into collector settings, or into a message saying which one was
 * wrong. A single pass splits off a value given after '=', then matches the name; options that
 * need a value fetch it from that split or from the next argument, which moves the loop forward.
 * The first bad argument ends the parse, so a result holds either complete options or an error.
 * When an option is repeated, the last value wins.
 */
#include "tools/collector/CollectorCommandLine.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace pim::tools {
namespace {

// The whole text must be the number: for "80a" from_chars stops at the 'a', short of end, and the
// result is empty. Leading blanks, a leading '+' and numbers too large for the type are refused as
// well.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

CollectorCommandLineResult Fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

CollectorCommandLineResult ParseCollectorCommandLine(std::span<const std::string_view> arguments) {
    CollectorCommandLine options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i];
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--out=a=b" gives the value "a=b". Arguments without the
        // two dashes are left whole.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Call it at most once per option, since taking the next argument advances i. That
        // argument is taken whatever it looks like, which is how "-1" after "--delay" reaches the
        // range check.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                return std::nullopt;
            }
            return arguments[++i];
        };
        // False when a value was attached, so "--drop=yes" matches no branch and ends as an
        // unknown option.
        const auto flag = [&]() { return !inlineValue; };

        if ((name == "--help" || name == "-h") && flag()) {
            // Parsing goes on after this, so a bad argument later in the list still gives an
            // error.
            options.Help = true;
        } else if (name == "--drop" && flag()) {
            options.Settings.Behaviour.DropConnection = true;
        } else if (name == "--host" || name == "--out" || name == "--port-file" ||
                   name == "--model-version") {
            const auto text = value();
            if (!text || text->empty()) {
                return Fail(std::string(name) + " needs a value");
            }
            // The last case stands for "--model-version"; a name added to the condition above
            // needs its own case here, or its value would land in ModelVersion.
            std::string& target = name == "--host"        ? options.Settings.Host
                                  : name == "--out"       ? options.OutputPath
                                  : name == "--port-file" ? options.PortFile
                                                          : options.Settings.ModelVersion;
            // Copies the text, because the views point into the caller's arguments.
            target = std::string(*text);
        } else if (name == "--port") {
            const auto text = value();
            // A missing value and one that is not a number both become an empty optional, so one
            // test and one message cover them together with the range.
            const auto port = text ? ParseNumber<int>(*text) : std::nullopt;
            if (!port || *port < 0 || *port > 65535) {
                return Fail("--port needs a port number from 0 to 65535 (0: any free port)");
            }
            options.Settings.Port = *port;
        } else if (name == "--status") {
            const auto text = value();
            const auto status = text ? ParseNumber<int>(*text) : std::nullopt;
            // Statuses below 200 are interim answers in HTTP, which a client does not take as the
            // final one.
            if (!status || *status < 200 || *status > 599) {
                return Fail("--status needs an HTTP status from 200 to 599");
            }
            options.Settings.Behaviour.Status = *status;
        } else if (name == "--delay") {
            const auto text = value();
            const auto seconds = text ? ParseNumber<double>(*text) : std::nullopt;
            // from_chars also reads "inf" and "nan" as doubles. The finite test is what stops
            // them, as neither infinity nor NaN is below 0.
            if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0) {
                return Fail("--delay needs a number of seconds, 0 or more");
            }
            options.Settings.Behaviour.DelaySeconds = *seconds;
        } else {
            // No value was fetched on this path, so i still points at the option, and the message
            // shows it as typed, with any "=value" part.
            return Fail("unknown option '" + std::string(arguments[i]) + "' (see --help)");
        }
    }
    return {std::move(options), {}};
}

std::string CollectorUsageText() {
    return "Usage: pim-collector [options]\n"
           "\n"
           "Accepts the game's analytics posts (POST /events, a binary event.EventSeq with\n"
           "Content-Type application/octet-stream and X-Model-Version) and writes every event\n"
           "as one line of JSON. Runs until interrupted (Ctrl-C).\n"
           "\n"
           "  --host ADDRESS        address to listen on (default 127.0.0.1)\n"
           "  --port N              port to listen on; 0 picks a free one (default 0)\n"
           "  --out FILE            append the event lines to FILE ('-': standard output,\n"
           "                        the default)\n"
           "  --port-file FILE      write the port listened on to FILE\n"
           "  --model-version TEXT  refuse (400) posts whose X-Model-Version differs\n"
           "                        (default: any non-empty value)\n"
           "  --status N            answer every good post with status N; only 2xx writes\n"
           "                        its events (default 200)\n"
           "  --delay SECONDS       wait before answering (a slow or hung collector)\n"
           "  --drop                close the connection instead of answering\n"
           "  --help                this text\n"
           "\n"
           "The address listened on is printed to standard error.\n";
}

}  // namespace pim::tools

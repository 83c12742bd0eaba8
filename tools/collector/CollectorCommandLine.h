#pragma once
// The pim-collector command line.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/collector/Collector.h"

namespace pim::tools {

struct CollectorCommandLine {
    CollectorSettings Settings;
    // Where the event lines go, appended; empty or "-": standard output.
    std::string OutputPath;
    // When set, the bound port is written there (one line), for scripts that asked for port 0.
    std::string PortFile;
    bool Help = false;
};

struct CollectorCommandLineResult {
    std::optional<CollectorCommandLine> Options;
    // Set when Options is empty: one line that says what was wrong.
    std::string Error;
};

// Reads the arguments after the program name. Options take their value as the next argument or
// after '=' ("--port 8765", "--port=8765"). Unknown options and malformed values give an error.
CollectorCommandLineResult ParseCollectorCommandLine(std::span<const std::string_view> arguments);

// The text --help prints.
std::string CollectorUsageText();

}  // namespace pim::tools

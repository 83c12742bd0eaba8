/*
 * Passes the command line, without the program name, and one environment variable to Launch, and
 * exits with its result.
 */
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Launch.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const char* endpoint = std::getenv(pim::app::AppOptions::ANALYTICS_ENDPOINT_VARIABLE);
    // An unset variable gives null, which a string_view must not be built from.
    return pim::app::Launch(arguments, endpoint != nullptr ? endpoint : std::string_view{},
                            std::cout, std::cerr);
}

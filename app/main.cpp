#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const char* endpoint = std::getenv(pim::app::AppOptions::ANALYTICS_ENDPOINT_VARIABLE);
    const auto parsed =
        pim::app::ParseCommandLine(arguments, endpoint != nullptr ? endpoint : std::string_view{});
    if (!parsed.Options) {
        std::cerr << "pim: " << parsed.Error << "\n";
        return 2;
    }
    if (parsed.Options->Help) {
        std::cout << pim::app::UsageText();
        return 0;
    }
    // The window arrives later; until then every run is headless.
    return pim::app::RunHeadless(*parsed.Options, std::cout, std::cerr);
}

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const char* endpoint = std::getenv(pim::app::AppOptions::ANALYTICS_ENDPOINT_VARIABLE);
    const auto parsed =
        pim::app::ParseCommandLine(arguments, endpoint != nullptr ? endpoint : std::string_view{});
    if (!parsed.Options) {
        std::cerr << "pim: " << parsed.Error << "\n";
        return 2;
    }
    const pim::app::AppOptions& options = *parsed.Options;
    if (options.Help) {
        std::cout << pim::app::UsageText();
        return 0;
    }
    if (options.Headless || options.NeedsHeadless()) {
        return pim::app::RunHeadless(options, std::cout, std::cerr);
    }
    if (!pim::app::DisplayAvailable()) {
        std::cout << "pim: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window\n";
        return pim::app::RunHeadless(options, std::cout, std::cerr);
    }
    return pim::app::RunWindowed(options, std::cout, std::cerr);
}

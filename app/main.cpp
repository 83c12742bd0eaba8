#include <cstdio>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = pim::app::ParseCommandLine(arguments);
    if (!parsed.Options) {
        std::fprintf(stderr, "pim: %s\n", parsed.Error.c_str());
        return 2;
    }
    if (parsed.Options->Help) {
        std::fputs(pim::app::UsageText().c_str(), stdout);
        return 0;
    }
    std::puts("pim: the engine is not built yet; nothing to run.");
    return 0;
}

/*
 * Turns the command line into one run and one exit code. A parse error or a help request ends
 * here; otherwise the headless run or the windowed one supplies the code.
 */
#include "app/Launch.h"

#include <optional>
#include <ostream>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/WindowedRun.h"

namespace pim::app {

int Launch(std::span<const std::string_view> arguments, std::string_view environmentEndpoint,
           std::ostream& out, std::ostream& errors) {
    const auto parsed = ParseCommandLine(arguments, environmentEndpoint);
    if (!parsed.Options) {
        errors << "pim: " << parsed.Error << "\n";
        return 2;
    }
    const AppOptions& options = *parsed.Options;
    if (options.Help) {
        out << UsageText();
        return 0;
    }
    // Tested before the display, so a run that must be headless never tries to open a window.
    if (options.Headless || options.NeedsHeadless()) {
        return RunHeadless(options, out, errors);
    }
    // The one place the loop is chosen: a window when one can open, else headless.
    if (!DisplayAvailable()) {
        out << "pim: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window\n";
        return RunHeadless(options, out, errors);
    }
    // An empty result means no window was made. Content that fails to open behind a window gives
    // 1, which is returned without a headless retry.
    if (const std::optional<int> windowed = RunWindowed(options, out, errors)) {
        return *windowed;
    }
    out << "pim: no window could open; running headless instead\n";
    return RunHeadless(options, out, errors);
}

}  // namespace pim::app

#pragma once
// The game in a window: real frame times, SDL's events as input, sound through the sound card.

#include <iosfwd>
#include <optional>

#include "app/CommandLine.h"

namespace pim::app {

// Whether a window can open here at all: a display named by DISPLAY or WAYLAND_DISPLAY.
bool DisplayAvailable();

// Opens a window (at the --size asked for, else DEFAULT_WINDOW_SIZE, fitted to the screen; with
// a minimum size and the game's icon) and plays from the first scene (GameRuntime::Open says which)
// until the window closes, then quits the game as the headless run does. A --level that cannot be
// opened is said on `out` once, and the game stays in the menu. Returns the process exit code (0 on
// success, 1 when the content or the scene cannot be opened), or none when no window opens: then
// nothing was said or run, and the caller picks another loop (Launch runs headless).
std::optional<int> RunWindowed(const AppOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace pim::app

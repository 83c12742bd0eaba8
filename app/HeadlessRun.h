#pragma once
// The headless run: the game without a window, sound card or network, stepped at a fixed frame
// time so that two runs with the same content and options do exactly the same.

#include <iosfwd>

#include "app/CommandLine.h"

namespace pim::app {

// Loads the content, opens the first scene of the build list (or options.Scene), runs the
// frames the options ask for, tells the game it is quitting, saves, and prints one line that
// says what the run did. Returns the process exit code: 0 on success, 1 when the content or the
// scene cannot be opened (with a message on `errors`).
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace pim::app

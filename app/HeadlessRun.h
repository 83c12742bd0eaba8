#pragma once
// The headless run: the game without a window, sound card or network, stepped at a fixed frame
// time so that two runs with the same content and options do exactly the same.

#include <iosfwd>

#include "app/CommandLine.h"

namespace pim::app {

// Loads the content, opens its first scene (GameRuntime::Open says which), drawing into an
// off-screen frame of GameRuntime::HEADLESS_WIDTH x HEADLESS_HEIGHT pixels with sound only
// written down; plays options.ScriptFile, saves the screenshots asked for, runs the frames the
// options ask for, tells the game it is quitting, saves, and prints one line that says what the
// run did. Screenshot steps of the script are saved as "<name>.png" (characters other than
// letters, digits, '-' and '_' become '_'), the periodic ones as "frame-NNNNNN.png" after the
// frame they show. Bad script entries are reported and left out. A --level that cannot be opened
// ends the run after the frame that found out. Returns the process exit code: 0 on success, 1
// (with a message on `errors`) when the content, the scene, the script file, the screenshot
// folder or the --level cannot be opened.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace pim::app

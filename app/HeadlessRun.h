#pragma once
// The headless run: the game without a window, sound card or network, stepped at a fixed frame
// time so that two runs with the same content and options do exactly the same.

#include <functional>
#include <iosfwd>

#include "app/CommandLine.h"

namespace pim::app {

class GameRuntime;

// Which frames a headless run draws. The pictures it saves are the same either way.
enum class HeadlessDrawing {
    // Only the frames it saves as screenshots: nobody looks at the others, and drawing is most of
    // the cost of a frame. Everything else (scenes, routines, input, the user interface's layout
    // and hit tests) runs every frame.
    SavedFramesOnly,
    // Every frame, as a window would; what the saved frames are compared with.
    EveryFrame,
};

// Loads the content, opens its first scene (GameRuntime::Open says which), drawing into an
// off-screen frame of options.Size (else GameRuntime::HEADLESS_WIDTH x HEADLESS_HEIGHT) pixels
// with sound only written down; plays options.ScriptFile, saves the screenshots asked for, runs
// the frames the options ask for, tells the game it is quitting, saves, and prints one line that
// says what the run did. Screenshot steps of the script are saved as "<name>.png" (characters other
// than letters, digits, '-' and '_' become '_'), the periodic ones as "frame-NNNNNN.png" after the
// frame they show; only those frames are drawn unless `drawing` says otherwise. Bad script entries
// are reported and left out. A --level that cannot be opened ends the run after the frame that
// found out. Returns the process exit code: 0 on success, 1 (with a message on `errors`) when the
// content, the scene, the script file, the screenshot folder or the --level cannot be opened.
// `atEnd`, when set, sees the runtime once after the last frame, before the game is told it is
// quitting: the final state of the scenes, as a test reads it.
int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& errors,
                HeadlessDrawing drawing = HeadlessDrawing::SavedFramesOnly,
                const std::function<void(GameRuntime&)>& atEnd = {});

}  // namespace pim::app

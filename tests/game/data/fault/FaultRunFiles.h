#pragma once
// What the fault test and its child program agree on: the files in the run folder the test hands
// the child, and how a numbered event looks on the wire.
//
// The run folder holds everything one run of the test has: the child's content, its data folder
// (the binary event buffer and the preference store), the sequence file and the tracked log, so
// the child continues where the killed one stopped and nothing is shared between test runs.

namespace pim::fault {

// The child's content: its build list, analytics configuration and scene.
inline constexpr const char* CONTENT_FOLDER = "content";
// The child's data folder (AppOptions::DataDir).
inline constexpr const char* DATA_FOLDER = "data";
// The next sequence number to hand out, as decimal text. The child moves it past a frame's
// numbers before it tracks them, so a number is never handed out twice, kill or not.
inline constexpr const char* SEQUENCE_FILE = "next-sequence.txt";
// One decimal number per line, appended once its event was handed to the client and stored in
// the buffer: the numbers that must reach the collector.
inline constexpr const char* TRACKED_LOG = "tracked.log";

// Each numbered event is a custom event of this name carrying its number as the custom value
// SEQUENCE_KEY (a number, so it arrives as eventValues[].numericValue). Numbers start at 1, since
// a zero would be left off the wire.
inline constexpr const char* EVENT_NAME = "fault-numbered";
inline constexpr const char* SEQUENCE_KEY = "seq";

}  // namespace pim::fault

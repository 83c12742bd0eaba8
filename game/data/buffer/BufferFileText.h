#pragma once

#include "game/data/buffer/BufferFile.h"

namespace Nox::Data::Buffer {

// The store that keeps its events in the file "NoxDataBuffer.txt" in the app's persistent data
// folder: UTF-8 text, one Event per line in the protocol-buffer JSON form, each line ended by
// "\n" (StoredFormats.h).
//
// Start-up parses the lines (within BufferFile's limits). A line that does not parse is reported
// as an error with its text and not held (the file keeps it until the next rewrite). When the
// file does not end with a line terminator, as a kill in the middle of an append leaves it, the
// last line is cut off when it does not parse and given its terminator when it does, before
// anything is appended, so the next line never runs into it. Removals write the whole new content
// beside the file and rename it over the old one, so a kill keeps either the old or the new
// content.
using BufferFileText = FileStore<TextForm>;

}  // namespace Nox::Data::Buffer

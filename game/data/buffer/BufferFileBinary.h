#pragma once

#include "game/data/buffer/BufferFile.h"

namespace Nox::Data::Buffer {

// The store that keeps its events in the file "NoxDataBuffer.bin" in the app's persistent data
// folder: records with no header or trailer, each the varint length of one encoded Event followed
// by its bytes (StoredFormats.h).
//
// Start-up reads the records (within BufferFile's limits). A complete record that does not parse
// is reported as an error and not held (the file keeps it until the next rewrite); a record cut
// short at the end of the file, as a kill in the middle of an append leaves it, is reported and
// cut off the file before anything is appended, so the records appended later stay readable.
// Removals write the whole new content beside the file and rename it over the old one, so a kill
// keeps either the old or the new content.
using BufferFileBinary = FileStore<BinaryForm>;

}  // namespace Nox::Data::Buffer

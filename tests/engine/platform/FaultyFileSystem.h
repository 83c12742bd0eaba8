#pragma once
// Makes SQLite's file writes fail on request, the way a full disk does.
//
// Installing puts a pass-through layer in front of SQLite's default file system (it becomes the
// default, so every connection opened afterwards goes through it). Once the allowed number of
// writes is used up, every further write returns SQLITE_FULL; reads are unaffected.

namespace engine::platform::testing {

class FaultyFileSystem {
public:
    // Installs the layer once per process; later calls do nothing.
    static void Install();
    // Lets `allowedWrites` more writes through, then fails every write; a negative count lets all
    // writes through again.
    static void FailWritesAfter(int allowedWrites);
    // Writes refused since installation.
    static int RefusedWrites();
};

// The disk fills up after `allowedWrites` more writes and stays full for as long as the scope
// lives.
class DiskFullScope {
public:
    explicit DiskFullScope(int allowedWrites = 0) {
        FaultyFileSystem::Install();
        FaultyFileSystem::FailWritesAfter(allowedWrites);
    }
    ~DiskFullScope() { FaultyFileSystem::FailWritesAfter(-1); }
    DiskFullScope(const DiskFullScope&) = delete;
    DiskFullScope& operator=(const DiskFullScope&) = delete;
};

}  // namespace engine::platform::testing

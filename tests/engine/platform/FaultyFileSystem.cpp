/*
 * Wraps SQLite's default file system in one that forwards each file call to the real file, except
 * that writes are refused once a countdown reaches zero. Install registers the wrapper, SQLite
 * then calls Open for each file, and Open attaches the method table that leads to the forwarding
 * functions. The countdown and the tally of refusals are shared by all files opened through the
 * wrapper.
 */
#include "tests/engine/platform/FaultyFileSystem.h"

#include <sqlite3.h>

namespace engine::platform::testing {
namespace {

// Negative means no limit, zero refuses, and a positive value counts down.
int allowedWrites = -1;
int refusedWrites = 0;
// Null until Install has run, which is also how a repeated Install is recognised.
sqlite3_vfs* realFileSystem = nullptr;
// SQLite keeps the pointer it is given at registration, so this object needs static lifetime.
sqlite3_vfs faultyFileSystem{};

// The real file lives right behind the wrapper in the same allocation.
struct FaultyFile {
    // Must stay the first member: SQLite handles the file as a sqlite3_file*, and RealOf casts
    // that pointer back to FaultyFile.
    sqlite3_file Base;
    sqlite3_file* Real;
};

sqlite3_file* RealOf(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->Real;
}

int Close(sqlite3_file* file) {
    return RealOf(file)->pMethods->xClose(RealOf(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return RealOf(file)->pMethods->xRead(RealOf(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // With 2 allowed, two writes pass as the count goes 2, 1, 0, and the third is refused without
    // touching the real file. At -1 neither branch runs, so the count stays put.
    if (allowedWrites == 0) {
        ++refusedWrites;
        return SQLITE_FULL;
    }
    if (allowedWrites > 0) {
        --allowedWrites;
    }
    return RealOf(file)->pMethods->xWrite(RealOf(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return RealOf(file)->pMethods->xTruncate(RealOf(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    return RealOf(file)->pMethods->xSync(RealOf(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return RealOf(file)->pMethods->xFileSize(RealOf(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return RealOf(file)->pMethods->xLock(RealOf(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return RealOf(file)->pMethods->xUnlock(RealOf(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return RealOf(file)->pMethods->xCheckReservedLock(RealOf(file), reserved);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
    return RealOf(file)->pMethods->xFileControl(RealOf(file), operation, argument);
}
int SectorSize(sqlite3_file* file) {
    return RealOf(file)->pMethods->xSectorSize(RealOf(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return RealOf(file)->pMethods->xDeviceCharacteristics(RealOf(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return RealOf(file)->pMethods->xShmMap(RealOf(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return RealOf(file)->pMethods->xShmLock(RealOf(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    RealOf(file)->pMethods->xShmBarrier(RealOf(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return RealOf(file)->pMethods->xShmUnmap(RealOf(file), deleteFlag);
}

// Version 2: shared memory for write-ahead logging; no memory-mapped reads (xFetch), so SQLite
// always reads through xRead.
const sqlite3_io_methods FAULTY_METHODS = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs* fileSystem, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->Real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // SQLite calls xClose on any file whose pMethods is set, even after a failed open, so this
    // stays null until the real open has succeeded.
    faulty->Base.pMethods = nullptr;
    // The real file system is handed itself, not the wrapper SQLite passed in.
    const int code = realFileSystem->xOpen(realFileSystem, name, faulty->Real, flags, outFlags);
    if (code == SQLITE_OK && faulty->Real->pMethods != nullptr) {
        faulty->Base.pMethods = &FAULTY_METHODS;
    }
    static_cast<void>(fileSystem);
    return code;
}

}  // namespace

void FaultyFileSystem::Install() {
    if (realFileSystem != nullptr) {
        return;
    }
    // Has to come before registration, after which the default would be the wrapper itself.
    realFileSystem = sqlite3_vfs_find(nullptr);
    // The copy keeps the real functions for work outside open files, such as deleting; only
    // opening is replaced.
    faultyFileSystem = *realFileSystem;
    faultyFileSystem.zName = "pim-faulty";
    // SQLite allocates this many bytes per file, so it must cover the wrapper plus the real file
    // that Open places behind it.
    faultyFileSystem.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realFileSystem->szOsFile;
    faultyFileSystem.xOpen = Open;
    faultyFileSystem.pNext = nullptr;
    sqlite3_vfs_register(&faultyFileSystem, 1);
}

void FaultyFileSystem::FailWritesAfter(int allowed) {
    // The tally of refusals is not reset here, so it keeps growing across scopes.
    allowedWrites = allowed;
}

int FaultyFileSystem::RefusedWrites() {
    return refusedWrites;
}

}  // namespace engine::platform::testing

#pragma once
// The preference store: string-keyed text and integer values that outlive the process.
//
// A key holds one value of one kind, text or a 32-bit integer; setting the other kind replaces
// it, and reading a key as the other kind gives the default. Values live in memory and reads
// never touch the disk. Changes reach the store's SQLite file ("prefs.sqlite" in the data
// folder) in one transaction that writes only the keys changed or deleted since the last save:
//   - on Save();
//   - at the end of every frame in which a value changed, once AttachTo(engine) is called, so a
//     killed process loses at most the changes of its last frame and no caller needs to save;
//   - when the app goes to the background or quits (again through AttachTo), and on destruction.
// Whatever the moment a process dies, the file holds either the state before a save or the
// state after it, never a mix; a save is safe from a killed process once Save returns (a power
// cut can still lose the newest saves, whole).
//
// How it fails (errors go to the engine log, naming the file):
//   - A file that is not a preference database (not SQLite, damaged, a table of another shape)
//     is moved aside to "<file>.broken-<n>", never overwritten, and the store starts empty.
//     A file that cannot be opened (permissions, I/O) is left as it is and the store starts
//     empty; later saves try the file again and write their changed keys into it.
//   - A save that fails (disk full, folder out of reach, a lock held elsewhere) keeps every
//     change pending, so the next save writes it. A run of failures with the same reason is
//     logged once.
//
// The process-wide store: Current() is the store the game's code reaches (profiles, analytics).
// The app or a test fixture installs it with a ServiceInstall; it is the store's only global
// state. Its stand-in keeps values in memory, so a forgotten set-up loses values instead of
// crashing.
//
// Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ServiceSlot.h"
#include "engine/platform/PreferenceDatabase.h"

namespace engine {
class Engine;
}

namespace engine::platform {

class DataFolder;

class PreferenceStore : public ServiceSlot<PreferenceStore> {
public:
    static constexpr std::string_view FILE_NAME = "prefs.sqlite";
    static constexpr std::string_view SERVICE_NAME = "preference store";
    static PreferenceStore& StandIn();

    // A store backed by `file`: reads every saved value now. The file and its folder are made
    // by the first save that has something to write.
    static std::unique_ptr<PreferenceStore> OpenFile(std::filesystem::path file);
    // The store in the data folder's FILE_NAME.
    static std::unique_ptr<PreferenceStore> OpenInFolder(const DataFolder& folder);
    // A store that keeps its values in memory only: saving succeeds at once and writes nothing.
    static std::unique_ptr<PreferenceStore> InMemory();

    // Saves pending changes, and stops being Current() if it is.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // `defaultValue` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // `defaultValue` when the key is missing or holds text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // Every key that holds a value and begins with `prefix`, in byte order.
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const;
    void DeleteKey(std::string_view key);
    // Deletes every key, saved ones the store could not read included.
    void DeleteAll();

    // Writes every pending change now. True when nothing is left pending.
    bool Save();
    // True while some change has not reached the file.
    bool HasUnsavedChanges() const { return deleteAllPending || !pending.empty(); }
    // Empty for a store in memory.
    const std::filesystem::path& FilePath() const { return file; }

    // End of a frame: saves when a value changed during the frame. AttachTo calls it.
    void EndFrame();
    // Saves at the end of every frame of `engine` that changed a value, when the app goes to the
    // background and when it quits. Replaces an earlier attachment; ends on Detach, on
    // destruction of either side.
    void AttachTo(Engine& engine);
    void Detach();

private:
    explicit PreferenceStore(std::filesystem::path file);

    void Load();
    bool EnsureDatabase(std::string& error);
    // Moves a broken file aside and logs where to. False, with `error` set, when it cannot.
    bool SetAside(const std::string& reason, std::string& error);
    struct Entry {
        // None for a deleted key that the file still has to forget.
        PreferenceValue Value;
        bool Pending = false;
    };
    using EntryMap = std::map<std::string, Entry, std::less<>>;

    EntryMap::iterator FindOrAdd(std::string_view key);
    const PreferenceValue* Find(std::string_view key) const;
    void MarkChanged(EntryMap::iterator entry);
    void ReportSaveFailure(const std::string& reason);

    std::filesystem::path file;
    std::unique_ptr<PreferenceDatabase> database;
    EntryMap entries;
    // Entries changed since the last save, each once; map iterators stay valid until erased.
    std::vector<EntryMap::iterator> pending;
    bool deleteAllPending = false;
    // The file in use is not the one the values came from (the old one broke during the run),
    // so the next save writes every value.
    bool rewriteAll = false;
    bool changedThisFrame = false;
    std::string lastReportedFailure;
    std::vector<PreferenceChange> changeBuffer;
    std::vector<Connection> engineConnections;
};

}  // namespace engine::platform

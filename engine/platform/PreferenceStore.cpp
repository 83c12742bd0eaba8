/*
 * Keeps preferences in a sorted map and writes the changed entries to the database behind it.
 * Setters and single deletions edit the map and queue the entry through MarkChanged; Save turns
 * the queue into one transaction and clears it only after success. When loading left no open
 * database, the first save that needs one opens or creates it through EnsureDatabase. An empty
 * file path marks a store in memory, for which Save just settles the queue. AttachTo ties saving
 * to the engine's frame, pause and quit events.
 */
#include "engine/platform/PreferenceStore.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine::platform {
std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(std::filesystem::path file) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(file)));
    store->Load();
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInFolder(const DataFolder& folder) {
    return OpenFile(folder.File(FILE_NAME));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::filesystem::path()));
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    // The engine callbacks capture this, so they are dropped before the object starts to go away.
    // Nothing retries after the save that follows: if it fails, the pending changes are lost with
    // the object.
    Detach();
    Save();
}

void PreferenceStore::Load() {
    auto opened = PreferenceDatabase::Open(file, PreferenceDatabase::CreateMode::OnlyExisting);
    for (const std::string& warning : opened.Warnings) {
        Log::Warning("Preference file " + file.string() + ": skipped " + warning);
    }
    switch (opened.Status) {
        case PreferenceDatabase::OpenStatus::Opened:
            for (auto& [key, value] : opened.Rows) {
                // Loaded entries start as not pending, so a save does not write back values that
                // nobody changed.
                entries.insert_or_assign(std::move(key), Entry{std::move(value), false});
            }
            database = std::move(opened.Database);
            return;
        case PreferenceDatabase::OpenStatus::Missing:
            return;
        case PreferenceDatabase::OpenStatus::Broken: {
            std::string error;
            // The database stays null whether or not the move works. If it failed, the next save
            // with changes meets the same file in EnsureDatabase and tries to move it again.
            if (!SetAside(opened.Error, error)) {
                Log::Error("Preference file " + file.string() + ": " + error +
                           "; starting with no saved values and saving nothing until it is "
                           "moved");
            }
            return;
        }
        case PreferenceDatabase::OpenStatus::Failed:
            Log::Error("Cannot open the preference file " + file.string() + " (" + opened.Error +
                       "); starting with no saved values");
            return;
    }
}

bool PreferenceStore::SetAside(const std::string& reason, std::string& error) {
    std::string moveError;
    const auto movedTo = PreferenceDatabase::MoveAside(file, moveError);
    if (!movedTo) {
        error = "it is unreadable (" + reason + ") and cannot be moved aside (" + moveError +
                "), so it is left untouched";
        return false;
    }
    Log::Error("Preference file " + file.string() + " is unreadable (" + reason +
               "); moved it to " + movedTo->string() + " and starting a new one");
    return true;
}

bool PreferenceStore::EnsureDatabase(std::string& error) {
    if (database) {
        return true;
    }
    // The rows this open reads are not merged into the map. After a failed Load the file may hold
    // values that reads do not see, and a save touches just the queued keys unless a full rewrite
    // or deletion is due.
    auto opened = PreferenceDatabase::Open(file, PreferenceDatabase::CreateMode::CreateIfMissing);
    if (opened.Status == PreferenceDatabase::OpenStatus::Broken) {
        if (!SetAside(opened.Error, error)) {
            return false;
        }
        // The name is free now, so this starts a new file. A second Broken is treated like any
        // other failure, which rules out an endless loop.
        opened = PreferenceDatabase::Open(file, PreferenceDatabase::CreateMode::CreateIfMissing);
    }
    if (opened.Status != PreferenceDatabase::OpenStatus::Opened) {
        error = opened.Error;
        return false;
    }
    database = std::move(opened.Database);
    return true;
}

PreferenceStore::EntryMap::iterator PreferenceStore::FindOrAdd(std::string_view key) {
    const auto found = entries.find(key);
    if (found != entries.end()) {
        return found;
    }
    // A new entry holds no value, which equals neither kind, so even setting 0 or an empty string
    // on an unknown key counts as a change.
    return entries.emplace(std::string(key), Entry{}).first;
}

const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
    const auto found = entries.find(key);
    return found != entries.end() ? &found->second.Value : nullptr;
}

void PreferenceStore::MarkChanged(EntryMap::iterator entry) {
    // Set even when the entry is already queued, for instance after a failed save, so that
    // EndFrame tries again.
    changedThisFrame = true;
    if (!entry->second.Pending) {
        entry->second.Pending = true;
        pending.push_back(entry);
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* value = Find(key);
    // A deleted key that is still in the map holds neither kind, so it gives the default just like
    // an unknown one.
    if (const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr) {
        return *text;
    }
    return std::string(defaultValue);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* value = Find(key);
    if (const auto* number = value != nullptr ? std::get_if<int>(value) : nullptr) {
        return *number;
    }
    return defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    const auto entry = FindOrAdd(key);
    if (auto* text = std::get_if<std::string>(&entry->second.Value)) {
        // Setting the same value again queues nothing, so callers may do it every frame without
        // causing a write.
        if (*text == value) {
            return;
        }
        text->assign(value);
    } else {
        entry->second.Value = std::string(value);
    }
    MarkChanged(entry);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    const auto entry = FindOrAdd(key);
    if (const auto* number = std::get_if<int>(&entry->second.Value); number && *number == value) {
        return;
    }
    entry->second.Value = value;
    MarkChanged(entry);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    const PreferenceValue* value = Find(key);
    return value != nullptr && !std::holds_alternative<std::monostate>(*value);
}

std::vector<std::string> PreferenceStore::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Keys are sorted, so the matches are adjacent. With the keys aa, ab, ab1 and b, the prefix
    // "ab" starts at ab and stops at b. An empty prefix walks the whole map.
    for (auto entry = entries.lower_bound(prefix);
         entry != entries.end() && entry->first.starts_with(prefix); ++entry) {
        if (!std::holds_alternative<std::monostate>(entry->second.Value)) {
            keys.push_back(entry->first);
        }
    }
    return keys;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end() || std::holds_alternative<std::monostate>(found->second.Value)) {
        return;
    }
    // The entry is kept so that Save can delete its row, and because pending may already hold an
    // iterator to it; Save erases it after a successful write.
    found->second.Value = std::monostate{};
    MarkChanged(found);
}

void PreferenceStore::DeleteAll() {
    entries.clear();
    // The queue holds iterators into the map, so the two must be emptied together. Values set
    // after this are queued as usual and written after the table is cleared.
    pending.clear();
    deleteAllPending = true;
    changedThisFrame = true;
}

bool PreferenceStore::Save() {
    if (!HasUnsavedChanges()) {
        return true;
    }
    if (!file.empty()) {
        std::string error;
        if (!EnsureDatabase(error)) {
            ReportSaveFailure(error);
            return false;
        }
        if (rewriteAll) {
            // Clearing the table and queueing every entry makes the file match memory. Entries
            // already queued are skipped so that none appears twice. If the write fails, the flags
            // and queue remain for the next attempt.
            deleteAllPending = true;
            for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
                if (!entry->second.Pending) {
                    entry->second.Pending = true;
                    pending.push_back(entry);
                }
            }
        }
        changeBuffer.clear();
        changeBuffer.reserve(pending.size());
        for (const auto& entry : pending) {
            // The buffer points at keys and values inside the map, so the map must not change
            // until Write has returned; the buffer is emptied right after.
            changeBuffer.push_back(PreferenceChange{entry->first, &entry->second.Value});
        }
        const auto written = database->Write(deleteAllPending, changeBuffer);
        changeBuffer.clear();
        if (!written.Ok) {
            if (written.Broken) {
                // The file went bad under the store; the next save sets it aside and starts a
                // new one from the values in memory.
                database.reset();
                rewriteAll = true;
            }
            ReportSaveFailure(written.Error);
            return false;
        }
        rewriteAll = false;
        if (!lastReportedFailure.empty()) {
            Log::Warning("Saved the preferences to " + file.string() +
                         " again after earlier failures");
            // Lets the same reason be logged again if a later run of failures starts.
            lastReportedFailure.clear();
        }
    }
    // Erasing one map entry leaves the other iterators valid, so the walk can go on. It relies on
    // each entry being queued once; a second visit would use an erased one.
    for (const auto& entry : pending) {
        entry->second.Pending = false;
        if (std::holds_alternative<std::monostate>(entry->second.Value)) {
            entries.erase(entry);
        }
    }
    pending.clear();
    deleteAllPending = false;
    return true;
}

void PreferenceStore::ReportSaveFailure(const std::string& reason) {
    if (reason == lastReportedFailure) {
        return;
    }
    lastReportedFailure = reason;
    Log::Error("Cannot save the preferences to " + file.string() + " (" + reason +
               "); the changes are kept and the next save tries again");
}

void PreferenceStore::EndFrame() {
    if (!changedThisFrame) {
        return;
    }
    // Cleared whether or not the save works, so a failing file is not retried on each idle frame.
    // The next attempt comes with another change, a pause, a quit, a direct Save or destruction.
    changedThisFrame = false;
    Save();
}

void PreferenceStore::AttachTo(Engine& engine) {
    // Without this, attaching twice would leave the earlier subscriptions active next to the new
    // ones.
    Detach();
    engineConnections.push_back(engine.FrameEnded().Subscribe([this] { EndFrame(); }));
    engineConnections.push_back(engine.PauseChanged().Subscribe([this](bool paused) {
        if (paused) {
            Save();
        }
    }));
    engineConnections.push_back(engine.Quitting().Subscribe([this] { Save(); }));
}

void PreferenceStore::Detach() {
    engineConnections.clear();
}

PreferenceStore& PreferenceStore::StandIn() {
    // Made on the first call and shared from then on, so values set through it can be read back
    // for the rest of the run.
    static const std::unique_ptr<PreferenceStore> memory = InMemory();
    return *memory;
}

}  // namespace engine::platform

// Index, in file order:
//   the store's state (loaded profiles, their last saved forms, ids kept aside, saved ids)
//   reporting through the live component; making the component when none exists
//   loading: splitting the list, the saved entries, recovering a lost list, one listed profile
//     (SplitList, StoredIds, LoadListed, then Load and its plan, EnsureLoaded)
//   ids of new profiles, creating and selecting (RandomIdCandidate, IdTaken, AddNewUser,
//     CreateAndSelect)
//   the UserData operations: the backend, the profile list, the current profile (a choice that
//     names no profile falls back), creating, SaveAllUsers (which turns only profiles changed since
//     their last save into JSON again) and its event
//   the component's lifecycle and its automatic saves (a single-mode scene load, a pause, quit)

#include "game/users/UserData.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/BuildAndPlay.h"
#include "engine/platform/Uuid.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameSingleton.h"
#include "game/framework/StringExtensions.h"
#include "game/users/PrefsBackend.h"
#include "game/users/UserJson.h"

namespace Pim::Users {
namespace {

// A listed id whose entry could not be read: kept so that saves write it back at its place in
// the list (and never touch its entry), and so that no new profile takes it.
struct KeptId {
    // How many loaded profiles come before it in the list.
    std::size_t Before = 0;
    std::string Id;
};

// The last saved form of one profile. A save turns only profiles that changed since into JSON
// again; the rest reuse their text.
struct SavedForm {
    User Record;
    std::string Text;
    bool Known = false;
};

// The store's process-wide state (the one global of this module).
struct Store {
    std::unique_ptr<IUserDataBackend> Backend;
    bool Loaded = false;
    UserData::UserList Users;
    // By position in Users.
    std::vector<SavedForm> Saved;
    std::vector<KeptId> Kept;
    // The ids of every saved entry when the store loaded, listed or not: none is given to a new
    // profile, so an entry that lost its place in the list is never overwritten.
    std::vector<std::string> Stored;
    engine::Event<> SavedEvent;
};

Store& State() {
    static Store store;
    return store;
}

std::string EntryKey(std::string_view id) {
    std::string key(UserData::UserEntryPrefix);
    key.append(id);
    return key;
}

// Through the live component, so the message carries its tag and object; plain engine log
// entries while none exists (a tool that loads profiles without playing).
void ReportError(const std::string& message) {
    if (UserData* instance = UserData::Instance()) {
        instance->Error(message);
    } else {
        engine::Log::Error(message);
    }
}

void ReportWarning(const std::string& message) {
    if (UserData* instance = UserData::Instance()) {
        instance->Warning(message);
    } else {
        engine::Log::Warning(message);
    }
}

void CreateInstanceIfMissing() {
    if (!engine::platform::IsPlaying() || engine::Engine::CurrentOrNull() == nullptr) {
        return;
    }
    Utils::GameSingleton<UserData>::FindOrMake(UserData::HolderName,
                                               Utils::SingletonHome::UnderHolder);
}

bool IsListed(const Store& state, std::string_view id) {
    for (const auto& user : state.Users) {
        if (user->Id == id) {
            return true;
        }
    }
    for (const KeptId& kept : state.Kept) {
        if (kept.Id == id) {
            return true;
        }
    }
    return false;
}

// The pieces of a saved id list, in order; empty pieces (two spaces in a row) name nothing.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> ids;
    if (Utils::StringExtensions::IsEmpty(list)) {
        return ids;
    }
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(UserData::UserDelimiter, start);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (end > start) {
            ids.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return ids;
}

// The ids of every saved entry, listed or not, in byte order. Keys that no list could name (an
// empty id, or one holding the delimiter) are left out.
std::vector<std::string> StoredIds(const IUserDataBackend& backend) {
    std::vector<std::string> ids;
    for (const std::string& key : backend.KeysStartingWith(UserData::UserEntryPrefix)) {
        std::string id = key.substr(UserData::UserEntryPrefix.size());
        if (!id.empty() && id.find(UserData::UserDelimiter) == std::string::npos) {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

std::string JoinIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty()) {
            joined += ", ";
        }
        joined += id;
    }
    return joined;
}

// Loads the profile listed as `id`, or keeps the id aside with an error when its entry is
// missing or unreadable.
void LoadListed(Store& state, const IUserDataBackend& backend, const std::string& id) {
    if (IsListed(state, id)) {
        ReportWarning("Profile " + id + " is listed twice in \"" +
                      std::string(UserData::UserListKey) + "\"; loading it once");
        return;
    }
    const std::string key = EntryKey(id);
    if (!backend.HasKey(key)) {
        ReportError("Profile " + id + " is listed but has no entry \"" + key +
                    "\"; skipping it and keeping it listed");
        state.Kept.push_back(KeptId{state.Users.size(), id});
        return;
    }
    auto read = UserJson::Read(backend.Get(key));
    if (!read.Profile) {
        ReportError("Profile " + id + " cannot be read (" + read.Error +
                    "); skipping it and leaving its entry as it is");
        state.Kept.push_back(KeptId{state.Users.size(), id});
        return;
    }
    if (read.Profile->Id != id) {
        ReportWarning("The entry \"" + key + "\" holds the id \"" + read.Profile->Id +
                      "\"; using " + id + ", the id it is saved under");
        read.Profile->Id = id;
    }
    state.Users.push_back(std::make_unique<User>(std::move(*read.Profile)));
}

// Plan:
//  1. make the component if there is none (and the game is playing);
//  2. read "UserList" and split it at every space; note the ids of every saved entry;
//  3. when the list names no saved entry (it is missing, blank, not text, or names only ids
//     without one) but entries exist, the list was lost: take the saved ids in byte order
//     instead, and warn once with what was recovered;
//  4. load each id's entry in order; an id that is listed twice loads once, and an id whose
//     entry is missing or unreadable is kept aside with an error;
//  5. mark the store loaded.
void Load() {
    CreateInstanceIfMissing();
    Store& state = State();
    const IUserDataBackend& backend = UserData::Backend();
    state.Users.clear();
    state.Saved.clear();
    state.Kept.clear();
    std::vector<std::string> ids = SplitList(backend.Get(UserData::UserListKey));
    state.Stored = StoredIds(backend);
    const bool listNamesAnEntry = std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
        return backend.HasKey(EntryKey(id));
    });
    const bool recovered = !listNamesAnEntry && !state.Stored.empty();
    if (recovered) {
        ids = state.Stored;
    }
    for (const std::string& id : ids) {
        LoadListed(state, backend, id);
    }
    state.Loaded = true;
    if (recovered) {
        const std::string current = backend.Get(UserData::CurrentUserKey);
        const bool keepsCurrent = std::find(ids.begin(), ids.end(), current) != ids.end();
        ReportWarning(
            "\"" + std::string(UserData::UserListKey) +
            "\" is missing or names no saved profile; rebuilt it from the " +
            std::to_string(ids.size()) + " saved entries, in id order: " + JoinIds(ids) +
            (keepsCurrent ? "; " + std::string(UserData::CurrentUserKey) + " still names " + current
                          : "; " + std::string(UserData::CurrentUserKey) + " names none of them"));
    }
}

void EnsureLoaded() {
    if (!State().Loaded) {
        Load();
    }
}

// One hexadecimal digit, 0..15, from the engine's shared generator; without a running engine
// (a tool) from the platform's random source.
std::string RandomIdCandidate() {
    constexpr char DIGITS[] = "0123456789abcdef";
    constexpr std::size_t LENGTH = static_cast<std::size_t>(UserData::UserIdBytes) * 2;
    std::string id;
    id.reserve(LENGTH);
    if (engine::Engine* running = engine::Engine::CurrentOrNull()) {
        for (std::size_t i = 0; i < LENGTH; ++i) {
            id.push_back(DIGITS[running->Random().Index(16)]);
        }
        return id;
    }
    // A UUID's digits without its dashes, its version digit (index 12) and its variant digit
    // (index 16): 30 random digits, of which the first 16 are taken.
    for (const char digit : engine::platform::NewUuid()) {
        if (digit != '-') {
            id.push_back(digit);
        }
    }
    id.erase(16, 1);
    id.erase(12, 1);
    id.resize(LENGTH);
    return id;
}

bool IdTaken(const Store& state, const std::string& candidate) {
    for (const auto& user : state.Users) {
        if (Utils::StringExtensions::RoughlyEquals(user->Id, candidate)) {
            return true;
        }
    }
    for (const KeptId& kept : state.Kept) {
        if (Utils::StringExtensions::RoughlyEquals(kept.Id, candidate)) {
            return true;
        }
    }
    for (const std::string& stored : state.Stored) {
        if (Utils::StringExtensions::RoughlyEquals(stored, candidate)) {
            return true;
        }
    }
    return UserData::Backend().HasKey(EntryKey(candidate));
}

// Appends a profile with a fresh id and the defaults, without saving.
User& AddNewUser() {
    EnsureLoaded();
    Store& state = State();
    std::string id = RandomIdCandidate();
    while (IdTaken(state, id)) {
        id = RandomIdCandidate();
    }
    auto user = std::make_unique<User>();
    user->Id = std::move(id);
    User& added = *state.Users.emplace_back(std::move(user));
    added.SetDefaultInformation();
    return added;
}

// The first profile of a store with none chosen. The selection is written before the save, so
// the profile, the list and the choice reach the device in the same flush.
User& CreateAndSelect() {
    User& user = AddNewUser();
    UserData::Backend().Set(UserData::CurrentUserKey, user.Id);
    UserData::SaveAllUsers();
    return user;
}

}  // namespace

IUserDataBackend& UserData::Backend() {
    Store& state = State();
    if (!state.Backend) {
        state.Backend = std::make_unique<PrefsBackend>();
    }
    return *state.Backend;
}

void UserData::SetBackend(std::unique_ptr<IUserDataBackend> backend) {
    Store& state = State();
    state.Backend = std::move(backend);
    state.Loaded = false;
    state.Users.clear();
    state.Saved.clear();
    state.Kept.clear();
    state.Stored.clear();
}

UserData* UserData::Instance() {
    return Utils::GameSingleton<UserData>::Find();
}

const UserData::UserList& UserData::Users() {
    EnsureLoaded();
    return State().Users;
}

int UserData::UserCount() {
    EnsureLoaded();
    return static_cast<int>(State().Users.size());
}

std::string UserData::CurrentUserId() {
    EnsureLoaded();
    return Backend().Get(CurrentUserKey);
}

void UserData::SetCurrentUserId(std::string_view id) {
    EnsureLoaded();
    const std::string wanted = Utils::StringExtensions::TrimAndLower(id);
    if (wanted.empty()) {
        Backend().Set(CurrentUserKey, "");
        return;
    }
    for (const auto& user : State().Users) {
        if (user->Id == wanted) {
            Backend().Set(CurrentUserKey, wanted);
            return;
        }
    }
    throw Utils::ArgumentException("Value given is not a real user id", "value");
}

User& UserData::CurrentUser() {
    EnsureLoaded();
    Store& state = State();
    const std::string id = Backend().Get(CurrentUserKey);
    if (Utils::StringExtensions::IsEmpty(id)) {
        return CreateAndSelect();
    }
    for (const auto& user : state.Users) {
        if (user->Id == id) {
            return *user;
        }
    }
    // Every caller expects a profile, so a choice that names none falls back instead of failing.
    if (state.Users.empty()) {
        ReportWarning("\"" + std::string(CurrentUserKey) + "\" names " + id +
                      ", which is not a loaded profile, and there is none; creating a first one");
        return CreateAndSelect();
    }
    User& first = *state.Users.front();
    ReportWarning("\"" + std::string(CurrentUserKey) + "\" names " + id +
                  ", which is not a loaded profile; selecting the first profile, " + first.Id);
    Backend().Set(CurrentUserKey, first.Id);
    return first;
}

void UserData::SetCurrentUser(User* user) {
    EnsureLoaded();
    if (user == nullptr) {
        Backend().Set(CurrentUserKey, "");
        return;
    }
    for (const auto& loaded : State().Users) {
        if (loaded.get() == user) {
            Backend().Set(CurrentUserKey, loaded->Id);
            return;
        }
    }
    throw Utils::ArgumentException("Trying to set current user to unrecognized user", "value");
}

User& UserData::CreateUser() {
    User& user = AddNewUser();
    SaveAllUsers();
    return user;
}

User& UserData::CreateCurrentUser() {
    return CreateAndSelect();
}

int UserData::UserIndex(const User& user) {
    EnsureLoaded();
    const UserList& users = State().Users;
    for (std::size_t index = 0; index < users.size(); ++index) {
        if (users[index].get() == &user) {
            return static_cast<int>(index);
        }
    }
    throw Utils::ArgumentException("Invalid user passed to UserData", "user");
}

void UserData::SaveAllUsers() {
    EnsureLoaded();
    Store& state = State();
    IUserDataBackend& backend = Backend();
    std::string list;
    std::string key(UserEntryPrefix);
    std::size_t nextKept = 0;
    state.Saved.resize(state.Users.size());
    const auto appendId = [&list](const std::string& id) {
        if (!list.empty()) {
            list.push_back(UserDelimiter);
        }
        list.append(id);
    };
    for (std::size_t index = 0; index < state.Users.size(); ++index) {
        while (nextKept < state.Kept.size() && state.Kept[nextKept].Before <= index) {
            appendId(state.Kept[nextKept++].Id);
        }
        const User& user = *state.Users[index];
        SavedForm& saved = state.Saved[index];
        if (!saved.Known || !(saved.Record == user)) {
            saved.Text = UserJson::Write(user);
            saved.Record = user;
            saved.Known = true;
        }
        key.resize(UserEntryPrefix.size());
        key.append(user.Id);
        backend.Set(key, saved.Text);
        appendId(user.Id);
    }
    while (nextKept < state.Kept.size()) {
        appendId(state.Kept[nextKept++].Id);
    }
    backend.Set(UserListKey, list);
    backend.Save();
    state.SavedEvent.Invoke();
}

engine::Event<>& UserData::OnUserDataSaved() {
    return State().SavedEvent;
}

void UserData::Reflect(engine::TypeBuilder<UserData>& type) {
    type.Name("Pim.Users.UserData").Base<Utils::CustomComponent>();
}

void UserData::OnEnable() {
    if (!Utils::GameSingleton<UserData>::Keep(*this, engine::DuplicatePolicy::DestroyComponent,
                                              Utils::SingletonHome::UnderHolder)) {
        return;
    }
    sceneLoaded = engine::Engine::Current().Scenes().SceneLoaded().Subscribe(
        [](engine::Scene&, engine::LoadMode mode) {
            if (mode == engine::LoadMode::Single) {
                SaveAllUsers();
            }
        });
}

void UserData::OnDisable() {
    sceneLoaded.Disconnect();
}

void UserData::OnApplicationPause(bool paused) {
    if (paused && Instance() == this) {
        SaveAllUsers();
    }
}

void UserData::OnApplicationQuit() {
    if (Instance() == this) {
        SaveAllUsers();
    }
}

}  // namespace Pim::Users

#pragma once
// The process-wide profile store: every child's profile, which one is current, and saving.
//
// It is the only writer of saved profile state: other modules change fields of CurrentUser() in
// place and then call SaveAllUsers(). All operations are static, run on the main thread, and
// load the store first if it is not loaded (at first use, and again after SetBackend).
//
// Saved layout in the back end (all values text):
//   "UserList"     the ids of all profiles in list order, joined by single spaces ("" for none)
//   "CurrentUser"  the id of the current profile, or "" when none is chosen
//   "User " + id   the profile as JSON (UserJson.h)
// Entries of profiles that are no longer listed are never deleted, and profiles are never
// removed: the list only grows.
//
// Damaged saved state (a listed id whose entry is missing or does not read as a profile) is
// logged as an error naming the id and skipped; the rest load. The skipped id stays in
// "UserList" at its place and its entry is never written, so a save cannot destroy what is left
// of that child's data, a build that can read the entry still finds it, and no new profile can
// take its id. No new profile takes the id of any saved entry, listed or not.
//
// A lost list ("UserList" missing, blank, not text, or naming no saved entry) while entries are
// saved is rebuilt from the entries in id order, with one warning that names them; "CurrentUser"
// stays as it is, so it still selects its profile when it names one of them. The rebuilt list
// reaches the back end with the next save.
//
// Programming errors throw Utils::ArgumentException (a std::invalid_argument) with the messages
// given below; nothing changes in those cases.
//
// The component itself lives on the persistent Singletons holder and saves every profile when a
// scene finishes loading in single mode, when the app goes to the background and when it quits.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/CustomComponent.h"
#include "game/users/IUserDataBackend.h"
#include "game/users/User.h"

namespace Pim::Users {

class UserData final : public Utils::CustomComponent {
public:
    // An id carries this many random bytes, written as twice as many lowercase hex digits.
    static constexpr int UserIdBytes = 8;
    static constexpr std::string_view UserListKey = "UserList";
    static constexpr std::string_view CurrentUserKey = "CurrentUser";
    static constexpr std::string_view UserEntryPrefix = "User ";
    static constexpr char UserDelimiter = ' ';
    // The name of the scene object the store makes for itself when none exists.
    static constexpr std::string_view HolderName = "UserData";

    using UserList = std::vector<std::unique_ptr<User>>;

    // The back end in use; a PrefsBackend over the process-wide preference store when none was
    // set. Setting one (null: back to that default) unloads the store, so the next access loads
    // from the new back end; references to earlier profiles are then no longer valid.
    static IUserDataBackend& Backend();
    static void SetBackend(std::unique_ptr<IUserDataBackend> backend);

    // The live component, or null.
    static UserData* Instance();

    // The loaded profiles in list order. The store owns them; a reference stays valid until the
    // back end is replaced.
    static const UserList& Users();
    static int UserCount();

    // The stored "CurrentUser" value, "" when unset.
    static std::string CurrentUserId();
    // Trims and lower-cases `id`; empty selects no profile. Otherwise it must be the id of a
    // loaded profile, or this throws "Value given is not a real user id". It does not save: the
    // choice reaches the device with the next save (or the store's own end-of-frame flush).
    static void SetCurrentUserId(std::string_view id);

    // The current profile; there always is one. With none chosen it creates a first profile,
    // selects it and saves both in one flush, so a process killed right after never leaves a
    // profile that is not current. When "CurrentUser" names no loaded profile it warns and
    // selects the first profile (creating one when there is none).
    static User& CurrentUser();
    // Null clears the choice. Otherwise `user` must be a loaded profile (that very object, not an
    // equal copy), or this throws "Trying to set current user to unrecognized user".
    static void SetCurrentUser(User* user);

    // A new profile with a fresh unique id and the defaults of User::SetDefaultInformation,
    // appended to the list and saved with everything else. It is not made current.
    static User& CreateUser();
    // CreateUser, and the new profile made current before the save, so the profile, the list and
    // the choice reach the device in one flush: a process killed at any moment never leaves a
    // new profile that is not current.
    static User& CreateCurrentUser();

    // The 0-based position of that very record in the list, or throws "Invalid user passed to
    // UserData".
    static int UserIndex(const User& user);

    // Writes every profile under "User " + id, the id list, flushes the back end, then raises
    // OnUserDataSaved once.
    static void SaveAllUsers();

    // Raised after every save, after the back end's flush.
    static engine::Event<>& OnUserDataSaved();

    static void Reflect(engine::TypeBuilder<UserData>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Connection sceneLoaded;
};

}  // namespace Pim::Users

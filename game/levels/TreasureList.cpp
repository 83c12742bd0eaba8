/*
 * Counts how many of a level's treasures the current profile holds. Loading or replacing the asset
 * runs Organize, which groups the table's rows by level, and GetUnlockCount matches one group
 * against the profile's parts. Those parts are joined into one static list that is shared by all
 * levels and rebuilt at most once per frame.
 */
#include "game/levels/TreasureList.h"

#include <algorithm>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/users/UserData.h"

namespace Pim {

std::optional<TreasureList> TreasureList::asset;
std::vector<std::string> TreasureList::unlocked;
long long TreasureList::unlockedListGeneratedOnFrame = -1;

void TreasureList::Organize() {
    // Clearing first keeps a second run from doubling the entries. Rows (1, A), (2, B), (1, C)
    // become 1: A, C and 2: B.
    Organized.clear();
    for (const SceneTreasure& row : Treasures) {
        Organized[row.Level].push_back(row.Treasure);
    }
}

const TreasureList* TreasureList::GetAsset() {
    if (!asset) {
        ReloadAsset();
    }
    return asset ? &*asset : nullptr;
}

void TreasureList::ReloadAsset() {
    asset.reset();
    if (engine::Content::HasCurrent()) {
        asset = engine::Content::Current().Catalogue().LoadData<TreasureList>(AssetName);
    }
    if (asset) {
        asset->Organize();
    }
}

void TreasureList::UseAsset(std::optional<TreasureList> list) {
    asset = std::move(list);
    if (asset) {
        asset->Organize();
    }
    // Forces the next count to read the profile again, even within the same frame.
    unlockedListGeneratedOnFrame = -1;
}

int TreasureList::GetUnlockCount(const int level) {
    if (level < 1 || level > 24) {
        engine::Log::Warning("Level " + std::to_string(level) + " in wrong range");
        return 0;
    }
    const auto frame = static_cast<long long>(engine::Engine::Current().Time().FrameCount());
    // Counting several levels in one frame copies the profile's lists once. A part gained after
    // the first count of a frame shows up in the next frame's counts.
    if (unlockedListGeneratedOnFrame != frame) {
        const Users::User& user = Users::UserData::CurrentUser();
        unlocked = user.UnopenedRobotParts;
        unlocked.insert(unlocked.end(), user.UnlockedRobotParts.begin(),
                        user.UnlockedRobotParts.end());
        unlockedListGeneratedOnFrame = frame;
    }
    const TreasureList* list = GetAsset();
    if (list == nullptr) {
        return 0;
    }
    const auto found = list->Organized.find(level);
    if (found == list->Organized.end()) {
        return 0;
    }
    // Walks the level's entries, not the profile's, so a part present in both profile lists still
    // counts once per row: rows A, B, A with A owned give 2.
    return static_cast<int>(
        std::count_if(found->second.begin(), found->second.end(), [](const std::string& treasure) {
            return std::find(unlocked.begin(), unlocked.end(), treasure) != unlocked.end();
        }));
}

void TreasureList::SceneTreasure::Reflect(engine::TypeBuilder<SceneTreasure>& type) {
    type.Name("Pim.TreasureList.SceneTreasure")
        .Field("Level", &SceneTreasure::Level)
        .Field("Treasure", &SceneTreasure::Treasure);
}

void TreasureList::Reflect(engine::TypeBuilder<TreasureList>& type) {
    type.Name("Pim.TreasureList").Field("Treasures", &TreasureList::Treasures);
}

}  // namespace Pim

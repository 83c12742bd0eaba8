#pragma once

// TreasureList: which robot parts each level hides, a data asset of the content ("TreasureList",
// e.g. data/TreasureList.json = {"Treasures": [{"Level": 1, "Treasure": "Head03"}]}). Level
// select asks it how many of a level's treasures the current profile owns.
//
// The asset is read once per process, on first use, from the running content service's
// catalogue; while there is none every read tries again and no level has treasures.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

struct TreasureList {
    static constexpr std::string_view AssetName = "TreasureList";

    struct SceneTreasure {
        int Level = 0;
        // The part identifier: the name of the part's template.
        std::string Treasure;

        static void Reflect(engine::TypeBuilder<SceneTreasure>& type);
    };

    std::vector<SceneTreasure> Treasures;
    // Each level's treasures in table order; a level without rows has no entry. Built on load.
    std::map<int, std::vector<std::string>> Organized;

    static const TreasureList* GetAsset();
    static void ReloadAsset();
    // Holds `list` as the loaded asset (none: forgets it), for tests and tools.
    static void UseAsset(std::optional<TreasureList> list);

    // How many of `level`'s treasures are among the current profile's unopened and unlocked parts
    // (exact comparison; a part listed twice for the level counts twice). Outside 1..24 the
    // engine warning "Level <level> in wrong range" and 0: level select never asks for the last
    // level, whose treasures are the calendar's end.
    static int GetUnlockCount(int level);

    static void Reflect(engine::TypeBuilder<TreasureList>& type);

private:
    void Organize();

    static std::optional<TreasureList> asset;
    static std::vector<std::string> unlocked;
    static long long unlockedListGeneratedOnFrame;
};

}  // namespace Pim

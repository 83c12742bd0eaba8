/*
 * Tests how the data folder is chosen and how it is made. Resolving takes the setting and an
 * environment lookup, so the table feeds it made-up variables and leaves the real environment
 * alone. Creating is a separate step, tried on disk inside the fixture's temporary folder, with
 * the recorded log showing whether anything was reported.
 */
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace engine::platform {
namespace {

using testing::PlatformFixture;

// The lambda keeps its own copy of the map, so the lookup stays valid after the argument is gone.
// An absent name gives nullopt and a variable set to nothing gives an empty string, which lets the
// table tell the two cases apart.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

TEST(DataFolder, ComesFromTheSettingOrThePerUserDefault) {
    const auto here = std::filesystem::current_path();
    struct Row {
        const char* name;
        std::string setting;
        std::map<std::string, std::string> environment;
        std::filesystem::path expected;
    };
    const Row rows[] = {
        {"setting wins",
         "/srv/pim-data",
         {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/ada"}},
         "/srv/pim-data"},
        {"relative setting is taken from the current folder",
         "saves",
         {{"HOME", "/home/ada"}},
         here / "saves"},
        {"data home", "", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ada"}}, "/data/pim"},
        {"no data home", "", {{"HOME", "/home/ada"}}, "/home/ada/.local/share/pim"},
        {"empty data home",
         "",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ada"}},
         "/home/ada/.local/share/pim"},
        {"relative data home is ignored",
         "",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ada"}},
         "/home/ada/.local/share/pim"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DataFolder::Resolve(row.setting, Environment(row.environment)).Path(),
                  row.expected);
    }
    EXPECT_EQ(DataFolder("/data/pim").File("prefs.sqlite"), "/data/pim/prefs.sqlite");
}

TEST(DataFolder, WithoutHomeFallsBackToTheAccountsFolder) {
    // The full path depends on the account running the test, so just its being absolute and its
    // last part are checked.
    const auto path = DataFolder::Resolve("", Environment({})).Path();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "pim");
}

using DataFolderTest = PlatformFixture;

TEST_F(DataFolderTest, IsCreatedOnDemand) {
    // Three levels are missing here, so Ensure has to create the parents as well.
    const DataFolder data(folder / "a" / "b" / "pim");
    EXPECT_FALSE(std::filesystem::exists(data.Path())) << "resolving creates nothing";
    EXPECT_TRUE(data.Ensure());
    EXPECT_TRUE(std::filesystem::is_directory(data.Path()));
    // A folder that already exists counts as success, and neither call may log anything.
    EXPECT_TRUE(data.Ensure());
    EXPECT_EQ(Log().Entries().size(), 0u);
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedByName) {
    // The temporary stream closes at the end of this statement, leaving a regular file where the
    // path needs a folder, so creation has to fail.
    std::ofstream(folder / "taken") << "a file";
    const DataFolder data(folder / "taken" / "pim");
    EXPECT_FALSE(data.Ensure());
    ASSERT_EQ(Log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, data.Path().string()));
}

}  // namespace
}  // namespace engine::platform

/*
 * Checks that temporary folders with the same prefix stay distinct, start empty, and are deleted
 * with their nested contents when their scope ends.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/testing/TempFolder.h"

namespace engine::testing {
namespace {

TEST(TempFolder, EachIsNewAndEmptyAndGoesWithEverythingInIt) {
    std::filesystem::path kept;
    {
        const TempFolder first("pim-core");
        const TempFolder second("pim-core");
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ("pim-core-", first.Path().filename().string().substr(0, 9));
        ASSERT_TRUE(std::filesystem::is_directory(first.Path()));
        EXPECT_TRUE(std::filesystem::is_empty(first.Path()));
        EXPECT_EQ(first.Path() / "a.txt", first / "a.txt");

        std::filesystem::create_directories(first / "nested" / "deeper");
        // The unnamed stream closes at the end of this statement, so the file is written before
        // the folder goes.
        std::ofstream(first / "nested" / "deeper" / "file.bin") << "bytes";
        // Copied out because the folder object ends with the block.
        kept = first.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace engine::testing

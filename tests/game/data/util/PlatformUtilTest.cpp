/*
 * Runs one table of platforms through PlatformUtil and checks the name or the error that comes
 * back. A row's settings become a platform object, which is also installed as an engine service,
 * so the call that takes a platform and those that take nothing have the same one to look at. Rows
 * with an expected name compare the results; the others go on to check the error and its text.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/device/PlatformInfo.h"
#include "game/data/util/PlatformUtil.h"

namespace Nox::Data::Util {
namespace {

using engine::platform::PlatformInfo;
using engine::platform::PlatformSettings;

struct PlatformRow {
    std::string name;
    std::string platform;
    std::optional<bool> insideEditor;
    std::optional<std::string> expected;  // nullopt: the unsupported-platform error
};

TEST(PlatformUtil, NamesTheThreeSupportedPlayers) {
    const std::vector<PlatformRow> rows = {
        {"web player", "web", std::nullopt, "web"},
        {"ios player", "ios", std::nullopt, "ios"},
        {"android player", "android", std::nullopt, "android"},
        {"editor with the android target", "android", true, "android"},
        {"the editor itself", "editor", std::nullopt, std::nullopt},
        {"another platform", "linux", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlatformSettings settings;
        settings.Platform = row.platform;
        // Left unset in the rows for players; the editor row sets it and must still report its
        // target, android.
        settings.InsideEditor = row.insideEditor;
        settings.OperatingSystemFamily = "Linux";
        settings.OperatingSystemVersion = "6.1.0";
        PlatformInfo platform(settings);
        // The calls without an argument depend on this installation. It lasts until the end of the
        // loop pass, so the next row starts with its own platform.
        const engine::ServiceInstall installed(platform);
        if (row.expected) {
            EXPECT_EQ(PlatformUtil::GetPlatformName(platform), *row.expected);
            EXPECT_EQ(PlatformUtil::GetPlatformName(), *row.expected);
            EXPECT_EQ(PlatformUtil::GetName(), *row.expected);
            continue;
        }
        for (const auto& call : {&PlatformUtil::GetPlatformName, &PlatformUtil::GetName}) {
            try {
                call();
                // Reached when the call returns normally; without it a missing error would let the
                // row pass.
                ADD_FAILURE() << "no error for an unsupported platform";
            } catch (const std::invalid_argument& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Unsupported runtime platform: " + row.platform);
            }
        }
    }
}

}  // namespace
}  // namespace Nox::Data::Util

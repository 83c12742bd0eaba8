// The device facts and the platform identity, as a table over the identities the game meets.

#include <optional>
#include <string>
#include <sys/utsname.h>

#include <gtest/gtest.h>

#include "engine/platform/device/AppVersion.h"
#include "engine/platform/device/PlatformInfo.h"

namespace engine::platform {
namespace {

// A setting left empty falls back: the operating system to what uname reports, the maker, model
// and user agent to empty text. The iPad row sets only the platform and model, so it still expects
// the host's sysname and release.
TEST(PlatformInfo, EachIdentityReportsItsOwnFacts) {
    // The expected rows are built from this call's result, so the test stops here if it fails
    // rather than compare with blank names.
    utsname host{};
    ASSERT_EQ(uname(&host), 0);

    struct Row {
        const char* name;
        PlatformSettings settings;
        RuntimePlatform platform;
        std::string platformName;
        std::string osFamily;
        std::string osVersion;
        std::string manufacturer;
        std::string model;
        std::string userAgent;
        bool insideEditor;
    };
    PlatformSettings android;
    android.Platform = "android";
    android.OperatingSystemFamily = "Android";
    android.OperatingSystemVersion = "13";
    android.DeviceManufacturer = "Samsung";
    android.DeviceModel = "SM-G991B";
    android.UserAgent = "Dalvik/2.1.0 (Linux; U; Android 13; SM-G991B)";
    PlatformSettings ios;
    ios.Platform = "ios";
    ios.DeviceModel = "iPad13,1";
    // Naming the platform "editor" is enough to make IsInsideEditor() true; InsideEditor is left
    // alone here.
    PlatformSettings editor;
    editor.Platform = "editor";
    PlatformSettings console;
    console.Platform = "switch";
    // The reverse of the editor row: the flag alone makes IsInsideEditor() true and the platform
    // stays Web, so code must not infer one from the other.
    PlatformSettings webInEditor;
    webInEditor.InsideEditor = true;

    const Row rows[] = {
        {"this build: the web player on the host",
         {},
         RuntimePlatform::Web,
         "web",
         host.sysname,
         host.release,
         "",
         "",
         "",
         false},
        {"a simulated Android phone", android, RuntimePlatform::Android, "android", "Android", "13",
         "Samsung", "SM-G991B", "Dalvik/2.1.0 (Linux; U; Android 13; SM-G991B)", false},
        {"a simulated iPad", ios, RuntimePlatform::Ios, "ios", host.sysname, host.release, "",
         "iPad13,1", "", false},
        {"the authoring editor", editor, RuntimePlatform::Editor, "editor", host.sysname,
         host.release, "", "", "", true},
        {"an unsupported platform keeps its name", console, RuntimePlatform::Unsupported, "switch",
         host.sysname, host.release, "", "", "", false},
        {"the web player told it runs in the editor", webInEditor, RuntimePlatform::Web, "web",
         host.sysname, host.release, "", "", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PlatformInfo info(row.settings);
        const DeviceFacts& facts = info.Facts();
        EXPECT_EQ(info.Platform(), row.platform);
        EXPECT_EQ(facts.Platform, row.platform);
        EXPECT_EQ(facts.PlatformName, row.platformName);
        // No row sets AppVersion, so each identity must report the version of the build.
        EXPECT_EQ(facts.AppVersion, BuildAppVersion());
        EXPECT_EQ(facts.OperatingSystemFamily, row.osFamily);
        EXPECT_EQ(facts.OperatingSystemVersion, row.osVersion);
        EXPECT_EQ(facts.DeviceManufacturer, row.manufacturer);
        EXPECT_EQ(facts.DeviceModel, row.model);
        EXPECT_EQ(facts.UserAgent, row.userAgent);
        EXPECT_EQ(info.IsInsideEditor(), row.insideEditor);
    }
}

TEST(PlatformInfo, AppVersionIsTheProjectVersionUnlessSet) {
    // The version is spelled out here instead of being read from BuildAppVersion(), so a new
    // project version means changing this text too.
    EXPECT_EQ(PlatformInfo().Facts().AppVersion, "0.1.0");
    PlatformSettings settings;
    settings.AppVersion = "9.9.9-test";
    EXPECT_EQ(PlatformInfo(settings).Facts().AppVersion, "9.9.9-test");
}

TEST(PlatformInfo, ReachabilitySettingOverridesTheSystemAndCanBeFlipped) {
    PlatformSettings offline;
    // Once set, the value decides the answer for the whole object, even for a destination on this
    // machine.
    offline.InternetReachable = false;
    PlatformInfo info(offline);
    EXPECT_FALSE(info.IsInternetReachable());
    EXPECT_FALSE(info.IsReachable(NetworkDestination::ThisMachine)) << "offline is offline";
    // The setter replaces the value given at construction, and both queries follow it at once.
    info.SetInternetReachable(true);
    EXPECT_TRUE(info.IsInternetReachable());
    EXPECT_TRUE(info.IsReachable(NetworkDestination::ThisMachine));
    info.SetInternetReachable(false);
    EXPECT_FALSE(info.IsInternetReachable());
}

// The stand-in (asked for only by mistake: an assertion where they are compiled in) is this
// machine as the web build sees it.
TEST(PlatformInfo, CurrentFollowsTheInstalledInfo) {
    // Holds only if nothing run earlier in this process left a PlatformInfo installed.
    ASSERT_FALSE(PlatformInfo::HasCurrent());
    // With assertions compiled in, the statement must die with this message. Under NDEBUG,
    // GoogleTest simply runs it, and the inner check then expects the Web platform.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(PlatformInfo::Current().Platform(), RuntimePlatform::Web),
                       "no service installed");
    {
        PlatformSettings settings;
        settings.Platform = "ios";
        PlatformInfo info(settings);
        // Declared after info and so destroyed before it: the installation ends while the object
        // it points to still exists.
        const ServiceInstall installed(info);
        // Comparing addresses shows that Current() hands out the installed object itself, not a
        // copy.
        EXPECT_EQ(&PlatformInfo::Current(), &info);
    }
    EXPECT_FALSE(PlatformInfo::HasCurrent());
}

TEST(RuntimePlatform, NamesReadBackAndOthersAreUnsupported) {
    for (const RuntimePlatform platform : {RuntimePlatform::Web, RuntimePlatform::Ios,
                                           RuntimePlatform::Android, RuntimePlatform::Editor}) {
        EXPECT_EQ(ParseRuntimePlatform(RuntimePlatformName(platform)), platform);
    }
    // Differs from the accepted "ios" only in case.
    EXPECT_EQ(ParseRuntimePlatform("iOS"), RuntimePlatform::Unsupported) << "names are exact";
    EXPECT_EQ(ParseRuntimePlatform(""), RuntimePlatform::Unsupported);
    EXPECT_EQ(ParseRuntimePlatform("unsupported"), RuntimePlatform::Unsupported);
}

}  // namespace
}  // namespace engine::platform

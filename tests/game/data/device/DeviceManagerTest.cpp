/*
 * Compares the device record that DeviceManager builds from the platform's facts with records put
 * together by hand. Settings() gives one fixed set of facts, each row changes what it needs, and
 * ExpectedDevice() writes the record that should come out. The first test passes a PlatformInfo
 * straight to the manager; the second installs one as a service and lets the manager find it,
 * which allows the platform to be swapped while the manager lives. No fact is read from the
 * machine that runs the tests.
 */
#include <optional>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "engine/platform/device/PlatformInfo.h"
#include "game/data/device/DeviceManager.h"

namespace Nox::Data::Device {
namespace {

using engine::platform::PlatformInfo;
using engine::platform::PlatformSettings;

// A Samsung phone's facts; the host's system is fixed so no row depends on the machine.
PlatformSettings Settings(const std::string& platform, std::optional<bool> insideEditor = {}) {
    PlatformSettings settings;
    settings.Platform = platform;
    // Left without a value, the platform name decides, so "editor" reads as the editor. A given
    // value wins over the name both ways: "android" with true is the editor, and "editor" with
    // false is the web player.
    settings.InsideEditor = insideEditor;
    settings.OperatingSystemFamily = "Linux";
    settings.OperatingSystemVersion = "6.1.0-18-amd64";
    settings.DeviceManufacturer = "SAMSUNG Electronics";
    settings.DeviceModel = "SM-G991B";
    settings.UserAgent = "Dalvik/2.1.0 (Linux; U; Android 14; SM-G991B Build/UP1A)";
    return settings;
}

// Only os, hardware.manufacturer, hardware.platform, ua and software.type are ever set.
event::Device ExpectedDevice(const std::string& osName, const std::string& osVersion,
                             const std::string& manufacturer, const std::string& model,
                             const std::string& userAgent) {
    // Calling a mutable_ accessor marks the sub-record as present even if an empty string is then
    // stored in it. The comparison tells an empty sub-record from a missing one, so the web rows
    // still expect a hardware record.
    event::Device device;
    device.mutable_os()->set_name(osName);
    device.mutable_os()->set_version(osVersion);
    device.mutable_hardware()->set_manufacturer(manufacturer);
    device.mutable_hardware()->set_platform(model);
    device.set_ua(userAgent);
    device.mutable_software()->set_type("nox-application");
    return device;
}

struct DeviceRow {
    std::string name;
    PlatformSettings settings;
    event::Device expected;
};

TEST(DeviceManager, FillsTheRecordFromEachPlatformSource) {
    const std::string agent = "Dalvik/2.1.0 (Linux; U; Android 14; SM-G991B Build/UP1A)";
    auto bareAndroid = Settings("android");
    // Clears what a phone would report about itself but keeps the system version, to show that
    // missing facts give empty fields and not values borrowed from another platform.
    bareAndroid.DeviceManufacturer.clear();
    bareAndroid.DeviceModel.clear();
    bareAndroid.UserAgent.clear();
    auto iPad = Settings("ios");
    // Capitals show the difference between the platforms: iOS lower-cases the model to "ipad8,1",
    // while Android keeps "SM-G991B" and lower-cases only the maker. The version set below is
    // expected to be left out of the record.
    iPad.DeviceModel = "iPad8,1";
    iPad.OperatingSystemVersion = "17.2";

    const std::vector<DeviceRow> rows = {
        {"android: maker lower-cased, model as reported", Settings("android"),
         ExpectedDevice("android", "6.1.0-18-amd64", "samsung electronics", "SM-G991B", agent)},
        {"android without facts", bareAndroid,
         ExpectedDevice("android", "6.1.0-18-amd64", "", "", "")},
        {"ios: apple, model lower-cased, no version or agent", iPad,
         ExpectedDevice("ios", "", "apple", "ipad8,1", "")},
        {"web: the host's system and nothing else", Settings("web"),
         ExpectedDevice("Linux", "6.1.0-18-amd64", "", "", "")},
        {"editor: the host's system with the editor's maker and agent", Settings("editor"),
         ExpectedDevice("Linux", "6.1.0-18-amd64", "kiln", "", "Kiln Editor")},
        {"the editor flag wins over the android target", Settings("android", true),
         ExpectedDevice("Linux", "6.1.0-18-amd64", "kiln", "", "Kiln Editor")},
        {"the editor identity with the flag off reads as the web player", Settings("editor", false),
         ExpectedDevice("Linux", "6.1.0-18-amd64", "", "", "")},
        {"an unsupported platform reads as the web player", Settings("linux"),
         ExpectedDevice("Linux", "6.1.0-18-amd64", "", "", "")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PlatformInfo platform(row.settings);
        DeviceManager manager(platform);
        const auto& device = manager.GetDevice();
        // Compares whole records, so a field that should have stayed unset fails the row too. Both
        // are printed on failure.
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(device, row.expected))
            << "got:\n"
            << device.DebugString() << "expected:\n"
            << row.expected.DebugString();
        // Set sub-records go on the wire even when empty, as zero-length records.
        EXPECT_TRUE(device.has_os() && device.has_hardware() && device.has_software());
    }
}

TEST(DeviceManager, KeepsTheFirstRecordForTheRun) {
    PlatformInfo first(Settings("android"));
    auto updatedSettings = Settings("android");
    updatedSettings.UserAgent = "Dalvik/2.1.0 (Linux; U; Android 15)";
    updatedSettings.OperatingSystemVersion = "15";
    PlatformInfo updated(updatedSettings);

    // The manager below is built without an argument and takes the platform that is installed, so
    // this has to come first.
    const engine::ServiceInstall installedFirst(first);
    DeviceManager manager;
    // A copy, not a reference. With a reference both names could stand for the same record, and
    // the comparison below would hold even if the manager had filled it again.
    const auto before = manager.GetDevice();
    // The platform's answers change while the game runs.
    const engine::ServiceInstall installedUpdate(updated);
    const auto after = manager.GetDevice();

    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(before, after));
    EXPECT_EQ(after.ua(), "Dalvik/2.1.0 (Linux; U; Android 14; SM-G991B Build/UP1A)");
    // Shows that the update is really visible, as otherwise the equality above would prove
    // nothing. The record is kept by each manager and not shared between them, so a new one reads
    // version 15.
    EXPECT_EQ(DeviceManager().GetDevice().os().version(), "15") << "a new run sees the update";
}

}  // namespace
}  // namespace Nox::Data::Device

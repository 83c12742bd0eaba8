#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/GameRuntime.h"
#include "app/HeadlessRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceDatabase.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/util/PersistentStore.h"

namespace pim::app {
namespace {

// FNV-1a, 64 bits: small, fixed, and the same on every machine, so a hash printed today can be
// pinned as a golden value later.
class Hash {
public:
    Hash& Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ bytes[i]) * 0x100000001b3ULL;
        }
        return *this;
    }
    Hash& Text(std::string_view text) {
        Number(text.size());
        return Bytes(text.data(), text.size());
    }
    Hash& Number(std::uint64_t number) { return Bytes(&number, sizeof(number)); }
    // The exact bits, so -0 and 0 differ and nothing is rounded away.
    Hash& Float(float number) { return Number(std::bit_cast<std::uint32_t>(number)); }

    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// What one run leaves behind, each part under a readable name ("shot 01-splash.png",
// "object level1/Canvas/Button", "pref profile.1.name"), hashed.
using Fingerprint = std::map<std::string, std::uint64_t>;

// A picture's decoded pixels, so the hash does not depend on how the PNG encoder packs them.
std::uint64_t PictureHash(const std::filesystem::path& path) {
    using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    const Picture loaded(IMG_Load(path.c_str()), &SDL_FreeSurface);
    if (!loaded) {
        return 0;
    }
    const Picture rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                       &SDL_FreeSurface);
    if (!rgba) {
        return 0;
    }
    Hash hash;
    hash.Number(static_cast<std::uint64_t>(rgba->w)).Number(static_cast<std::uint64_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        hash.Bytes(static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch,
                   static_cast<std::size_t>(rgba->w) * 4);
    }
    return hash.Value();
}

// An object and its children in hierarchy order: name, active flag and world transform. The
// path is made unique by the object's index among its siblings, so two objects of one name under
// one parent are told apart.
void AddObject(Fingerprint& print, const engine::GameObject& object, const std::string& parent,
               std::size_t index) {
    const std::string path = parent + "/" + std::to_string(index) + ":" + object.Name();
    const engine::Transform& transform = object.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 scale = transform.LossyScale();
    Hash hash;
    hash.Text(object.Name()).Number(object.ActiveSelf() ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        hash.Float(position[i]).Float(scale[i]);
    }
    for (int i = 0; i < 4; ++i) {
        hash.Float(rotation[i]);
    }
    hash.Number(object.ChildCount());
    print["object " + path] = hash.Value();
    for (std::size_t child = 0; child < object.ChildCount(); ++child) {
        AddObject(print, object.GetChild(child), path, child);
    }
}

void AddScenes(Fingerprint& print, engine::Engine& engine) {
    for (const engine::Scene* scene : engine.Scenes().SearchOrder()) {
        const std::string name =
            "scene " + std::string(scene->IsPersistent() ? "(persistent)" : scene->Name());
        print[name] = Hash().Number(scene->RootCount()).Value();
        for (std::size_t root = 0; root < scene->RootCount(); ++root) {
            AddObject(print, scene->GetRoot(root), name, root);
        }
    }
    print["active scene"] = Hash().Text(engine.Scenes().ActiveScene().Name()).Value();
}

// Saved preferences that must differ between two runs. Both belong to usage analytics and reach
// no game state: the client id is a fresh random UUID for every installation (two installations
// that shared one would count as one child), and the last activity time is the wall-clock moment
// of the last event, which is what decides when an analytics session has expired.
bool DiffersByDesign(std::string_view key) {
    return key == Nox::Data::PersistentStore::CLIENT_ID ||
           key == Nox::Data::PersistentStore::SESSION_LAST_ACTIVITY_TIME;
}

// Every saved preference, read from the file the way the next start reads it.
void AddPreferences(Fingerprint& print, const std::filesystem::path& dataFolder) {
    auto opened = engine::platform::PreferenceDatabase::Open(
        dataFolder / engine::platform::PreferenceStore::FILE_NAME,
        engine::platform::PreferenceDatabase::CreateMode::OnlyExisting);
    print["preference file"] = Hash().Number(static_cast<std::uint64_t>(opened.Status)).Value();
    for (const auto& [key, value] : opened.Rows) {
        if (DiffersByDesign(key)) {
            continue;
        }
        Hash hash;
        if (const auto* text = std::get_if<std::string>(&value)) {
            hash.Number(1).Text(*text);
        } else if (const auto* number = std::get_if<int>(&value)) {
            hash.Number(2).Number(static_cast<std::uint64_t>(static_cast<std::int64_t>(*number)));
        }
        print["pref " + key] = hash.Value();
    }
}

// One tour from an empty data folder, with its own screenshot folder.
Fingerprint RunTour(const std::filesystem::path& folder, std::string& said) {
    AppOptions options;
    options.Headless = true;
    options.ScriptFile = PIM_SOURCE_ROOT "/scripts/tour.json";
    options.DataDir = (folder / "data").string();
    options.ScreenshotDir = (folder / "shots").string();
    Fingerprint print;
    std::ostringstream out;
    std::ostringstream errors;
    const int code = RunHeadless(options, out, errors, HeadlessDrawing::SavedFramesOnly,
                                 [&print](GameRuntime& runtime) {
                                     AddScenes(print, runtime.Engine());
                                     print["frames"] = Hash().Number(runtime.Frames()).Value();
                                 });
    said = out.str() + errors.str();
    print["exit code"] = Hash().Number(static_cast<std::uint64_t>(code)).Value();
    for (const auto& entry : std::filesystem::directory_iterator(folder / "shots")) {
        print["shot " + entry.path().filename().string()] = PictureHash(entry.path());
    }
    AddPreferences(print, folder / "data");
    return print;
}

std::uint64_t Combined(const Fingerprint& print) {
    Hash hash;
    for (const auto& [name, value] : print) {
        hash.Text(name).Number(value);
    }
    return hash.Value();
}

// Two tours from empty data folders in one process end the same: every screenshot pixel for
// pixel, every object of every loaded scene in the same place, every saved preference the same.
// The combined hash is printed so that it can be pinned once the game has physics.
TEST(Determinism, TwoToursFromEmptyDataFoldersEndTheSame) {
    const engine::testing::TempFolder folder{"pim-determinism"};
    std::string saidFirst;
    std::string saidSecond;
    const Fingerprint first = RunTour(folder.Path() / "first", saidFirst);
    const Fingerprint second = RunTour(folder.Path() / "second", saidSecond);
    ASSERT_NE(saidFirst.find("0 warnings, 0 errors"), std::string::npos) << saidFirst;
    ASSERT_NE(first.find("shot 15-level1.png"), first.end()) << saidFirst;

    for (const auto& [name, value] : first) {
        const auto other = second.find(name);
        if (other == second.end()) {
            ADD_FAILURE() << name << " is only in the first run";
        } else if (other->second != value) {
            ADD_FAILURE() << name << " differs: " << Hex(value) << " then " << Hex(other->second);
        }
    }
    for (const auto& [name, value] : second) {
        if (!first.contains(name)) {
            ADD_FAILURE() << name << " is only in the second run";
        }
    }
    std::printf("tour hash %s over %zu parts\n", Hex(Combined(first)).c_str(), first.size());
}

}  // namespace
}  // namespace pim::app

#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace content_test {

// A content folder of its own for one test, holding `files` (a path inside the folder and the
// file's text each), removed afterwards.
class TempContent {
public:
    explicit TempContent(std::initializer_list<std::pair<std::string, std::string>> files) {
        for (const auto& [path, text] : files) {
            const std::filesystem::path file = folder / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
        }
    }

    const std::filesystem::path& Root() const { return folder.Path(); }

private:
    engine::testing::TempFolder folder{"pim_content"};
};

// Destroys every root object of `scene` at once, for the next row of a table.
inline void ClearScene(engine::Scene& scene) {
    while (scene.RootCount() > 0) {
        engine::DestroyImmediate(scene.GetRoot(0));
    }
}

// The object at `path` ("Level/Door": a root's name, then names down from it) in `scene`, or null.
inline engine::GameObject* FindObjectAt(const engine::Scene& scene, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        engine::GameObject& root = scene.GetRoot(i);
        if (root.Name() != first) {
            continue;
        }
        if (slash == std::string::npos) {
            return &root;
        }
        engine::Transform* found = root.GetTransform().Find(path.substr(slash + 1));
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
    return nullptr;
}

// The first T on the object at `path` in `scene`; a missing object or component fails the test.
template <class T>
T& ComponentAt(const engine::Scene& scene, const std::string& path) {
    engine::GameObject* object = FindObjectAt(scene, path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
}

class ContentFixture : public engine::testing::EngineFixture {
protected:
    ContentFixture() {
        reflect_test::RegisterTestTypes();
        reflect_test::Story().clear();
        reflect_test::AwakeStory().clear();
    }

    engine::SceneLoadResult Load(const std::string& text,
                                 const engine::AssetCatalogue* catalogue = nullptr) {
        return engine::LoadSceneFromText(
            text, GetEngine().Scenes().ActiveScene(),
            engine::SceneLoadOptions{"scenes/level1.scene.json", catalogue});
    }

    // The first component of type T on the object at `path` ("Level/Door") under the active
    // scene's roots, or null.
    template <class T>
    T* Find(const std::string& path) {
        engine::GameObject* object = FindObject(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    engine::GameObject* FindObject(const std::string& path) {
        return FindObjectAt(GetEngine().Scenes().ActiveScene(), path);
    }
};

}  // namespace content_test

// Arbitrary text fed to the scene loader (LoadSceneFromText), with a catalogue that has one good
// template and one that contains itself. Promises checked (a broken one aborts):
//   - loading returns, whatever the text, and every root it reports is a live root of the scene;
//   - a text that does not parse builds nothing;
//   - loading the same text again builds the same number of objects with the same number of
//     warnings (loading does not depend on what was loaded before);
//   - a frame runs over whatever was built.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"

namespace {

class DiscardingSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry&) override {}
};

enum class Shade { Light, Dark };

struct Spring {
    float Stiffness = 1.0F;
    std::vector<glm::vec2> Points;
    PIM_REFLECTABLE(Spring);
};
PIM_REFLECT(Spring, "Test.Spring",
            .Field("Stiffness", &Spring::Stiffness).Field("Points", &Spring::Points));

// One field of most kinds, and methods for listeners to call.
class Gadget : public engine::Component {
public:
    bool On = false;
    int Count = 0;
    float Speed = 0.0F;
    std::string Label;
    glm::vec3 Point{0.0F};
    glm::quat Turn{1.0F, 0.0F, 0.0F, 0.0F};
    engine::Color Tint;
    Shade Look = Shade::Light;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::Transform> Anchor;
    engine::Ref<Gadget> Partner;
    std::vector<engine::Ref<Gadget>> Chain;
    Spring Bounce;
    engine::EventHook<float> OnPush;

    void Push(float strength) { Speed += strength; }
    void Toggle() { On = !On; }
    PIM_REFLECTABLE(Gadget);
};
PIM_REFLECT(Gadget, "Test.Gadget",
            .Field("On", &Gadget::On)
                .Field("Count", &Gadget::Count)
                .Field("Speed", &Gadget::Speed)
                .Field("Label", &Gadget::Label)
                .Field("Point", &Gadget::Point)
                .Field("Turn", &Gadget::Turn)
                .Field("Tint", &Gadget::Tint)
                .Field("Look", &Gadget::Look)
                .Field("Target", &Gadget::Target)
                .Field("Anchor", &Gadget::Anchor)
                .Field("Partner", &Gadget::Partner)
                .Field("Chain", &Gadget::Chain)
                .Field("Bounce", &Gadget::Bounce)
                .Field("OnPush", &Gadget::OnPush)
                .Method("Push", &Gadget::Push)
                .Method("Toggle", &Gadget::Toggle));

struct Harness {
    Harness() {
        engine::EngineSettings settings;
        settings.LogSink = std::make_unique<DiscardingSink>();
        settings.WallClockSeconds = [] { return 0.0; };
        engine = std::make_unique<engine::Engine>(std::move(settings));
        auto& types = engine::TypeRegistry::Instance();
        types.RegisterEnum<Shade>("Test.Shade", {{"Light", Shade::Light}, {"Dark", Shade::Dark}});
        types.Register<Spring, Gadget>();
        catalogue = std::make_unique<engine::AssetCatalogue>("/nonexistent-fuzz-content");
        catalogue->AddTemplate("Crate", R"({"name": "Crate", "components": [
            {"type": "Test.Gadget", "Partner": {"ref": "Crate/Lid"}}],
            "children": [{"name": "Lid", "components": [{"type": "Test.Gadget"}]}]})");
        catalogue->AddTemplate("Loop", R"({"children": [{"template": "Loop"}]})");
    }
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
};

std::size_t CountObjects(const engine::GameObject& object) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        count += CountObjects(object.GetChild(i));
    }
    return count;
}

struct Outcome {
    bool Parsed;
    std::size_t Objects;
    std::size_t Warnings;
};

Outcome LoadAndClear(Harness& harness, std::string_view text) {
    engine::Scene& scene = harness.engine->Scenes().ActiveScene();
    const auto result =
        engine::LoadSceneFromText(text, scene, {"fuzz.scene.json", harness.catalogue.get()});
    std::size_t objects = 0;
    for (const auto& root : result.Roots) {
        const engine::GameObject* live = root.Get();
        if (live == nullptr || &live->GetScene() != &scene || live->Parent() != nullptr) {
            std::abort();
        }
        objects += CountObjects(*live);
    }
    if (!result.Parsed && !result.Roots.empty()) {
        std::abort();
    }
    harness.engine->Step(1.0 / 60.0);
    for (engine::GameObject* root : scene.RootObjects()) {
        engine::DestroyImmediate(*root);
    }
    return {result.Parsed, objects, result.WarningCount};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome first = LoadAndClear(harness, text);
    const Outcome second = LoadAndClear(harness, text);
    if (first.Parsed != second.Parsed || first.Objects != second.Objects ||
        first.Warnings != second.Warnings) {
        std::abort();
    }
    return 0;
}

// What the open workshop's own components cost a frame: the menu scene with the workshop out (the
// parts shelf with all its shelves built, five robot boxes, the paint wheel, the build manager),
// stepped without drawing, over the same scene with those components switched off. The two take
// turns in rounds and the figure is the median ratio over the rounds (bench/BenchRatio.h); the
// difference of the two frames' median times is printed too, the components' cost per frame.
//
// Opening the game and the workshop takes a few seconds, so one runtime is opened and the
// workshop brought out once; each side switches the components to its state before it runs.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/CommandLine.h"
#include "app/ContentRoot.h"
#include "app/GameRuntime.h"
#include "bench/BenchRatio.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderSystem.h"
#include "game/levels/DisplayableObject.h"
#include "game/paint/ColorWheel.h"
#include "game/paint/PaintSwatch.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotRotator.h"
#include "game/workshop/DragToSpawnButton.h"
#include "game/workshop/assembly/RobotBuildManager.h"
#include "game/workshop/assembly/RobotPartsMenu.h"
#include "game/workshop/assembly/RobotPartsShelf.h"

namespace {

using pim::app::GameRuntime;

constexpr double OPEN_SECONDS = 3.0;

struct WorkshopRun {
    engine::testing::TempFolder Data{"pim-bench-workshop"};
    std::unique_ptr<GameRuntime> Runtime;
    std::string Errors;
    // The workshop's components, switched off for the baseline.
    std::vector<engine::Component*> Components;
};
std::unique_ptr<WorkshopRun> workshop;

template <class T>
void Collect(std::vector<engine::Component*>& into) {
    for (T* found : engine::FindObjectsOfType<T>(engine::IncludeInactive::Yes)) {
        into.push_back(found);
    }
}

void OpenWorkshop() {
    workshop = std::make_unique<WorkshopRun>();
    pim::app::AppOptions options;
    options.Headless = true;
    options.DataDir = workshop->Data.Path().string();
    options.Scene = "menu";
    std::ostringstream errors;
    workshop->Runtime =
        GameRuntime::Open(options,
                          engine::render::OffscreenTarget::Create(GameRuntime::HEADLESS_WIDTH,
                                                                  GameRuntime::HEADLESS_HEIGHT),
                          pim::app::RunMode::Headless, errors);
    workshop->Errors = errors.str();
    if (!workshop->Runtime) {
        return;
    }
    // Simulated, not drawn: no frame asks for a picture.
    workshop->Runtime->Render().SetFrameDrawing(engine::render::FrameDrawing::OnRequest);
    workshop->Runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
    engine::GameObject* machine = engine::FindByName("Workshop", engine::IncludeInactive::Yes);
    auto* displayable =
        machine != nullptr ? machine->GetComponent<Pim::DisplayableObject>() : nullptr;
    if (displayable == nullptr) {
        workshop->Errors = "the menu scene has no workshop";
        workshop->Runtime.reset();
        return;
    }
    displayable->AnimateIn();
    for (double t = 0.0; t < OPEN_SECONDS; t += pim::app::AppOptions::FRAME_SECONDS) {
        workshop->Runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
    }
    std::vector<engine::Component*>& all = workshop->Components;
    Collect<Pim::RobotBuildManager>(all);
    Collect<Pim::RobotPartsMenu>(all);
    Collect<Pim::RobotPartsShelf>(all);
    Collect<Pim::DragToSpawnButton>(all);
    Collect<Pim::RobotBoxMenu>(all);
    Collect<Pim::RobotRotator>(all);
    Collect<Pim::ColorWheel>(all);
    Collect<Pim::PaintSwatch>(all);
}

void SwitchComponents(bool on) {
    for (engine::Component* component : workshop->Components) {
        component->SetEnabled(on);
    }
}

void Frames(benchmark::State& state, bool componentsOn) {
    if (!workshop->Runtime) {
        state.SkipWithError(workshop->Errors.c_str());
        return;
    }
    SwitchComponents(componentsOn);
    for (auto _ : state) {
        workshop->Runtime->Step(pim::app::AppOptions::FRAME_SECONDS);
    }
}

void BM_WorkshopFrame(benchmark::State& state) {
    Frames(state, true);
}

void BM_WorkshopFrameComponentsOff(benchmark::State& state) {
    Frames(state, false);
}

}  // namespace

int main(int argc, char** argv) {
    OpenWorkshop();
    bench::RoundSettings settings;
    settings.Unit = benchmark::kMicrosecond;
    const bench::Side on{"BM_WorkshopFrame", BM_WorkshopFrame};
    const bench::Side off{"BM_WorkshopFrameComponentsOff", BM_WorkshopFrameComponentsOff};
    bench::Comparisons comparisons(
        {{on, off, "a frame of the open workshop, its components on and off, not drawn"}},
        settings);
    const int result = comparisons.Run(argc, argv);
    const auto withThem = comparisons.MedianSeconds(on);
    const auto without = comparisons.MedianSeconds(off);
    if (withThem && without) {
        std::printf("the workshop's components: %.3f ms a frame (%zu components)\n",
                    (*withThem - *without) * 1000.0, workshop->Components.size());
    }
    workshop.reset();
    return result;
}

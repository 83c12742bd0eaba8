#pragma once

// Test helpers: a story that components and systems append to, and a component that tells it
// every lifecycle callback it gets, with optional actions to run inside them.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/IEngineSystem.h"

namespace engine::testing {

class Story {
public:
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Everything told so far, and a fresh start.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

private:
    std::vector<std::string> lines;
};

// Tells the story "Awake A", "Enable A", "Start A", "FixedUpdate A", "Update A", "LateUpdate A",
// "Disable A", "Destroy A", "Pause A true", "Quit A". An action set for a callback runs after the
// line is told.
class Recorder : public Component {
public:
    Recorder(Story& story, std::string label) : story(story), label(std::move(label)) {}

    const std::string& Label() const { return label; }

    using Action = std::function<void(Recorder&)>;
    Action OnAwakeDo;
    Action OnEnableDo;
    Action OnStartDo;
    Action OnFixedUpdateDo;
    Action OnUpdateDo;
    Action OnLateUpdateDo;
    Action OnDisableDo;
    Action OnDestroyDo;

protected:
    void Awake() override { Tell("Awake", OnAwakeDo); }
    void OnEnable() override { Tell("Enable", OnEnableDo); }
    void Start() override { Tell("Start", OnStartDo); }
    void FixedUpdate() override { Tell("FixedUpdate", OnFixedUpdateDo); }
    void Update() override { Tell("Update", OnUpdateDo); }
    void LateUpdate() override { Tell("LateUpdate", OnLateUpdateDo); }
    void OnDisable() override { Tell("Disable", OnDisableDo); }
    void OnDestroy() override { Tell("Destroy", OnDestroyDo); }
    void OnApplicationPause(bool paused) override {
        story.Add("Pause " + label + (paused ? " true" : " false"));
    }
    void OnApplicationQuit() override { story.Add("Quit " + label); }

private:
    void Tell(const char* what, const Action& action) {
        story.Add(std::string(what) + " " + label);
        if (action) {
            // The action may destroy this component: copy it first and touch nothing after.
            const Action run = action;
            run(*this);
        }
    }

    Story& story;
    std::string label;
};

// Tells only Awake, Enable, Start, Disable and Destroy: no per-frame work.
class QuietRecorder : public Component {
public:
    QuietRecorder(Story& story, std::string label) : story(story), label(std::move(label)) {}

protected:
    void Awake() override { story.Add("Awake " + label); }
    void OnEnable() override { story.Add("Enable " + label); }
    void Start() override { story.Add("Start " + label); }
    void OnDisable() override { story.Add("Disable " + label); }
    void OnDestroy() override { story.Add("Destroy " + label); }

private:
    Story& story;
    std::string label;
};

// A system that tells the story where the frame calls it.
class StorySystem : public IEngineSystem {
public:
    explicit StorySystem(Story& story) : story(story) {}
    void PhysicsStep(double /*stepSeconds*/) override { story.Add("PhysicsStep"); }
    void ProcessInput() override { story.Add("ProcessInput"); }
    void Update(double /*deltaSeconds*/) override { story.Add("SystemUpdate"); }
    void Draw() override { story.Add("Draw"); }

private:
    Story& story;
};

}  // namespace engine::testing

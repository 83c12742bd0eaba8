#pragma once

// The headless engine for the framework's tests: frames of a quarter second (so game time runs
// 0.25, 0.5, 0.75, ... exactly), physics steps of an eighth (two per frame), the framework's
// types registered, and a story that tests append to, stamped with the frame it happened in.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/CustomComponent.h"
#include "game/framework/FrameworkTypes.h"

namespace Pim::Testing {

inline engine::testing::EngineFixtureSettings QuarterSecondFrames() {
    engine::testing::EngineFixtureSettings settings;
    settings.FrameSeconds = 0.25;
    settings.FixedDeltaSeconds = 0.125;
    return settings;
}

// A component with no behaviour of its own, for calling the base's operations.
class Probe : public Utils::CustomComponent {};

class FrameworkFixture : public engine::testing::EngineFixture {
protected:
    FrameworkFixture() : EngineFixture(QuarterSecondFrames()) {
        Utils::RegisterFrameworkTypes(engine::TypeRegistry::Instance());
    }

    // "frame N: text", N being the frame now running (0 before the first Step).
    void Tell(const std::string& text) {
        story.push_back("frame " + std::to_string(GetEngine().Time().FrameCount()) + ": " + text);
    }
    std::vector<std::string> TakeStory() { return std::exchange(story, {}); }

    template <class T = Probe>
    T& MakeOn(std::string objectName) {
        return engine::GameObject::Create(std::move(objectName)).AddComponent<T>();
    }

private:
    std::vector<std::string> story;
};

}  // namespace Pim::Testing

// The back key: Escape and the system's back key raise one event per press, and nothing while the
// component is switched off.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineFixture.h"
#include "game/input/BackKey.h"
#include "tests/game/input/InputFeed.h"

namespace Pim::Inputs {
namespace {

using engine::input::KeyCode;

class BackKeys : public engine::testing::EngineFixture {
protected:
    BackKeys() {
        GetEngine().AddSystem(*input);
        back.OnPressed.AddListener(
            [this] { story.push_back("back at frame " + std::to_string(frame)); });
        Step();
    }

    // One frame, with the keys given going down (true) or up (false) before it.
    void Frame(std::vector<std::pair<KeyCode, bool>> keys = {}) {
        for (const auto& [key, down] : keys) {
            input->QueueKey(key, down);
        }
        ++frame;
        Step();
    }

    testing::CurrentInput input;
    BackKey& back = engine::GameObject::Create("Level").AddComponent<BackKey>();
    std::vector<std::string> story;
    int frame = 0;
};

TEST_F(BackKeys, EachPressOfEscapeOrBackRaisesOnce) {
    Frame({{KeyCode::Escape, true}});
    Frame();  // held
    Frame({{KeyCode::Escape, false}});
    Frame({{KeyCode::Back, true}});
    Frame({{KeyCode::Back, false}});
    Frame({{KeyCode::Escape, true}, {KeyCode::Back, true}});  // both at once: one press
    Frame({{KeyCode::Escape, false}, {KeyCode::Back, false}});
    Frame({{KeyCode::Space, true}, {KeyCode::Backspace, true}});  // other keys: nothing
    EXPECT_EQ(story,
              (std::vector<std::string>{"back at frame 1", "back at frame 4", "back at frame 6"}));
}

TEST_F(BackKeys, NothingWhileSwitchedOff) {
    back.GetGameObject().SetActive(false);
    Frame({{KeyCode::Escape, true}});
    Frame({{KeyCode::Escape, false}});
    back.GetGameObject().SetActive(true);
    back.SetEnabled(false);
    Frame({{KeyCode::Back, true}});
    Frame({{KeyCode::Back, false}});
    back.SetEnabled(true);
    Frame({{KeyCode::Back, true}});
    EXPECT_EQ(story, std::vector<std::string>{"back at frame 5"});
}

}  // namespace
}  // namespace Pim::Inputs

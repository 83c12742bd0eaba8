#pragma once
// `--level N`: opens a level right after start-up, through the loading screen, as level select
// does, so a level can be reached and tried in one command.

#include <string>
#include <utility>

namespace pim::app {

class LevelRequest {
public:
    // The scene the start-up road ends in, where level select is.
    static constexpr const char* MENU_SCENE = "menu";

    enum class State {
        // Start-up is not over yet.
        Waiting,
        // The level's scene went to the loading screen.
        Opening,
        // The level's scene is the active scene.
        Opened,
        // The level cannot be opened (Problem says why); nothing was loaded for it.
        Failed,
    };

    // `level` is the level number asked for; `restingScene` the scene in which start-up is over:
    // MENU_SCENE when the content has one, else the scene the game starts in.
    LevelRequest(int level, std::string restingScene)
        : level(level), restingScene(std::move(restingScene)) {}

    // Called after every frame with the active scene's name. Once the resting scene has been
    // active for a whole frame (its components started), the level's scene goes to the loading
    // screen, once, unless the content has no scene for the level, no such scene file or no
    // loading screen: then the request fails and the resting scene stays.
    void AfterFrame(const std::string& activeScene);

    int Level() const { return level; }
    State Progress() const { return state; }
    // One line on why the level cannot be opened, once Failed ("--level 3: ...").
    const std::string& Problem() const { return problem; }

private:
    void Fail(const std::string& why);

    int level;
    std::string restingScene;
    std::string levelScene;
    std::string problem;
    int restingFrames = 0;
    State state = State::Waiting;
};

}  // namespace pim::app

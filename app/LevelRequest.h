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

    // `level` is the level number asked for; `restingScene` the scene in which start-up is over:
    // MENU_SCENE when the content has one, else the scene the game starts in.
    LevelRequest(int level, std::string restingScene)
        : level(level), restingScene(std::move(restingScene)) {}

    // Called after every frame with the active scene's name. Once the resting scene has been
    // active for a whole frame (its components started), the level's scene goes to the loading
    // screen, once. A level without a scene is logged as an error and nothing opens.
    void AfterFrame(const std::string& activeScene);

    bool Done() const { return done; }

private:
    int level;
    std::string restingScene;
    int restingFrames = 0;
    bool done = false;
};

}  // namespace pim::app

#pragma once
// AnimationPlayer: plays one clip (AnimationClip.h) on its own object's tree, with play and stop.
// Playing applies the clip's first frame at once; Update moves it on by game time; at the end a
// looping clip starts over and any other one holds its last frame, stops and raises Finished.
// The clip's events call their methods as their times pass, once per loop.
//
// Content names a clip by its data asset (ClipAsset, loaded and bound in Awake; a clip that does
// not read is an error naming its file, and nothing plays):
//   {"length": 1, "loop": true,
//    "tracks": [{"binding": "position.y", "curve": {"preset": "easeInOut", "end": [1, 0.5]}}]}
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBindings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

template <class T>
class TypeBuilder;

class AnimationPlayer : public Component {
public:
    // Starts the clip each time the component is enabled.
    bool PlayAutomatically = false;
    // Data asset (under content/data/) holding the clip; empty: the clip is set in code.
    std::string ClipAsset;

    // Binds `clip` to this object's tree (problems are logged, naming `file`).
    void SetClip(const AnimationClip& clip, const std::string& file = "clip");
    float LengthSeconds() const { return clip.LengthSeconds; }

    // From the start, applying the first frame now.
    void Play();
    // Stops where it is (the transform keeps the current frame).
    void Stop();
    bool IsPlaying() const { return playing; }
    float TimeSeconds() const { return time; }

    Event<>& Finished() { return finished; }

    static void Reflect(TypeBuilder<AnimationPlayer>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    void CallEvents(float from, float to, bool fresh);

    ClipBindings bindings;
    BoundClip clip;
    float time = 0.0F;
    bool playing = false;
    Event<> finished;
};

}  // namespace engine

#pragma once
// AnimationPlayer: plays one clip on its own transform, with play and stop. A clip is a length
// and a set of tracks, each a curve over seconds driving one property of the local transform.
// Playing applies the clip's first frame at once; Update moves it on by game time; at the end a
// looping clip starts over and any other one holds its last frame, stops and raises Finished.
//
// Content names a clip by its data asset (ClipAsset, loaded in Awake):
//   {"length": 1, "loop": true,
//    "tracks": [{"property": "PositionY", "curve": {"preset": "easeInOut", "end": [1, 0.5]}}]}
// with the properties PositionX, PositionY, PositionZ, UniformScale and RotationZDegrees, and
// curves as AnimationCurveJson.h reads them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class AnimatedProperty { PositionX, PositionY, PositionZ, UniformScale, RotationZDegrees };

struct AnimationTrack {
    AnimatedProperty Property = AnimatedProperty::PositionX;
    AnimationCurve Curve;
};

struct AnimationClip {
    float LengthSeconds = 1.0F;
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;

    // The clip in `text`, or none with `error` set (naming the bad member).
    static std::optional<AnimationClip> FromJsonText(std::string_view text, std::string& error);
};

class AnimationPlayer : public Component {
public:
    // Starts the clip each time the component is enabled.
    bool PlayAutomatically = false;
    // Data asset (under content/data/) holding the clip; empty: the clip is set in code.
    std::string ClipAsset;

    void SetClip(AnimationClip clip) { this->clip = std::move(clip); }
    const AnimationClip& Clip() const { return clip; }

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
    void Apply() const;

    AnimationClip clip;
    float time = 0.0F;
    bool playing = false;
    Event<> finished;
};

}  // namespace engine

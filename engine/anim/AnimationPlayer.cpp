/*
 * Plays one clip by keeping a time in seconds, posing the bound objects at that time and calling
 * the events passed since the last frame. Awake loads and binds a named clip, Play rewinds and
 * shows the first frame, and Update then advances, poses, calls events and finally wraps or ends.
 * The pose is written before events are called, so an event's method sees the new frame.
 */
#include "engine/anim/AnimationPlayer.h"

#include <cmath>
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

PIM_REFLECT(AnimationPlayer, "engine.anim.AnimationPlayer",
            .Field("PlayAutomatically", &AnimationPlayer::PlayAutomatically)
                .Field("ClipAsset", &AnimationPlayer::ClipAsset)
                .Method("Play", &AnimationPlayer::Play)
                .Method("Stop", &AnimationPlayer::Stop));

void AnimationPlayer::SetClip(const AnimationClip& clip, const std::string& file) {
    bindings = ClipBindings();
    this->clip = bindings.Bind(clip, file, GetGameObject(), *this);
}

void AnimationPlayer::Awake() {
    if (ClipAsset.empty()) {
        return;
    }
    const Content* content = Content::HasCurrent() ? &Content::Current() : nullptr;
    const std::string* file =
        content != nullptr ? content->Catalogue().FindFile(AssetKind::Data, ClipAsset) : nullptr;
    const std::optional<std::string> text =
        file != nullptr ? content->Catalogue().ReadText(AssetKind::Data, ClipAsset) : std::nullopt;
    // Stands when the asset or its text cannot be had; a clip that does not read puts its own
    // message here.
    std::string error = "no such data asset";
    std::optional<AnimationClip> read;
    if (text) {
        read = AnimationClip::FromJsonText(*text, error);
    }
    if (!read) {
        Log::Error("AnimationPlayer: " + (file != nullptr ? *file : "clip '" + ClipAsset + "'") +
                       ": " + error,
                   this);
        return;
    }
    // A clip was read, so file cannot be null here.
    SetClip(*read, *file);
}

void AnimationPlayer::OnEnable() {
    if (PlayAutomatically) {
        Play();
    }
}

void AnimationPlayer::Play() {
    time = 0.0F;
    playing = true;
    Apply();
    // The range is a single point, with fresh marking the start of play.
    CallEvents(0.0F, 0.0F, true);
}

void AnimationPlayer::Stop() {
    playing = false;
}

void AnimationPlayer::Update() {
    if (!playing) {
        return;
    }
    const float from = time;
    time += static_cast<float>(Engine::Current().Time().DeltaTime());
    const float length = clip.LengthSeconds;
    const bool ended = !clip.Loop && time >= length;
    if (ended) {
        time = length;
    }
    Apply();
    if (length > 0.0F) {
        // Events get fractions of the length, taken before the time wraps: length 0.5, from 0.4
        // and a step of 0.2 give 0.8 to 1.2, past the loop's end.
        CallEvents(from / length, time / length, false);
    }
    if (clip.Loop && length > 0.0F) {
        time = std::fmod(time, length);
    }
    if (ended) {
        // Cleared before the listeners run, so one that calls Play keeps the player running.
        playing = false;
        finished.Invoke();
    }
}

void AnimationPlayer::Apply() {
    const float length = clip.LengthSeconds;
    const float at = clip.Loop && length > 0.0F ? std::fmod(time, length) : time;
    bindings.BeginFrame();
    bindings.Sample(clip, at, 1.0F);
    bindings.EndLayer(1.0F, LayerBlending::Override);
    bindings.Write();
}

void AnimationPlayer::CallEvents(float from, float to, bool fresh) {
    std::vector<EventHook<>> due;
    CollectDueEvents(clip, clip.Loop, from, to, fresh, due);
    for (const EventHook<>& call : due) {
        call.Invoke();
    }
}

}  // namespace engine

#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurveJson.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

PIM_REFLECT(AnimationPlayer, "engine.anim.AnimationPlayer",
            .Field("PlayAutomatically", &AnimationPlayer::PlayAutomatically)
                .Field("ClipAsset", &AnimationPlayer::ClipAsset)
                .Method("Play", &AnimationPlayer::Play)
                .Method("Stop", &AnimationPlayer::Stop));

namespace {

constexpr std::array<std::pair<const char*, AnimatedProperty>, 5> PROPERTIES{{
    {"PositionX", AnimatedProperty::PositionX},
    {"PositionY", AnimatedProperty::PositionY},
    {"PositionZ", AnimatedProperty::PositionZ},
    {"UniformScale", AnimatedProperty::UniformScale},
    {"RotationZDegrees", AnimatedProperty::RotationZDegrees},
}};

}  // namespace

std::optional<AnimationClip> AnimationClip::FromJsonText(std::string_view text,
                                                         std::string& error) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AnimationClip clip;
    if (const auto length = root.find("length"); length != root.end() && length->is_number()) {
        clip.LengthSeconds = std::max(length->get<float>(), 0.0F);
    }
    if (const auto loop = root.find("loop"); loop != root.end() && loop->is_boolean()) {
        clip.Loop = loop->get<bool>();
    }
    const auto tracks = root.find("tracks");
    if (tracks == root.end() || !tracks->is_array()) {
        error = "tracks: expected a list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        const nlohmann::json& entry = (*tracks)[i];
        const std::string where = "tracks[" + std::to_string(i) + "]";
        const auto property = entry.is_object() ? entry.find("property") : entry.end();
        std::optional<AnimatedProperty> kind;
        for (const auto& [name, value] : PROPERTIES) {
            if (property != entry.end() && property->is_string() && *property == name) {
                kind = value;
            }
        }
        if (!kind) {
            error = where + ": unknown property";
            return std::nullopt;
        }
        const auto curve = entry.find("curve");
        AnimationCurveJsonResult read =
            curve != entry.end() ? AnimationCurveFromJson(*curve) : AnimationCurveJsonResult{};
        if (!read.Curve) {
            error = where + ".curve: " + (read.Error.empty() ? "missing" : read.Error);
            return std::nullopt;
        }
        clip.Tracks.push_back({*kind, std::move(*read.Curve)});
    }
    return clip;
}

void AnimationPlayer::Awake() {
    if (ClipAsset.empty()) {
        return;
    }
    const std::optional<std::string> text =
        Content::HasCurrent() ? Content::Current().Catalogue().ReadText(AssetKind::Data, ClipAsset)
                              : std::nullopt;
    std::string error = "no such data asset";
    std::optional<AnimationClip> read;
    if (text) {
        read = AnimationClip::FromJsonText(*text, error);
    }
    if (!read) {
        Log::Warning("AnimationPlayer: clip '" + ClipAsset + "': " + error, this);
        return;
    }
    clip = std::move(*read);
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
}

void AnimationPlayer::Stop() {
    playing = false;
}

void AnimationPlayer::Update() {
    if (!playing) {
        return;
    }
    time += static_cast<float>(Engine::Current().Time().DeltaTime());
    const float length = clip.LengthSeconds;
    if (time < length) {
        Apply();
        return;
    }
    if (clip.Loop && length > 0.0F) {
        time = std::fmod(time, length);
        Apply();
        return;
    }
    time = length;
    Apply();
    playing = false;
    finished.Invoke();
}

void AnimationPlayer::Apply() const {
    Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    for (const AnimationTrack& track : clip.Tracks) {
        const float value = track.Curve.Evaluate(time);
        switch (track.Property) {
            case AnimatedProperty::PositionX:
                position.x = value;
                break;
            case AnimatedProperty::PositionY:
                position.y = value;
                break;
            case AnimatedProperty::PositionZ:
                position.z = value;
                break;
            case AnimatedProperty::UniformScale:
                transform.SetLocalScale(glm::vec3(value));
                break;
            case AnimatedProperty::RotationZDegrees:
                transform.SetLocalRotation(
                    glm::angleAxis(glm::radians(value), glm::vec3(0.0F, 0.0F, 1.0F)));
                break;
        }
    }
    transform.SetLocalPosition(position);
}

}  // namespace engine

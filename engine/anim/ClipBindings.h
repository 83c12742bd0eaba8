#pragma once

// ClipBindings: the properties that clips drive in one object's tree, each bound once, and the
// blending of the clips that play at the same time into one value per property.
//
// Binding finds each track's object by its path under the root and its property on it. A path or
// a component that finds nothing is one warning, at bind time; a property that can never be
// animated (an unknown component type or field, a field that is neither a number nor a bool, a
// read-only one) is one error. Either way the track is left out and the rest of the clip plays.
// Both name the clip's file and the binding. Tracks of several clips on the same property share
// one channel.
//
// A frame, for each layer in order:
//   1. BeginFrame() once: every channel starts from its rest value (what the property held when
//      it was bound), so blending never accumulates across frames;
//   2. per layer, Sample(clip, seconds, weight) for each state that plays (the weights of a
//      layer's states add up to 1 during a cross-fade), then EndLayer(weight, blending):
//      Override moves each channel the layer animates towards the layer's value by the layer's
//      weight (a channel only some of its states animate keeps its value so far for the rest of
//      the weight); Additive adds weight × the layer's value (its curves hold offsets);
//   3. Write() once: every channel goes to its property, targets destroyed meanwhile skipped.
// Every bound channel is written each frame, so a property only some states animate returns to
// its rest value in the others.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"

namespace engine {

class Component;
class FieldInfo;
class GameObject;

struct BoundTrack {
    int Channel = 0;
    AnimationCurve Curve;
};

struct BoundEvent {
    float TimeSeconds = 0.0F;
    // One persistent listener: the method the clip's event calls.
    EventHook<> Call;
};

// A clip bound to the channels of one ClipBindings.
struct BoundClip {
    float LengthSeconds = 1.0F;
    bool Loop = false;
    std::vector<BoundTrack> Tracks;
    // In time order.
    std::vector<BoundEvent> Events;
};

class ClipBindings {
public:
    // Binds `clip` under `root`; `file` names the clip in messages, which go to the log with
    // `context` (the playing component, which also owns the events' calls).
    BoundClip Bind(const AnimationClip& clip, const std::string& file, GameObject& root,
                   Component& context);

    std::size_t ChannelCount() const { return channels.size(); }
    // A channel's blended value this frame (after the layers so far).
    float Value(int channel) const { return channels[static_cast<std::size_t>(channel)].Value; }

    void BeginFrame();
    // Adds `clip` at `seconds` with `weight` to the layer being gathered.
    void Sample(const BoundClip& clip, float seconds, float weight);
    void EndLayer(float weight, LayerBlending blending);
    void Write() const;

private:
    struct Channel {
        ClipPropertyKind Kind = ClipPropertyKind::Position;
        int Axis = 0;
        Ref<GameObject> Object;
        // The renderer (material properties) or the field's component.
        Ref<Component> Owner;
        const FieldInfo* Field = nullptr;
        std::string Name;
        bool IsBool = false;
        float Rest = 0.0F;
        float Value = 0.0F;
        float LayerSum = 0.0F;
        float LayerWeight = 0.0F;
    };
    // The three Euler axes of one object's rotation are written together, from its rest angles.
    struct RotationTarget {
        Ref<GameObject> Object;
        glm::vec3 RestDegrees{0.0F};
        int Channels[3] = {-1, -1, -1};
    };

    int ChannelFor(const ClipTrack& track, GameObject& object, const std::string& where,
                   Component& context);
    static bool SameTarget(const Channel& channel, const ClipProperty& property,
                           const GameObject& object, const Component* owner);
    void WriteRotations() const;

    std::vector<Channel> channels;
    std::vector<RotationTarget> rotations;
};

// Adds to `due` the call of each event of `clip` that a play from normalised time `from` to `to`
// passes (loop k holds the clip's times k..k+1; a play that does not loop has only loop 0).
// `fresh`: the play starts at `from`, so an event right there is due too. A step over many loops
// calls an event a few times at most.
void CollectDueEvents(const BoundClip& clip, bool loop, float from, float to, bool fresh,
                      std::vector<EventHook<>>& due);

// The object at `path` under `root` ("" is the root itself), or null.
GameObject* FindByPath(GameObject& root, const std::string& path);

}  // namespace engine

#pragma once

// An animation clip: keyed curves over seconds, each driving one property of an object in the
// tree of the object that plays it, and events that call a registered method at a time. Clips
// are data assets (beside the animation controllers, under data/animators/); an animator state
// or an AnimationPlayer names one.
//
//   {
//     "length": 0.5, "loop": true,
//     "tracks": [
//       {"binding": "Shaft:position.y", "curve": {"preset": "linear", "end": [0.5, 2]}},
//       {"binding": "Cabin/Lamp:material.Color.a", "curve": {"keys": [[0, 1], [0.5, 0.4]]}},
//       {"binding": "Door:Pim.Door.OpenAmount", "curve": {"preset": "constant", "value": 1}}
//     ],
//     "events": [
//       {"time": 0.25, "call": "Cabin:Pim.Audio.PlaySoundGroupEvent.PlaySoundGroup2D",
//        "argument": "Ding"}
//     ]
//   }
//
// A binding is "<path>:<property>": the path names a descendant by its names from the playing
// object down ("Child/Grandchild"), and is left out (no colon) for the playing object itself.
// Properties:
//   position.x|y|z   local position, world units
//   rotation.x|y|z   local rotation as Euler degrees (engine::math::FromEulerDegrees's order)
//   scale.x|y|z      local scale
//   active           the object's own active flag: on above 0.5
//   material.<Name>  a float property of the renderer's own material copy
//   material.<Name>.r|g|b|a  one channel of a colour property of that material
//   <Component>.<Field>      a registered float, double or bool field (bools: on above 0.5) of the
//                            first component of that full type name on the object
// A call names "<path>:<Component>.<Method>", a registered event-callable method, with an
// optional constant "argument" (a number, text or a bool).
//
// Length is in seconds (default 1); curves are read as AnimationCurveJson.h says, except that
// keys must be listed in time order. Reading never throws: text nested too deeply, a member of
// the wrong kind, an unknown member or property, a number that is not finite, keys out of order
// or an event outside the clip give no clip and an error naming the member and the binding.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/reflect/Value.h"

namespace engine {

// How a layer of an animator combines with the layers before it (ClipBindings.h).
enum class LayerBlending { Override, Additive };

enum class ClipPropertyKind {
    Position,
    Rotation,
    Scale,
    Active,
    MaterialFloat,
    MaterialColor,
    Field
};

// What a track drives on its object.
struct ClipProperty {
    ClipPropertyKind Kind = ClipPropertyKind::Position;
    // Position, Rotation, Scale: 0..2 for x, y, z; MaterialColor: 0..3 for r, g, b, a.
    int Axis = 0;
    // Field: the component's full type name.
    std::string Component;
    // MaterialFloat, MaterialColor: the material property; Field: the field.
    std::string Name;

    // "position.y", "Pim.Door.OpenAmount", ... or none for text that names no property.
    static std::optional<ClipProperty> Parse(std::string_view text);

    friend bool operator==(const ClipProperty& a, const ClipProperty& b) = default;
};

struct ClipTrack {
    // As written in the clip, for messages.
    std::string Binding;
    // Empty: the playing object.
    std::string Path;
    ClipProperty Property;
    AnimationCurve Curve;
};

struct ClipEvent {
    float TimeSeconds = 0.0F;
    // As written in the clip, for messages.
    std::string Call;
    std::string Path;
    std::string Component;
    std::string Method;
    // Empty: the method is called without an argument.
    Value Argument;
};

struct AnimationClip {
    float LengthSeconds = 1.0F;
    bool Loop = false;
    std::vector<ClipTrack> Tracks;
    // In time order.
    std::vector<ClipEvent> Events;

    // The clip in `text`, or none with `error` set (naming the bad member and its binding).
    static std::optional<AnimationClip> FromJsonText(std::string_view text, std::string& error);
};

// Splits "<path>:<rest>" (no colon: an empty path); false for an empty rest.
bool SplitBinding(std::string_view binding, std::string& path, std::string& rest);

}  // namespace engine

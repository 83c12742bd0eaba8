/*
 * Turns clips that name their targets by text into channels, numbered slots that each hold one
 * property value, and blends on those slots. Bind resolves paths, components, fields and methods
 * once and returns a BoundClip whose tracks hold channel indexes, valid for this ClipBindings
 * alone. In a frame, Sample gathers weighted curve values, EndLayer folds them into the blended
 * value and Write carries the results to the scene. Events take a separate path: Bind stores their
 * calls and CollectDueEvents picks those a step passes.
 */
#include "engine/anim/ClipBindings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Returns a reference so that one colour component can be read or assigned; callers pass a local
// copy and give it back to the material themselves. Axis 3, like any other value outside 0 to 2,
// means alpha.
float& ChannelOf(Color& color, int axis) {
    switch (axis) {
        case 0:
            return color.R;
        case 1:
            return color.G;
        case 2:
            return color.B;
        default:
            return color.A;
    }
}

// The first component on `object` that is a `type`.
Component* FindComponent(const GameObject& object, const TypeInfo& type) {
    for (Component* component : object.GetComponents<Component>()) {
        if (type.IsInstance(*component)) {
            return component;
        }
    }
    return nullptr;
}

// The component type `name` names, or null with `error` set.
const TypeInfo* ComponentType(const std::string& name, std::string& error) {
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (type == nullptr || type->Category() != TypeCategory::Component) {
        error = "unknown component type '" + name + "'";
        return nullptr;
    }
    return type;
}

}  // namespace

GameObject* FindByPath(GameObject& root, const std::string& path) {
    if (path.empty()) {
        return &root;
    }
    Transform* found = root.GetTransform().Find(path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// Finds the loops k for which k + at lies after `from` and not after `to`; as the start is left
// out, two steps that meet at an event call it once. With at 0.25, from 0.25 and to 1.5, first and
// last are both 1, one call; a fresh play gets first 0 and so two calls. Calls are grouped by
// event, not sorted by time across loops.
void CollectDueEvents(const BoundClip& clip, bool loop, float from, float to, bool fresh,
                      std::vector<EventHook<>>& due) {
    constexpr double MAX_LOOPS_PER_STEP = 8.0;
    for (const BoundEvent& event : clip.Events) {
        const double at = clip.LengthSeconds > 0.0F ? event.TimeSeconds / clip.LengthSeconds : 0.0;
        // Loop k passes the event at k + at.
        double first = fresh ? std::ceil(from - at) : std::floor(from - at) + 1.0;
        double last = std::floor(to - at);
        // An event timed past the clip's length can give a negative loop: at 1.5 and from 0, not
        // fresh, yields -1.
        first = std::max(first, 0.0);
        // Once the single loop has passed the event, first is 1 or more and the range is empty.
        if (!loop) {
            last = std::min(last, 0.0);
        }
        // Of a long step the earliest eight passes are kept: first 0 and last 100 become 0 to 7.
        last = std::min(last, first + MAX_LOOPS_PER_STEP - 1.0);
        for (double k = first; k <= last; k += 1.0) {
            due.push_back(event.Call);
        }
    }
}

// The owner is compared by identity, which tells apart fields of the same name on different
// components. Transform and active channels have no owner, so null matches null there.
bool ClipBindings::SameTarget(const Channel& channel, const ClipProperty& property,
                              const GameObject& object, const Component* owner) {
    return channel.Kind == property.Kind && channel.Axis == property.Axis &&
           channel.Object.Get() == &object && channel.Owner.Get() == owner &&
           channel.Name == property.Name;
}

// Fills a provisional channel with the property's current value, then returns the index of an
// existing channel with the same target if there is one. The rest value thus stays the one read at
// the first binding, even when another clip is bound while the property is being animated. Returns
// -1, after logging why, when the property cannot be driven on this object.
int ClipBindings::ChannelFor(const ClipTrack& track, GameObject& object, const std::string& where,
                             Component& context) {
    const ClipProperty& property = track.Property;
    Channel channel;
    channel.Kind = property.Kind;
    channel.Axis = property.Axis;
    channel.Object = Ref<GameObject>(object);
    channel.Name = property.Name;
    const Transform& transform = object.GetTransform();
    switch (property.Kind) {
        case ClipPropertyKind::Position:
            channel.Rest = transform.LocalPosition()[property.Axis];
            break;
        case ClipPropertyKind::Scale:
            channel.Rest = transform.LocalScale()[property.Axis];
            break;
        case ClipPropertyKind::Rotation:
            channel.Rest = math::ToEulerDegrees(transform.LocalRotation())[property.Axis];
            break;
        case ClipPropertyKind::Active:
            channel.IsBool = true;
            channel.Rest = object.ActiveSelf() ? 1.0F : 0.0F;
            break;
        case ClipPropertyKind::MaterialFloat:
        case ClipPropertyKind::MaterialColor: {
            auto* renderer = object.GetComponent<render::Renderer>();
            if (renderer == nullptr) {
                Log::Warning(where + ": '" + object.Name() + "' has no renderer", &context);
                return -1;
            }
            channel.Owner = Ref<Component>(*renderer);
            render::Material& material = renderer->Material();
            if (property.Kind == ClipPropertyKind::MaterialFloat) {
                channel.Rest = material.GetFloat(property.Name);
            } else {
                Color color = material.GetColor(property.Name);
                channel.Rest = ChannelOf(color, property.Axis);
            }
            break;
        }
        case ClipPropertyKind::Field: {
            std::string error;
            const TypeInfo* type = ComponentType(property.Component, error);
            // ComponentType sets `error` for a bad type, the lines below for a bad field. An empty
            // error past these checks means that `type` and `field` are both set and may be
            // dereferenced.
            const FieldInfo* field = type != nullptr ? type->FindField(property.Name) : nullptr;
            if (type != nullptr && field == nullptr) {
                error = property.Component + " has no field '" + property.Name + "'";
            }
            if (field != nullptr) {
                const FieldKind kind = field->Type().Kind;
                if (kind != FieldKind::Float && kind != FieldKind::Double &&
                    kind != FieldKind::Bool) {
                    error = property.Component + "." + property.Name + " is a " +
                            field->Type().Describe() + " field, not a float or a bool";
                } else if (field->IsReadOnly()) {
                    error = property.Component + "." + property.Name + " is read-only";
                }
            }
            if (!error.empty()) {
                Log::Error(where + ": " + error, &context);
                return -1;
            }
            Component* owner = FindComponent(object, *type);
            if (owner == nullptr) {
                Log::Warning(where + ": '" + object.Name() + "' has no " + property.Component,
                             &context);
                return -1;
            }
            channel.Owner = Ref<Component>(*owner);
            channel.Field = field;
            channel.IsBool = field->Type().Kind == FieldKind::Bool;
            const engine::Value value = field->Get(*owner);
            if (const bool* flag = value.Get<bool>()) {
                channel.Rest = *flag ? 1.0F : 0.0F;
            } else {
                channel.Rest = static_cast<float>(value.AsNumber().value_or(0.0));
            }
            break;
        }
    }
    // Channels are appended and not removed or reordered, so an index given out stays right while
    // the vector grows; a reference to an element would not.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (SameTarget(channels[i], property, object, channel.Owner.Get())) {
            return static_cast<int>(i);
        }
    }
    channel.Value = channel.Rest;
    channels.push_back(std::move(channel));
    const int index = static_cast<int>(channels.size() - 1);
    // A new rotation channel also enters its object's RotationTarget. Binding the y axis alone, as
    // channel 4, gives Channels {-1, 4, -1}: x and z then keep RestDegrees.
    if (property.Kind == ClipPropertyKind::Rotation) {
        auto target =
            std::find_if(rotations.begin(), rotations.end(),
                         [&object](const RotationTarget& r) { return r.Object.Get() == &object; });
        if (target == rotations.end()) {
            RotationTarget added;
            added.Object = Ref<GameObject>(object);
            added.RestDegrees = math::ToEulerDegrees(transform.LocalRotation());
            rotations.push_back(added);
            target = rotations.end() - 1;
        }
        target->Channels[property.Axis] = index;
    }
    return index;
}

BoundClip ClipBindings::Bind(const AnimationClip& clip, const std::string& file, GameObject& root,
                             Component& context) {
    BoundClip bound;
    bound.LengthSeconds = clip.LengthSeconds;
    bound.Loop = clip.Loop;
    for (std::size_t i = 0; i < clip.Tracks.size(); ++i) {
        const ClipTrack& track = clip.Tracks[i];
        const std::string where =
            file + ": tracks[" + std::to_string(i) + "] '" + track.Binding + "'";
        GameObject* object = FindByPath(root, track.Path);
        if (object == nullptr) {
            Log::Warning(where + ": no object '" + track.Path + "' under '" + root.Name() + "'",
                         &context);
            continue;
        }
        const int channel = ChannelFor(track, *object, where, context);
        if (channel >= 0) {
            bound.Tracks.push_back({channel, track.Curve});
        }
    }
    for (std::size_t i = 0; i < clip.Events.size(); ++i) {
        const ClipEvent& event = clip.Events[i];
        const std::string where = file + ": events[" + std::to_string(i) + "] '" + event.Call + "'";
        std::string error;
        const TypeInfo* type = ComponentType(event.Component, error);
        if (type != nullptr) {
            const MethodResolution method =
                type->ResolveMethod(event.Method, ArgumentKindOfConstant(event.Argument));
            if (method.Method == nullptr) {
                error = method.Problem;
            }
        }
        if (!error.empty()) {
            Log::Error(where + ": " + error, &context);
            continue;
        }
        GameObject* object = FindByPath(root, event.Path);
        if (object == nullptr || FindComponent(*object, *type) == nullptr) {
            Log::Warning(where + ": found no " + event.Component + " at '" + event.Path +
                             "' under '" + root.Name() + "'",
                         &context);
            continue;
        }
        BoundEvent call;
        call.TimeSeconds = event.TimeSeconds;
        call.Call.SetOwner(context);
        call.Call.AddPersistentListener(
            {Ref<GameObject>(*object), event.Component, event.Method, event.Argument});
        // Nothing is sorted here: the time order BoundClip promises is the order of clip.Events.
        bound.Events.push_back(std::move(call));
    }
    return bound;
}

void ClipBindings::BeginFrame() {
    for (Channel& channel : channels) {
        channel.Value = channel.Rest;
        channel.LayerSum = 0.0F;
        channel.LayerWeight = 0.0F;
    }
}

// Curves are evaluated in seconds, not in normalised time. A channel gathers a weighted sum:
// values 4 and 8 with weights 0.25 and 0.75 give LayerSum 7 and LayerWeight 1. Channels the clip
// has no track for are left alone.
void ClipBindings::Sample(const BoundClip& clip, float seconds, float weight) {
    for (const BoundTrack& track : clip.Tracks) {
        Channel& channel = channels[static_cast<std::size_t>(track.Channel)];
        channel.LayerSum += weight * track.Curve.Evaluate(seconds);
        channel.LayerWeight += weight;
    }
}

// For Override, a value so far of 2 and one state giving 10 at weight 0.25 make LayerSum 2.5, rest
// 0.75 and layer 2.5 + 0.75 × 2 = 4; a layer weight of 0.5 then moves the value to 3. Additive on
// the same numbers gives 2 + 0.5 × 2.5 = 3.25, as a missing offset counts as 0.
void ClipBindings::EndLayer(float weight, LayerBlending blending) {
    for (Channel& channel : channels) {
        if (channel.LayerWeight > 0.0F) {
            if (blending == LayerBlending::Additive) {
                channel.Value += weight * channel.LayerSum;
            } else {
                // The part of the layer's weight no state of it animates keeps the value so far.
                const float rest = std::max(1.0F - channel.LayerWeight, 0.0F);
                const float layer = channel.LayerSum + rest * channel.Value;
                channel.Value += weight * (layer - channel.Value);
            }
        }
        channel.LayerSum = 0.0F;
        channel.LayerWeight = 0.0F;
    }
}

// Sets the three axes in one go, because angles read back from a stored rotation need not be the
// ones written: another triple can describe the same rotation. Axes without a channel take the
// angles read at binding.
void ClipBindings::WriteRotations() const {
    for (const RotationTarget& target : rotations) {
        GameObject* object = target.Object.Get();
        if (object == nullptr) {
            continue;
        }
        glm::vec3 degrees = target.RestDegrees;
        for (int axis = 0; axis < 3; ++axis) {
            if (target.Channels[axis] >= 0) {
                degrees[axis] = channels[static_cast<std::size_t>(target.Channels[axis])].Value;
            }
        }
        object->GetTransform().SetLocalRotation(math::FromEulerDegrees(degrees));
    }
}

// Vectors and colours are read, changed in one component and put back, so components no clip
// drives keep what other code gave them. Rotations go last and as a whole.
void ClipBindings::Write() const {
    for (const Channel& channel : channels) {
        GameObject* object = channel.Object.Get();
        if (object == nullptr) {
            continue;
        }
        Transform& transform = object->GetTransform();
        switch (channel.Kind) {
            case ClipPropertyKind::Position: {
                glm::vec3 position = transform.LocalPosition();
                position[channel.Axis] = channel.Value;
                transform.SetLocalPosition(position);
                break;
            }
            case ClipPropertyKind::Scale: {
                glm::vec3 scale = transform.LocalScale();
                scale[channel.Axis] = channel.Value;
                transform.SetLocalScale(scale);
                break;
            }
            case ClipPropertyKind::Rotation:
                break;  // WriteRotations
            case ClipPropertyKind::Active:
                // SetActive is called on a change alone. Exactly 0.5, halfway through a cross-fade
                // between on and off, counts as off.
                if (object->ActiveSelf() != (channel.Value > 0.5F)) {
                    object->SetActive(channel.Value > 0.5F);
                }
                break;
            case ClipPropertyKind::MaterialFloat:
            case ClipPropertyKind::MaterialColor: {
                // A renderer destroyed since binding gives null here, and the cast passes null
                // through.
                auto* renderer = dynamic_cast<render::Renderer*>(channel.Owner.Get());
                if (renderer == nullptr) {
                    break;
                }
                render::Material& material = renderer->Material();
                if (channel.Kind == ClipPropertyKind::MaterialFloat) {
                    material.SetFloat(channel.Name, channel.Value);
                } else {
                    // Read afresh for each channel, so a red written by one channel survives the
                    // alpha written by the next.
                    Color color = material.GetColor(channel.Name);
                    ChannelOf(color, channel.Axis) = channel.Value;
                    material.SetColor(channel.Name, color);
                }
                break;
            }
            case ClipPropertyKind::Field:
                if (Component* owner = channel.Owner.Get()) {
                    if (channel.IsBool) {
                        channel.Field->Set(*owner, engine::Value(channel.Value > 0.5F));
                    } else {
                        channel.Field->Set(*owner, engine::Value(channel.Value));
                    }
                }
                break;
        }
    }
    WriteRotations();
}

}  // namespace engine

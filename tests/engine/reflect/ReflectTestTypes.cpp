/*
 * Describes the test types to the reflection system and registers them on request. Each
 * PIM_REFLECT block ties a registered name to members of a C++ type, and RegisterTestTypes() puts
 * those descriptions into the process-wide registry, which a test needs before it looks up any of
 * the names. The two story lists are shared state through which the components tell the tests what
 * they did.
 */
#include "tests/engine/reflect/ReflectTestTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace reflect_test {

// Created on first use and kept for the whole process, so entries pile up until a test clears
// them.
std::vector<std::string>& Story() {
    static std::vector<std::string> story;
    return story;
}

// Kept apart from Story(), so that waking a Probe adds nothing to the calls a test compares.
std::vector<std::string>& AwakeStory() {
    static std::vector<std::string> story;
    return story;
}

PIM_REFLECT(Curve, "Test.Curve", .Field("Duration", &Curve::Duration).Field("Keys", &Curve::Keys));

// Range, Tooltip, Tweakable, Header and Hidden apply to the field named just before them, so
// moving a field means moving its notes too. Version has no setter and is therefore read-only. The
// casts on Ring pick one overload each, as a bare member pointer would be ambiguous.
PIM_REFLECT(Probe, "Test.Probe",
            .Field("Flag", &Probe::Flag)
                .Field("Count", &Probe::Count)
                .Range(0, 10)
                .Tooltip("how many")
                .Field("Small", &Probe::Small)
                .Field("Speed", &Probe::Speed)
                .Tweakable({.Min = 0, .Max = 5, .Color = "blue", .Prefix = "Move", .Shared = true})
                .Field("Precise", &Probe::Precise)
                .Field("Label", &Probe::Label)
                .Header("Looks")
                .Field("Offset", &Probe::Offset)
                .Field("Point", &Probe::Point)
                .Field("Plane", &Probe::Plane)
                .Field("Turn", &Probe::Turn)
                .Field("Tint", &Probe::Tint)
                .Field("Pace", &Probe::Pace)
                .Field("Target", &Probe::Target)
                .Field("Anchor", &Probe::Anchor)
                .Field("Buddy", &Probe::Buddy)
                .Field("Points", &Probe::Points)
                .Field("Buddies", &Probe::Buddies)
                .Field("Ease", &Probe::Ease)
                .Field("OnFire", &Probe::OnFire)
                .Field("OnValue", &Probe::OnValue)
                .Hidden()
                .Property("Mass", &Probe::Mass, &Probe::SetMass)
                .Property("Version", &Probe::Version)
                .Method("Fire", &Probe::Fire)
                .Method("SetSpeed", &Probe::SetSpeed)
                .Method("SetLabel", &Probe::SetLabel)
                .Method("SetPace", &Probe::SetPace)
                .Method("Follow", &Probe::Follow)
                .Method("Touch", &Probe::Touch)
                .Method("Vanish", &Probe::Vanish)
                // Neither order of registration nor the first of them decides which is called.
                .Method("Ring", static_cast<void (Probe::*)(float)>(&Probe::Ring))
                .Method("Ring", static_cast<void (Probe::*)()>(&Probe::Ring))
                .Method("Ring", static_cast<void (Probe::*)(const std::string&)>(&Probe::Ring)));

void Probe::Awake() {
    // Read at the moment of waking: children or references attached later would not show in the
    // entry.
    const auto childCount = GetGameObject().ChildCount();
    AwakeStory().push_back("Awake " + Name() + " children=" + std::to_string(childCount) +
                           " buddy=" + (Buddy ? Buddy->Name() : "none"));
}

PIM_REFLECT(Walker, "Test.Walker", .Field("Stride", &Walker::Stride).Method("Walk", &Walker::Walk));
// Base links the description to Walker's, through which Stride and Walk are found on a Runner.
PIM_REFLECT(Runner, "Test.Runner", .Base<Walker>().Field("Sprint", &Runner::Sprint));
PIM_REFLECT(Spinner, "Test.Spinner", .Field("Turns", &Spinner::Turns));
// Can be described and looked up like the others, though creating it by name yields null.
PIM_REFLECT(Tethered, "Test.Tethered", .Field("Length", &Tethered::Length));
PIM_REFLECT(Shaper, "Test.Shaper",
            .Field("Shape", &Shaper::Shape)
                .Field("Ease", &Shaper::Ease)
                .Field("Steps", &Shaper::Steps)
                .Field("Speed", &Shaper::Speed));

void RegisterTestTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    // Names are bound to the enum's own numbers, not to positions: Turbo is 5 although it is
    // third.
    types.RegisterEnum<Mode>("Test.Mode",
                             {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}, {"Turbo", Mode::Turbo}});
    // Stranger stays out of this list because a test needs a component the registry does not know.
    types.Register<Curve, Probe, Walker, Runner, Spinner, Tethered, Shaper>();
}

}  // namespace reflect_test

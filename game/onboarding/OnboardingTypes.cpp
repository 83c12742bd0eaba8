/*
 * Describes the onboarding to the type registry: four enums, each as a table of names and values,
 * then the four component classes. The tables are written by hand, so an enumerator added to one
 * of the classes stays unknown to the registry until its pair is added here.
 */
#include "game/onboarding/OnboardingTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/onboarding/OnboardingBoxOpening.h"
#include "game/onboarding/OnboardingFirstTime.h"
#include "game/onboarding/OnboardingHighlights.h"
#include "game/onboarding/OnboardingManager.h"

namespace Pim {

void RegisterOnboardingTypes(engine::TypeRegistry& types) {
    using FirstState = OnboardingFirstTime::State;
    // Three of the enums here are called State in C++. The owning class in the registered name
    // keeps them apart, so None of this flow is not None of the box flow.
    types.RegisterEnum<FirstState>("Pim.OnboardingFirstTime.State",
                                   {{"None", FirstState::None},
                                    {"ShowTumbo", FirstState::ShowTumbo},
                                    {"HighlightBuild", FirstState::HighlightBuild},
                                    {"BuildRobot", FirstState::BuildRobot},
                                    {"BackToTumbo", FirstState::BackToTumbo},
                                    {"HighlightLevelSelect", FirstState::HighlightLevelSelect},
                                    {"LevelSelectVO", FirstState::LevelSelectVO},
                                    {"LevelEnabled", FirstState::LevelEnabled}});
    using BoxState = OnboardingBoxOpening::State;
    types.RegisterEnum<BoxState>("Pim.OnboardingBoxOpening.State",
                                 {{"None", BoxState::None},
                                  {"HighlightBoxOpening", BoxState::HighlightBoxOpening},
                                  {"OpenBox", BoxState::OpenBox}});
    using Highlight = OnboardingHighlights::Highlight;
    // What can be asked for is registered apart from the state below. Lit and Dark occur in both
    // enums, but as values of different types, so neither table can stand in for the other.
    types.RegisterEnum<Highlight>("Pim.OnboardingHighlights.Highlight",
                                  {{"Lit", Highlight::Lit},
                                   {"Dark", Highlight::Dark},
                                   {"Center", Highlight::Center},
                                   {"Build", Highlight::Build},
                                   {"LevelSelect", Highlight::LevelSelect},
                                   {"BoxOpening", Highlight::BoxOpening}});
    using HighlightState = OnboardingHighlights::State;
    types.RegisterEnum<HighlightState>("Pim.OnboardingHighlights.State",
                                       {{"Lit", HighlightState::Lit},
                                        {"Dark", HighlightState::Dark},
                                        {"Waiting", HighlightState::Waiting},
                                        {"Highlight", HighlightState::Highlight}});
    // One call takes all the component classes. A new onboarding component has to join this list,
    // since nothing here finds classes by itself.
    types.Register<OnboardingHighlights, OnboardingFirstTime, OnboardingBoxOpening,
                   OnboardingManager>();
}

}  // namespace Pim

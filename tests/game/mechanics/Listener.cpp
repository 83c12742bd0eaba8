/*
 * Records the calls that reach the test components as lines of text in one shared list, which the
 * tests read back as a story. The list lives as long as the program, so it has to be cleared
 * between tests. Registration by name is what lets scene text reach the Hear overloads.
 */
#include "tests/game/mechanics/Listener.h"

#include <cstdio>

#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim::Testing {

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

void Listener::Hear() {
    Heard().push_back(std::string(ObjectName()) + " hears");
}

void Listener::Hear(const bool value) {
    Heard().push_back(std::string(ObjectName()) + " hears " + (value ? "true" : "false"));
}

namespace {

// Two decimals let tests compare whole lines as strings: 0.002 gives 0.00 and 0.25 gives 0.25.
std::string Number(const float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

void Listener::Hear(const float value) {
    Heard().push_back(std::string(ObjectName()) + " hears " + Number(value));
}

void Character::Stun(const float seconds) {
    Heard().push_back(std::string(ObjectName()) + " stunned " + Number(seconds));
}

void Character::OnTimeWarp(const float currentTimeWarp) {
    Heard().push_back(std::string(ObjectName()) + " warped " + Number(currentTimeWarp));
}

void Listener::Hear(engine::Component* component) {
    Heard().push_back(
        std::string(ObjectName()) + " hears " +
        (component != nullptr ? std::string(component->ObjectName()) : std::string("nothing")));
}

// No method is registered by name; Stun and OnTimeWarp are reached as overrides of their
// interfaces.
PIM_REFLECT(Character, "Test.Character", );

// Each cast picks one overload, since &Listener::Hear alone is ambiguous.
PIM_REFLECT(Listener, "Test.Listener",
            .Method("Hear", static_cast<void (Listener::*)()>(&Listener::Hear))
                .Method("Hear", static_cast<void (Listener::*)(bool)>(&Listener::Hear))
                .Method("Hear", static_cast<void (Listener::*)(float)>(&Listener::Hear))
                .Method("Hear",
                        static_cast<void (Listener::*)(engine::Component*)>(&Listener::Hear)));

}  // namespace Pim::Testing

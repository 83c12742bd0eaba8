#pragma once
// Two small components for the smoke scene that every headless run can open: one copies a
// template, one runs a routine. They show that content, templates, components and routines work
// together, and give the headless run something to report.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/routine/Routine.h"
#include "engine/reflect/Reflect.h"

namespace pim::smoke {

// Places Count copies of the template TemplateName in a row under its own object on Start,
// Spacing metres apart.
class Spawner : public engine::Component {
public:
    PIM_REFLECTABLE(Spawner);

    std::string TemplateName;
    int Count = 3;
    float Spacing = 1.5F;

    int Spawned() const { return spawned; }

protected:
    void Start() override;

private:
    int spawned = 0;
};

// Counts a beat every PeriodSeconds of game time, for as long as it is enabled, and grows its
// object's scale a little on each beat.
class Pulse : public engine::Component {
public:
    PIM_REFLECTABLE(Pulse);

    float PeriodSeconds = 1.0F;

    int Beats() const { return beats; }

protected:
    void OnEnable() override;

private:
    engine::Routine Beat(float periodSeconds);

    int beats = 0;
};

void RegisterSmokeTypes(engine::TypeRegistry& types);

}  // namespace pim::smoke

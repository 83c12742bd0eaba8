/*
 * Places a row of template copies once at start, and grows an object's scale from an endless
 * routine started on enable.
 */
#include "app/smoke/SmokeComponents.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/routine/RoutineWaits.h"

namespace pim::smoke {

PIM_REFLECT(Spawner, "pim.SmokeSpawner",
            .Field("TemplateName", &Spawner::TemplateName)
                .Field("Count", &Spawner::Count)
                .Range(0, 100)
                .Field("Spacing", &Spawner::Spacing));

PIM_REFLECT(Pulse, "pim.SmokePulse", .Field("PeriodSeconds", &Pulse::PeriodSeconds).Range(0.1, 10));

void Spawner::Start() {
    for (int i = 0; i < Count; ++i) {
        engine::GameObject* copy = engine::InstantiateTemplate(TemplateName, GetTransform());
        if (copy == nullptr) {
            return;  // The catalogue has reported the missing template.
        }
        // With the default Spacing of 1.5, three copies sit at local x 0, 1.5 and 3.
        copy->GetTransform().SetLocalPosition({Spacing * static_cast<float>(i), 0.0F, 0.0F});
        ++spawned;
    }
}

void Pulse::OnEnable() {
    // A period of 0 becomes 0.1, so the loop always waits between beats; a later change to
    // PeriodSeconds counts from the next enable.
    StartRoutine(Beat(std::max(PeriodSeconds, 0.1F)));
}

engine::Routine Pulse::Beat(float periodSeconds) {
    while (true) {
        co_await engine::WaitSeconds{periodSeconds};
        ++beats;
        engine::Transform& transform = GetTransform();
        // Growth compounds: two beats give 1.05 * 1.05 = 1.1025 times the starting scale.
        transform.SetLocalScale(transform.LocalScale() * 1.05F);
    }
}

void RegisterSmokeTypes(engine::TypeRegistry& types) {
    types.Register<Spawner, Pulse>();
}

}  // namespace pim::smoke

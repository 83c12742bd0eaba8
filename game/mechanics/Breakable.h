#pragma once

// Breakable: an object that breaks in stages on hard knocks. BrokenLevels are its stages, intact
// first; only the current one is active, and every frame and physics step the others take its
// local position and rotation, so the next one appears exactly where this one was.
//
// OnImpact(impact), wired to a Collision2DEvent's impact event, counts only when more than
// MinDelayBetweenImpacts seconds have passed since the last counted impact, and starts a new dead
// time even when the knock is too weak. An impact of at least ImpactRequired moves to the next
// stage (OnBreakLevelIncreased), and reaching the last raises OnFinalBreak. A single stage never
// breaks.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace physics2d {
struct ContactPoint2D;
}
}  // namespace engine

namespace Pim {

class Breakable : public Utils::CustomComponent {
public:
    std::vector<engine::Ref<engine::GameObject>> BrokenLevels;
    float ImpactRequired = 5.0F;
    // Seconds.
    float MinDelayBetweenImpacts = 1.0F;
    engine::EventHook<> OnBreakLevelIncreased;
    engine::EventHook<> OnFinalBreak;

    void OnImpact(float impact);
    int CurrentLevel() const { return currentLevel; }
    // |relative velocity · normal| of one contact point.
    static float Impact(const engine::physics2d::ContactPoint2D& contact);

    static void Reflect(engine::TypeBuilder<Breakable>& type);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void AlignStages();

    int currentLevel = 0;
    double lastImpact = -1000.0;
};

}  // namespace Pim

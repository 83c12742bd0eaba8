#pragma once

// Keys and key holes. A Key whose 2D collider meets (or enters) a collider whose object has a
// KeyHole with the same KeyId (compared exactly) fits into it: the key's started events, then the
// hole's; the key glides and turns onto the hole's KeyTarget along its Animation; when the turn
// ends, the key's ended events, then the hole's, and then every KeyHoleCollection the hole belongs
// to counts it, in the order they registered. The moment the fit begins, the key's body stops
// being simulated and turns kinematic and every 2D collider on the key and below it is disabled,
// so a key fits once.
//
// A KeyHoleCollection registers with every KeyHole among its children when it starts and counts
// the keys fitted into them: OnKeyFit (and Common) for each, OnLastKeyFit (and Common) once, when
// the count reaches the number of holes. It never resets.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class KeyHoleCollection;

class KeyHole : public engine::Component {
public:
    std::string KeyId;
    // Where a key flies to; the hole's own transform when unset.
    engine::Ref<engine::Transform> KeyTarget;
    engine::EventHook<> OnKeyFitAnimationStarted;
    engine::EventHook<> OnKeyFitAnimationEnded;
    engine::EventHook<> OnKeyFitAnimationStartedCommon;
    engine::EventHook<> OnKeyFitAnimationEndedCommon;

    void RegisterCollection(KeyHoleCollection& collection);
    void KeyFitAnimationStarted();
    void KeyFitAnimationEnded();
    engine::Transform& Target();

    static void Reflect(engine::TypeBuilder<KeyHole>& type);

private:
    std::vector<engine::Ref<KeyHoleCollection>> collections;
};

class KeyHoleCollection : public engine::Component {
public:
    engine::EventHook<> OnKeyFit;
    engine::EventHook<> OnLastKeyFit;
    engine::EventHook<> OnKeyFitCommon;
    engine::EventHook<> OnLastKeyFitCommon;

    void KeyFit(KeyHole& hole);
    int NeededKeys() const { return neededKeys; }
    int HaveKeys() const { return haveKeys; }

    static void Reflect(engine::TypeBuilder<KeyHoleCollection>& type);

protected:
    void Start() override;

private:
    int neededKeys = 0;
    int haveKeys = 0;
};

class Key : public Utils::CustomComponent {
public:
    std::string KeyId;
    CurveAndDuration Animation;
    engine::EventHook<> OnKeyFitAnimationStarted;
    engine::EventHook<> OnKeyFitAnimationEnded;
    engine::EventHook<> OnKeyFitAnimationStartedCommon;
    engine::EventHook<> OnKeyFitAnimationEndedCommon;

    // Also for scene events: a listener passes the hole as its argument. A key fits once.
    void FitInHole(KeyHole& hole);

    static void Reflect(engine::TypeBuilder<Key>& type);

protected:
    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;

private:
    void Met(engine::GameObject* other);

    bool fitting = false;
};

}  // namespace Pim

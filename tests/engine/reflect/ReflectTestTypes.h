#pragma once

// Small registered types for the reflection and content tests.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"

namespace reflect_test {

// What the test components did, in order: "Fire Door", "Speed Door 2.5", ...
std::vector<std::string>& Story();
// What each Probe saw in its Awake, in order: "Awake Door children=1 buddy=Gate".
std::vector<std::string>& AwakeStory();

enum class Mode { Slow = 0, Fast = 1, Turbo = 5 };

// A plain struct field.
struct Curve {
    float Duration = 1.0F;
    std::vector<float> Keys;

    PIM_REFLECTABLE(Curve);
    friend bool operator==(const Curve& a, const Curve& b) = default;
};

// A record only ever passed as an event argument, never written in content.
struct PointerRecord {
    glm::vec2 Position{0.0F};
    int PointerId = 0;
};

// One field of every kind, and event-callable methods of every parameter form.
class Probe : public engine::Component {
public:
    bool Flag = false;
    int Count = 0;
    std::uint8_t Small = 0;
    float Speed = 0.0F;
    double Precise = 0.0;
    std::string Label;
    glm::vec2 Offset{0.0F};
    glm::vec3 Point{0.0F};
    glm::vec4 Plane{0.0F};
    glm::quat Turn{1.0F, 0.0F, 0.0F, 0.0F};
    engine::Color Tint;
    Mode Pace = Mode::Slow;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::Transform> Anchor;
    engine::Ref<Probe> Buddy;
    std::vector<glm::vec3> Points;
    std::vector<engine::Ref<Probe>> Buddies;
    Curve Ease;
    engine::EventHook<> OnFire;
    engine::EventHook<float> OnValue;

    float Mass() const { return mass; }
    void SetMass(float value) {
        mass = value;
        Story().push_back("SetMass " + Name());
    }
    int Version() const { return 7; }

    void Fire() { Story().push_back("Fire " + Name()); }
    void SetSpeed(float value) {
        Speed = value;
        Story().push_back("Speed " + Name() + " " + std::to_string(value));
    }
    void SetLabel(const std::string& value) { Story().push_back("Label " + Name() + " " + value); }
    void SetPace(Mode value) {
        Story().push_back("Pace " + Name() + " " + std::to_string(static_cast<int>(value)));
    }
    void Follow(Probe* other) {
        Story().push_back("Follow " + Name() + " " + (other != nullptr ? other->Name() : "none"));
    }
    void Touch(const PointerRecord& record) {
        Story().push_back("Touch " + Name() + " " + std::to_string(record.PointerId));
    }
    // Three methods of one name, told apart by the argument.
    void Ring() { Story().push_back("Ring " + Name()); }
    void Ring(const std::string& tune) { Story().push_back("Ring " + Name() + " " + tune); }
    void Ring(float loudness) {
        Story().push_back("Ring " + Name() + " " + std::to_string(loudness));
    }
    // Destroys this probe's object at once, hook fields included.
    void Vanish() {
        Story().push_back("Vanish " + Name());
        engine::DestroyImmediate(GetGameObject());
    }

    std::string Name() const { return std::string(ObjectName()); }

    PIM_REFLECTABLE(Probe);

protected:
    // Tells what Awake can see: the tree and the references must already be complete.
    void Awake() override;

private:
    float mass = 1.0F;
};

// Inheritance: Runner gets Walker's fields and methods.
class Walker : public engine::Component {
public:
    float Stride = 1.0F;
    void Walk() { Story().push_back("Walk " + std::string(ObjectName())); }
    PIM_REFLECTABLE(Walker);
};

class Runner : public Walker {
public:
    float Sprint = 2.0F;
    PIM_REFLECTABLE(Runner);
};

// Overrides Update only, to check that components made by name keep their per-frame hooks.
class Spinner : public engine::Component {
public:
    int Turns = 0;
    PIM_REFLECTABLE(Spinner);

protected:
    void Update() override { ++Turns; }
};

// Needs a constructor argument, so the registry cannot make one.
class Tethered : public engine::Component {
public:
    explicit Tethered(int length) : Length(length) {}
    int Length;
    PIM_REFLECTABLE(Tethered);
};

// Curve fields: one that always holds a curve, one that may hold none, and a list of them. The
// defaults differ from every curve the tests write, so a field left as it was shows.
class Shaper : public engine::Component {
public:
    engine::AnimationCurve Shape = engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 2.0F);
    std::optional<engine::AnimationCurve> Ease =
        engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F);
    std::vector<engine::AnimationCurve> Steps;
    float Speed = 1.0F;
    PIM_REFLECTABLE(Shaper);
};

// Never registered.
class Stranger : public engine::Component {};

// Registers every type above (and the Mode enum). Safe to call more than once.
void RegisterTestTypes();

}  // namespace reflect_test

namespace engine {
// Readable values in test failures.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << value.Describe();
}
}  // namespace engine

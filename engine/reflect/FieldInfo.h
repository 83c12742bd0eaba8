#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/reflect/FieldType.h"
#include "engine/reflect/Value.h"

namespace engine {

class Component;

// Slider range for numbers.
struct RangeAnnotation {
    double Min = 0.0;
    double Max = 0.0;
};

// Marks a field for the in-game tweak panel.
struct TweakableAnnotation {
    // Slider range; equal values mean none was given.
    float Min = 0.0F;
    float Max = 0.0F;
    // Name of the colour of the row's label and slider fill ("black", "blue", ...).
    std::string Color = "black";
    // Put before the owner's name in the row's name; empty for none.
    std::string Prefix;
    // One row that edits this field on every instance of the type at once.
    bool Shared = false;
};

// What a registration says about a field beyond its type, for tools that list fields.
struct FieldAnnotations {
    std::optional<RangeAnnotation> Range;
    // A heading shown above the field.
    std::string Header;
    std::string Tooltip;
    // Kept out of lists of fields shown to people; content still reads and writes it.
    bool Hidden = false;
    std::optional<TweakableAnnotation> Tweakable;
};

// One designer field of a registered type: its name, its type, its annotations, and reading and
// writing it on an instance through the getter and setter the registration gave.
class FieldInfo {
public:
    // Accessors take the address of the instance: for a component type the address of its
    // Component base, for a plain struct the address of the struct.
    using Getter = std::function<Value(const void* instance)>;
    using Setter = std::function<bool(void* instance, const Value& value)>;

    FieldInfo(std::string name, const FieldType& type, Getter getter, Setter setter)
        : name(std::move(name)),
          type(&type),
          getter(std::move(getter)),
          setter(std::move(setter)) {}

    const std::string& Name() const { return name; }
    const FieldType& Type() const { return *type; }
    const FieldAnnotations& Annotations() const { return annotations; }
    FieldAnnotations& EditAnnotations() { return annotations; }

    // A field registered with a getter only.
    bool IsReadOnly() const { return !setter; }

    // `component` must be an instance of the type that declared the field (or of a subclass).
    Value Get(const Component& component) const;
    // False, with the field unchanged, when the value does not fit the field's type or the field
    // is read-only.
    bool Set(Component& component, const Value& value) const;

    // The same on a plain struct, given its address.
    Value GetIn(const void* instance) const { return getter(instance); }
    bool SetIn(void* instance, const Value& value) const {
        return setter ? setter(instance, value) : false;
    }

private:
    std::string name;
    const FieldType* type;
    Getter getter;
    Setter setter;
    FieldAnnotations annotations;
};

}  // namespace engine

#pragma once

#include <string>
#include <typeindex>

namespace engine {

// What a persistent listener hands the method it names, known without the value: it decides
// which of several methods of one name a listener calls, both when content is loaded and when
// the hook is invoked.
struct ArgumentKind {
    enum class Shape {
        None,       // no argument
        Bool,       // true or false
        Number,     // any integer, float or enum number
        Text,       // a string (also an enum name, a "#RRGGBB" colour)
        Object,     // a game object or a component (pointer, reference, Ref or reference constant)
        Composite,  // a vector, rotation, colour, list or struct value
        Record,     // any other type, passed only as itself (a collision or pointer record, ...)
    };

    Shape Form = Shape::None;
    // Composite and Record arguments of an invoked hook: the argument's C++ type. Void for
    // constants, whose composite values fit any composite parameter.
    std::type_index CppType = typeid(void);
    // The listener's constant from scene data, not what the hook was invoked with. Only the
    // hook's own argument may be dropped for a method without a parameter.
    bool Constant = false;

    bool IsNone() const { return Form == Shape::None; }

    // "nothing", "a bool", "a number", "a string", "an object", "a value", or the record's type.
    std::string Describe() const;

    friend bool operator==(const ArgumentKind& a, const ArgumentKind& b) = default;
};

}  // namespace engine

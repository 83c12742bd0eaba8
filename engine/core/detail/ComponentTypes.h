#pragma once

// Internal to the core: the type test behind GetComponent<T> and its relatives. A dynamic_cast
// walks the class hierarchy and compares type names on every call, and a frame asks "is this a
// T?" of the same few dozen component types thousands of times; here each (concrete type, T)
// pair costs one dynamic_cast, the first time it is asked, and one table read after that.

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

namespace detail {

// A small dense number for the concrete type `type` of a component, the same for every component
// of that type. Main thread only, like the rest of the object model.
std::uint32_t ConcreteTypeNumber(const std::type_info& type);

// A component not attached yet (the type is learnt when it is).
inline constexpr std::uint32_t NO_TYPE_NUMBER = 0xFFFFFFFFU;

// What lookups for one T have learnt, by concrete type number.
enum class TypeAnswer : std::uint8_t { Unknown, Yes, No };

template <class T>
std::vector<TypeAnswer>& AnswersFor() {
    // Never destroyed: lookups may still run while static objects are torn down at exit.
    static auto* answers = new std::vector<TypeAnswer>();
    return *answers;
}

template <class T>
T* CastKnownMatch(Component* component) {
    if constexpr (requires { static_cast<T*>(component); }) {
        return static_cast<T*>(component);
    } else {
        // A T that is not a Component (an interface a component also implements).
        return dynamic_cast<T*>(component);
    }
}

// `component` as a T, or null: what dynamic_cast<T*> gives, learnt once per concrete type.
template <class T>
T* ComponentAs(Component* component, const std::uint32_t typeNumber) {
    std::vector<TypeAnswer>& answers = AnswersFor<T>();
    if (typeNumber < answers.size()) {
        switch (answers[typeNumber]) {
            case TypeAnswer::Yes:
                return CastKnownMatch<T>(component);
            case TypeAnswer::No:
                return nullptr;
            case TypeAnswer::Unknown:
                break;
        }
    }
    T* match = dynamic_cast<T*>(component);
    if (typeNumber != NO_TYPE_NUMBER) {
        if (typeNumber >= answers.size()) {
            answers.resize(typeNumber + 1, TypeAnswer::Unknown);
        }
        answers[typeNumber] = match != nullptr ? TypeAnswer::Yes : TypeAnswer::No;
    }
    return match;
}

}  // namespace detail
}  // namespace engine

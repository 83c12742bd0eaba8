#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ArgumentKind.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/Value.h"

namespace engine {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// X* or const X* for an Object type X.
template <class D>
concept ObjectPointer =
    std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>;
}  // namespace detail

// The kind of an argument of C++ type T that a hook is invoked with.
template <class T>
ArgumentKind ArgumentKindOf() {
    using D = std::remove_cvref_t<T>;
    ArgumentKind kind;
    if constexpr (detail::ObjectPointer<D> || std::is_base_of_v<Object, D> ||
                  detail::IsRef<D>::value) {
        kind.Form = ArgumentKind::Shape::Object;
    } else if constexpr (std::is_same_v<D, bool>) {
        kind.Form = ArgumentKind::Shape::Bool;
    } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
        kind.Form = ArgumentKind::Shape::Number;
    } else if constexpr (std::is_same_v<D, std::string>) {
        kind.Form = ArgumentKind::Shape::Text;
    } else if constexpr (FieldValue<D>) {
        kind.Form = ArgumentKind::Shape::Composite;
        kind.CppType = typeid(D);
    } else {
        kind.Form = ArgumentKind::Shape::Record;
        kind.CppType = typeid(D);
    }
    return kind;
}

// The kind of a listener's constant (an empty Value is no constant: the kind of nothing).
ArgumentKind ArgumentKindOfConstant(const Value& constant);

// The one argument an EventHook passes to the method a persistent listener names: either what the
// hook was invoked with, or the listener's constant from scene data. It is a view, valid during
// the call that made it.
//
// Any argument type works. A method parameter takes it when:
//  - the parameter is the argument's own type (by value or const reference): collision records,
//    pointer records and every other type a later module brings need nothing more;
//  - the parameter is X*, X& or Ref<X> for an Object type X and the argument is an object (a
//    component, a game object, a pointer or Ref to one, or a reference constant): a component of
//    another type is refused, a game object hands over its first component of type X;
//  - the parameter is a field value type (FieldTraits.h) and the argument converts to it through a
//    Value: numbers between int and float kinds, enum names, and so on.
class EventArgument {
public:
    // No argument.
    EventArgument() = default;

    // A listener's constant (a reference constant counts as an object argument).
    static EventArgument FromConstant(const Value& constant) {
        EventArgument argument;
        argument.constant = &constant;
        argument.kind = ArgumentKindOfConstant(constant);
        if (const auto* reference = constant.Get<Ref<Object>>()) {
            argument.isObject = true;
            argument.object = reference->Get();
        }
        return argument;
    }

    // What a hook was invoked with.
    template <class T>
    static EventArgument Of(const T& value) {
        using D = std::remove_cvref_t<T>;
        EventArgument argument;
        argument.type = typeid(D);
        argument.address = &value;
        argument.present = true;
        argument.kind = ArgumentKindOf<D>();
        if constexpr (detail::ObjectPointer<D>) {
            argument.isObject = true;
            argument.object = const_cast<Object*>(static_cast<const Object*>(value));
        } else if constexpr (std::is_base_of_v<Object, D>) {
            argument.isObject = true;
            argument.object = const_cast<Object*>(static_cast<const Object*>(&value));
        } else if constexpr (detail::IsRef<D>::value) {
            argument.isObject = true;
            argument.object = const_cast<Object*>(static_cast<const Object*>(value.Get()));
        } else if constexpr (FieldValue<D>) {
            argument.converted = FieldTraits<D>::ToValue(value);
        }
        return argument;
    }

    bool IsNone() const { return !present && constant == nullptr; }
    // What picks the method among several of one name (TypeInfo::ResolveMethod).
    const ArgumentKind& Kind() const { return kind; }

    // Readable text of what the argument is, for messages: "nothing", "a number", "Door", ...
    std::string Describe() const;

    // Calls `call` with the argument as a parameter of type P and returns true, or returns false
    // without calling when the argument does not fit P.
    template <class P, class Call>
    bool Pass(Call&& call) const {
        using D = std::remove_cvref_t<P>;
        static_assert(!std::is_lvalue_reference_v<P> ||
                          std::is_const_v<std::remove_reference_t<P>> ||
                          std::is_base_of_v<Object, D>,
                      "an event-callable parameter is taken by value or by const reference");
        if constexpr (detail::ObjectPointer<D>) {
            using X = std::remove_cv_t<std::remove_pointer_t<D>>;
            Object* target = nullptr;
            if (!ObjectArgument(target)) {
                return false;
            }
            if (target == nullptr) {
                call(static_cast<D>(nullptr));
                return true;
            }
            X* fit = dynamic_cast<X*>(FitReference(FieldTypeOf<Ref<X>>(), target));
            if (fit == nullptr) {
                return false;
            }
            call(static_cast<D>(fit));
            return true;
        } else if constexpr (std::is_base_of_v<Object, D>) {
            Object* target = nullptr;
            if (!ObjectArgument(target) || target == nullptr) {
                return false;
            }
            D* fit = dynamic_cast<D*>(FitReference(FieldTypeOf<Ref<D>>(), target));
            if (fit == nullptr) {
                return false;
            }
            call(*fit);
            return true;
        } else if constexpr (detail::IsRef<D>::value) {
            using X = typename detail::IsRef<D>::Target;
            Object* target = nullptr;
            if (!ObjectArgument(target)) {
                return false;
            }
            if (target == nullptr) {
                call(D());
                return true;
            }
            X* fit = dynamic_cast<X*>(FitReference(FieldTypeOf<Ref<X>>(), target));
            if (fit == nullptr) {
                return false;
            }
            call(D(fit));
            return true;
        } else {
            if (present && type == std::type_index(typeid(D))) {
                call(*static_cast<const D*>(address));
                return true;
            }
            if constexpr (FieldValue<D>) {
                const Value* value = AsValue();
                D converted{};
                if (value == nullptr || !FieldTraits<D>::FromValue(*value, converted)) {
                    return false;
                }
                call(static_cast<const D&>(converted));
                return true;
            } else {
                return false;
            }
        }
    }

private:
    // The argument as an object (null for a null pointer or an empty reference); false when it is
    // not an object at all.
    bool ObjectArgument(Object*& target) const {
        if (!isObject) {
            return false;
        }
        target = object;
        return true;
    }
    const Value* AsValue() const {
        if (constant != nullptr) {
            return constant;
        }
        return converted ? &*converted : nullptr;
    }

    ArgumentKind kind;
    // Set by Of: the invoked value's type and address.
    std::type_index type = typeid(void);
    const void* address = nullptr;
    bool present = false;
    // Set by FromConstant.
    const Value* constant = nullptr;
    // The invoked value as a Value, when its type is a field value type.
    std::optional<Value> converted;
    // Object arguments (pointer, reference or Ref to an Object type; reference constants).
    bool isObject = false;
    Object* object = nullptr;
};

}  // namespace engine

#pragma once

#include <cassert>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Component.h"
#include "engine/reflect/EventArgument.h"
#include "engine/reflect/FieldTraits.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace detail {
template <class M>
struct MethodSignature;
template <class R, class C, class... P>
struct MethodSignature<R (C::*)(P...)> {
    using Class = C;
    static constexpr std::size_t Arity = sizeof...(P);
    using Parameters = std::tuple<P...>;
};
template <class R, class C, class... P>
struct MethodSignature<R (C::*)(P...) const> : MethodSignature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MethodSignature<R (C::*)(P...) noexcept> : MethodSignature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MethodSignature<R (C::*)(P...) const noexcept> : MethodSignature<R (C::*)(P...)> {};

// The field type a content constant must have to feed a parameter of type D, or null.
template <class D>
const FieldType* ParameterField() {
    if constexpr (ObjectPointer<D>) {
        return &FieldTypeOf<Ref<std::remove_cv_t<std::remove_pointer_t<D>>>>();
    } else if constexpr (std::is_base_of_v<Object, D>) {
        return &FieldTypeOf<Ref<D>>();
    } else if constexpr (FieldValue<D>) {
        return &FieldTypeOf<D>();
    } else {
        return nullptr;
    }
}

template <class D>
std::type_index ParameterTypeIndex() {
    if constexpr (ObjectPointer<D>) {
        return typeid(std::remove_cv_t<std::remove_pointer_t<D>>);
    } else if constexpr (IsRef<D>::value) {
        return typeid(typename IsRef<D>::Target);
    } else {
        return typeid(D);
    }
}
}  // namespace detail

// Fills in the TypeInfo of T during registration. A registration reads as one chain:
//
//   void TargetTag::Reflect(engine::TypeBuilder<TargetTag>& type) {
//       type.Name("Pim.AI.TargetTag")
//           .Base<CustomComponent>()
//           .Field("Radius", &TargetTag::Radius).Range(0, 10).Tooltip("metres")
//           .Property("Mass", &TargetTag::Mass, &TargetTag::SetMass)
//           .Method("Fire", &TargetTag::Fire);
//   }
//
// Annotations (Range, Header, Tooltip, Hidden, Tweakable) apply to the field added last.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}
    TypeBuilder(const TypeBuilder&) = delete;
    TypeBuilder& operator=(const TypeBuilder&) = delete;

    // The full type name with dots: "Pim.AI.TargetTag". Content files and log messages use it.
    TypeBuilder& Name(std::string fullName) {
        info.name = std::move(fullName);
        return *this;
    }

    // The registered base whose fields and methods T inherits.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base names a base of T");
        info.baseType = typeid(B);
        if constexpr (Reflectable<B>) {
            ReflectedType<B>();  // registers the base now, so lookups never miss it
        }
        return *this;
    }

    // Content may not create T by name (it is made in code, or every object already has one).
    TypeBuilder& NotCreatable() {
        info.factory = nullptr;
        return *this;
    }

    // A data member of T (or of a base of T).
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to T or to a base of T");
        static_assert(FieldValue<F>, "no FieldTraits for this field's type (FieldTraits.h)");
        FieldInfo::Getter getter = [member](const void* instance) {
            return FieldTraits<F>::ToValue(Self(instance).*member);
        };
        FieldInfo::Setter setter = [member](void* instance, const Value& value) {
            T& self = Self(instance);
            if (!FieldTraits<F>::FromValue(value, self.*member)) {
                return false;
            }
            Adopt<F>(self, self.*member);
            return true;
        };
        info.fields.emplace_back(std::move(name), FieldTypeOf<F>(), std::move(getter),
                                 std::move(setter));
        return *this;
    }

    // A value read through `getter` (a const member function returning the value) and written
    // through `setter` (a member function taking it). Writing reads the current value first, so
    // a partial struct value updates only what it names.
    template <class Get, class Set>
    TypeBuilder& Property(std::string name, Get getter, Set setter) {
        using F = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        static_assert(FieldValue<F>, "no FieldTraits for this property's type (FieldTraits.h)");
        FieldInfo::Getter read = [getter](const void* instance) {
            return FieldTraits<F>::ToValue(std::invoke(getter, Self(instance)));
        };
        FieldInfo::Setter write = [getter, setter](void* instance, const Value& value) {
            T& self = Self(instance);
            F current = std::invoke(getter, static_cast<const T&>(self));
            if (!FieldTraits<F>::FromValue(value, current)) {
                return false;
            }
            std::invoke(setter, self, std::move(current));
            return true;
        };
        info.fields.emplace_back(std::move(name), FieldTypeOf<F>(), std::move(read),
                                 std::move(write));
        return *this;
    }

    // A read-only property: listed and copied out, never written.
    template <class Get>
    TypeBuilder& Property(std::string name, Get getter) {
        using F = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        static_assert(FieldValue<F>, "no FieldTraits for this property's type (FieldTraits.h)");
        FieldInfo::Getter read = [getter](const void* instance) {
            return FieldTraits<F>::ToValue(std::invoke(getter, Self(instance)));
        };
        info.fields.emplace_back(std::move(name), FieldTypeOf<F>(), std::move(read), nullptr);
        return *this;
    }

    TypeBuilder& Range(double min, double max) {
        Last().Range = RangeAnnotation{min, max};
        return *this;
    }
    TypeBuilder& Header(std::string text) {
        Last().Header = std::move(text);
        return *this;
    }
    TypeBuilder& Tooltip(std::string text) {
        Last().Tooltip = std::move(text);
        return *this;
    }
    TypeBuilder& Hidden() {
        Last().Hidden = true;
        return *this;
    }
    TypeBuilder& Tweakable(TweakableAnnotation tweak = {}) {
        Last().Tweakable = std::move(tweak);
        return *this;
    }

    // A member function events may call by name: no parameter, or one (EventArgument.h says
    // which arguments fit it). Its result, if any, is ignored. Several may share a name when
    // the kind of argument tells them apart (MethodInfo::Accepts): one without a parameter and
    // one with a string, say, but not two with numbers.
    template <class M>
    TypeBuilder& Method(std::string name, M method) {
        static_assert(std::is_base_of_v<Component, T>, "event-callable methods are on components");
        using Signature = detail::MethodSignature<M>;
        static_assert(std::is_base_of_v<typename Signature::Class, T>,
                      "the method belongs to T or to a base of T");
        static_assert(Signature::Arity <= 1, "an event-callable method takes at most one argument");
        if constexpr (Signature::Arity == 0) {
            info.methods.emplace_back(std::move(name), false, typeid(void), nullptr,
                                      [method](Component& target, const EventArgument&) {
                                          std::invoke(method, static_cast<T&>(target));
                                          return MethodCallResult::Called;
                                      });
        } else {
            using P = std::tuple_element_t<0, typename Signature::Parameters>;
            using D = std::remove_cvref_t<P>;
            info.methods.emplace_back(
                std::move(name), true, detail::ParameterTypeIndex<D>(), detail::ParameterField<D>(),
                [method](Component& target, const EventArgument& argument) {
                    if (argument.IsNone()) {
                        return MethodCallResult::MissingArgument;
                    }
                    T& self = static_cast<T&>(target);
                    const bool called = argument.template Pass<P>([&](auto&& value) {
                        std::invoke(method, self, std::forward<decltype(value)>(value));
                    });
                    return called ? MethodCallResult::Called : MethodCallResult::ArgumentMismatch;
                });
        }
        AssertDistinctOverloads();
        return *this;
    }

    // Enums: one named value. A number may carry several names; the first is its display name.
    TypeBuilder& Entry(std::string name, T value) requires std::is_enum_v<T> {
        info.enumEntries.push_back(EnumEntry{std::move(name), static_cast<std::int64_t>(value)});
        return *this;
    }

private:
    static const T& Self(const void* instance) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<const T&>(*static_cast<const Component*>(instance));
        } else {
            return *static_cast<const T*>(instance);
        }
    }
    static T& Self(void* instance) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T&>(*static_cast<Component*>(instance));
        } else {
            return *static_cast<T*>(instance);
        }
    }
    // A field whose traits want to know the component that holds it (an EventHook, to name its
    // owner in warnings) is told after each write.
    template <class F>
    static void Adopt(T& self, F& field) {
        if constexpr (std::is_base_of_v<Component, T> && requires(F & value, Component & owner) {
                          FieldTraits<F>::Adopt(value, owner);
                      }) {
            FieldTraits<F>::Adopt(field, static_cast<Component&>(self));
        } else {
            static_cast<void>(self);
            static_cast<void>(field);
        }
    }
    // Registration is code: two methods of one name that some argument fits alike are a
    // programming error, since no listener could say which of them it means.
    void AssertDistinctOverloads() const {
        [[maybe_unused]] const MethodInfo& added = info.methods.back();
        for (std::size_t i = 0; i + 1 < info.methods.size(); ++i) {
            assert((info.methods[i].Name() != added.Name() ||
                    !SomeArgumentFitsBoth(info.methods[i], added)) &&
                   "two event-callable methods of one name take the same kind of argument");
        }
    }
    FieldAnnotations& Last() {
        assert(!info.fields.empty() && "an annotation follows the field it belongs to");
        return info.fields.back().EditAnnotations();
    }

    TypeInfo& info;
};

}  // namespace engine

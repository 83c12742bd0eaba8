#pragma once

// Random choice, shuffling and read-only views over lists and arrays.
//
// Errors (see Exceptions.h) are the caller's programming errors and are not caught anywhere:
//   ArgumentNullException   a missing (null) list or weights: "array", "weights", "n"
//   ArgumentException       "array needs at least one element",
//                           "weights needs at least one element",
//                           "array and weights needs to be the same length",
//                           "Total weight is not positive" (weights summing below 0.0001)
//   ArithmeticException     "Invalid value for weight " + index + ": " + weight, for a weight
//                           below 0, NaN or infinite
//
// The draws come from the engine's shared generator unless a RandomSource is passed.

#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RandomGenerator.h"
#include "game/framework/Exceptions.h"
#include "game/framework/RandomSource.h"

namespace Pim::Utils::ArrayExtensions {

namespace detail {
struct WeightSummary {
    float Total = 0.0F;
    // The last index whose weight is at least every weight before it: the answer when rounding
    // lets a draw pass every element.
    std::size_t Fallback = 0;
};
// Checks the weights for `count` elements (the steps of the errors above, in order).
WeightSummary CheckWeights(std::size_t count, std::span<const float> weights);
// The element the draw lands on: the first i with draw <= (sum of weights before i) + weight i.
std::size_t PickWeighted(std::span<const float> weights, float draw, std::size_t fallback);
void CheckNotEmpty(std::size_t count);

template <class R>
concept List = std::ranges::random_access_range<R> && std::ranges::sized_range<R>;
}  // namespace detail

// ---- RandomElement, uniform: index = random integer in [0, count) ----
template <detail::List R, RandomSource Random>
std::ranges::range_reference_t<R&> RandomElement(R& list, Random& random) {
    const auto count = std::ranges::size(list);
    detail::CheckNotEmpty(static_cast<std::size_t>(count));
    const int index = random.Index(static_cast<int>(count));
    return std::ranges::begin(list)[index];
}
template <detail::List R>
std::ranges::range_reference_t<R&> RandomElement(R& list) {
    return RandomElement(list, engine::Engine::Current().Random());
}
template <detail::List R, RandomSource Random>
std::ranges::range_reference_t<R&> RandomElement(R* list, Random& random) {
    if (list == nullptr) {
        throw ArgumentNullException("array");
    }
    return RandomElement(*list, random);
}
template <detail::List R>
std::ranges::range_reference_t<R&> RandomElement(R* list) {
    return RandomElement(list, engine::Engine::Current().Random());
}

// ---- RandomElement, weighted: probability proportional to the element's weight ----
// The draw r is uniform in [smallest positive float, total weight], both ends included; the
// element is the first whose running total reaches r. Zero-weight elements are never chosen
// (apart from the rounding fallback, which picks the heaviest).
template <detail::List R, RandomSource Random>
std::ranges::range_reference_t<R&> RandomElement(R& list, std::span<const float> weights,
                                                 Random& random) {
    const detail::WeightSummary summary =
        detail::CheckWeights(static_cast<std::size_t>(std::ranges::size(list)), weights);
    const float draw = random.Range(std::numeric_limits<float>::denorm_min(), summary.Total);
    const std::size_t index = detail::PickWeighted(weights, draw, summary.Fallback);
    return std::ranges::begin(list)[static_cast<std::ptrdiff_t>(index)];
}
template <detail::List R>
std::ranges::range_reference_t<R&> RandomElement(R& list, std::span<const float> weights) {
    return RandomElement(list, weights, engine::Engine::Current().Random());
}
template <detail::List R, RandomSource Random>
std::ranges::range_reference_t<R&> RandomElement(R* list, const std::vector<float>* weights,
                                                 Random& random) {
    if (list == nullptr) {
        throw ArgumentNullException("array");
    }
    if (weights == nullptr) {
        throw ArgumentNullException("weights");
    }
    return RandomElement(*list, std::span<const float>(*weights), random);
}
template <detail::List R>
std::ranges::range_reference_t<R&> RandomElement(R* list, const std::vector<float>* weights) {
    return RandomElement(list, weights, engine::Engine::Current().Random());
}

// ---- Shuffled: a shuffled copy (Fisher–Yates from the back); the input is not changed ----
template <detail::List R, RandomSource Random>
std::vector<std::ranges::range_value_t<R>> Shuffled(const R& array, Random& random) {
    std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(array),
                                                    std::ranges::end(array));
    for (std::size_t n = copy.size(); n-- > 1;) {
        const auto k = static_cast<std::size_t>(random.Index(static_cast<int>(n) + 1));
        std::swap(copy[n], copy[k]);
    }
    return copy;
}
template <detail::List R>
std::vector<std::ranges::range_value_t<R>> Shuffled(const R& array) {
    return Shuffled(array, engine::Engine::Current().Random());
}

// ---- ReadOnly: views that cannot change the elements ----
template <class T>
std::span<const T> ReadOnly(const std::vector<T>& list) {
    return list;
}
// A missing list fails at once, naming "n".
template <class T>
std::span<const T> ReadOnly(const std::vector<T>* list) {
    if (list == nullptr) {
        throw ArgumentNullException("n");
    }
    return *list;
}
template <class T, std::size_t N>
std::span<const T, N> ReadOnly(const std::array<T, N>& array) {
    return array;
}
template <std::ranges::input_range R>
auto ReadOnly(const R& sequence) {
    return std::views::all(sequence);
}

// A sequence read lazily through a pointer: a missing one fails, naming "n", only when it is
// first enumerated.
template <std::ranges::input_range R>
class ReadOnlySequence {
public:
    using Iterator = decltype(std::ranges::cbegin(std::declval<const R&>()));
    using Sentinel = decltype(std::ranges::cend(std::declval<const R&>()));

    ReadOnlySequence() = default;
    explicit ReadOnlySequence(const R* source) : source(source) {}
    Iterator begin() const { return std::ranges::cbegin(Source()); }
    Sentinel end() const { return std::ranges::cend(Source()); }

private:
    const R& Source() const {
        if (source == nullptr) {
            throw ArgumentNullException("n");
        }
        return *source;
    }
    const R* source = nullptr;
};
template <std::ranges::input_range R>
ReadOnlySequence<R> ReadOnly(const R* sequence) {
    return ReadOnlySequence<R>(sequence);
}

}  // namespace Pim::Utils::ArrayExtensions

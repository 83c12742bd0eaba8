/*
 * Checks random picks with and without weights, shuffled copies and read-only views, together with
 * the errors for missing or empty input. Tests that need an exact result pass a ScriptedRandom,
 * whose draws are set beforehand. The others run on the framework fixture and let the engine's
 * generator draw, so they check shares, counts or properties of the result rather than a given
 * pick.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/ArrayExtensions.h"
#include "game/framework/Exceptions.h"
#include "tests/game/framework/FrameworkFixture.h"
#include "tests/game/framework/ScriptedRandom.h"

namespace Pim::Testing {
namespace {

namespace Arrays = Utils::ArrayExtensions;

// Comparisons with NaN are false, so a plain test for weights below zero would let it through.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The kinds keep apart a null pointer, a list or total that cannot be used, and a single bad
// weight.
enum class Failure { None, MissingArgument, Argument, Arithmetic };

struct WeightedRow {
    const char* name;
    std::vector<int> list;  // element i is i, so the result is the chosen index
    std::vector<float> weights;
    // Takes the place of the generator: it receives the bounds of the draw and returns the value
    // drawn.
    std::function<float(float, float)> draw;
    // -1 is no index, so it also stands for "nothing chosen" in rows that must fail.
    int expected = -1;
    Failure failure = Failure::None;
    std::string message{};  // what() of the failure
    // When set, a null pointer is passed and the contents of list above play no part;
    // weightsMissing does the same for weights.
    bool listMissing = false;
    bool weightsMissing = false;
};

const auto Lowest = [](float low, float) { return low; };
const auto Highest = [](float, float high) { return high; };
// Ignores the bounds it is given, so a row can land exactly on a boundary or far beyond the range.
const auto Exactly = [](float value) { return [value](float, float) { return value; }; };

// Single weights are judged before their total: 0 and -0.5 add up to less than zero, yet the error
// names weight 1. The weights -1 and 2 fail as well, although their total is positive. A total of
// 0.00009 is above zero but still refused as not positive.
TEST(ArrayExtensionsWeighted, DrawsFollowTheRunningTotalAndBadInputFailsWithItsOwnText) {
    // With weights 1 and 1 the running totals are 1 and 2, so a draw of 1 belongs to element 0 and
    // the next float above it to element 1. A draw of 100 passes both totals in any such list; the
    // heaviest element is taken then, and the later of two equals: weights 1, 3, 3 give 2, while
    // 3, 1 give 0.
    const std::vector<WeightedRow> rows{
        {"zero weights are passed over even by the lowest draw", {0, 1, 2}, {0, 0, 5}, Lowest, 2},
        {"zero weights are passed over by the highest draw", {0, 1, 2}, {0, 0, 5}, Highest, 2},
        {"a draw exactly on a boundary takes the earlier element", {0, 1}, {1, 1}, Exactly(1), 0},
        {"a draw just past a boundary takes the later element",
         {0, 1},
         {1, 1},
         Exactly(std::nextafter(1.0F, 2.0F)),
         1},
        {"the highest draw takes the last element", {0, 1, 2}, {1, 2, 3}, Highest, 2},
        {"a draw past every element takes the last of the heaviest",
         {0, 1, 2},
         {1, 3, 3},
         Exactly(100),
         2},
        {"a draw past every element takes the heaviest", {0, 1}, {3, 1}, Exactly(100), 0},
        {"all weights zero",
         {0, 1},
         {0, 0},
         Lowest,
         -1,
         Failure::Argument,
         "Total weight is not positive"},
        {"weights too small to count",
         {0, 1},
         {0.00005F, 0.00004F},
         Lowest,
         -1,
         Failure::Argument,
         "Total weight is not positive"},
        {"a negative weight",
         {0, 1},
         {-1, 2},
         Lowest,
         -1,
         Failure::Arithmetic,
         "Invalid value for weight 0: -1"},
        {"a bad weight is found before the total is judged",
         {0, 1},
         {0, -0.5F},
         Lowest,
         -1,
         Failure::Arithmetic,
         "Invalid value for weight 1: -0.5"},
        {"a NaN weight",
         {0, 1},
         {1, NaN},
         Lowest,
         -1,
         Failure::Arithmetic,
         "Invalid value for weight 1: nan"},
        {"an infinite weight",
         {0, 1, 2},
         {1, 1, Infinity},
         Lowest,
         -1,
         Failure::Arithmetic,
         "Invalid value for weight 2: inf"},
        {"an empty list",
         {},
         {1},
         Lowest,
         -1,
         Failure::Argument,
         "array needs at least one element"},
        {"empty weights",
         {0},
         {},
         Lowest,
         -1,
         Failure::Argument,
         "weights needs at least one element"},
        {"counts that differ",
         {0, 1},
         {1, 1, 1},
         Lowest,
         -1,
         Failure::Argument,
         "array and weights needs to be the same length"},
        {"a missing list",
         {0},
         {1},
         Lowest,
         -1,
         Failure::MissingArgument,
         "Value cannot be null. (Parameter 'array')",
         true},
        {"missing weights",
         {0},
         {1},
         Lowest,
         -1,
         Failure::MissingArgument,
         "Value cannot be null. (Parameter 'weights')",
         false,
         true},
    };
    for (const WeightedRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedRandom random;
        random.Pick = row.draw;
        const std::vector<int>* list = row.listMissing ? nullptr : &row.list;
        const std::vector<float>* weights = row.weightsMissing ? nullptr : &row.weights;
        Failure failure = Failure::None;
        std::string message;
        int chosen = -1;
        // ArgumentNullException is caught ahead of ArgumentException, so a missing argument is
        // told apart even if one type derives from the other. A throw leaves chosen at -1.
        try {
            chosen = Arrays::RandomElement(list, weights, random);
        } catch (const Utils::ArgumentNullException& error) {
            failure = Failure::MissingArgument;
            message = error.what();
        } catch (const Utils::ArgumentException& error) {
            failure = Failure::Argument;
            message = error.what();
        } catch (const Utils::ArithmeticException& error) {
            failure = Failure::Arithmetic;
            message = error.what();
        }
        // All three are compared in each row, so a row that should succeed also proves that
        // nothing was thrown, and a failing one that nothing was chosen.
        EXPECT_EQ(failure, row.failure);
        EXPECT_EQ(message, row.message);
        EXPECT_EQ(chosen, row.expected);
    }
}

// The fixture supplies the engine for calls that are given no generator of their own.
class ArrayExtensionsDraws : public FrameworkFixture {};

TEST_F(ArrayExtensionsDraws, WeightedDrawsFromTheEngineGeneratorMatchTheWeights) {
    const std::array<char, 3> letters{'a', 'b', 'c'};
    const std::vector<float> weights{1.0F, 2.0F, 7.0F};
    std::array<int, 3> counts{};
    constexpr int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        ++counts[static_cast<std::size_t>(Arrays::RandomElement(letters, weights) - 'a')];
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // The weights add up to 10, so the expected shares are 0.1, 0.2 and 0.7. The widest
        // standard deviation is sqrt(0.7 × 0.3 / 30000), about 0.0026, which the tolerance covers
        // more than three times; fewer draws would need a wider one.
        EXPECT_NEAR(counts[i] / static_cast<double>(draws), weights[i] / 10.0, 0.01) << i;
    }
}

TEST_F(ArrayExtensionsDraws, UniformDrawReachesEveryElementAndRefusesAnEmptyOrMissingList) {
    const std::vector<std::string> parts{"legs", "body", "head"};
    std::vector<int> seen(parts.size(), 0);
    for (int i = 0; i < 300; ++i) {
        const std::string& part = Arrays::RandomElement(parts);
        // The index comes from the element's address, so RandomElement has to return a reference
        // into parts. With a returned copy the subtraction would have no meaning.
        ++seen[static_cast<std::size_t>(&part - parts.data())];
    }
    for (const int count : seen) {
        // An even draw gives about 100 for each of the three parts; 50 leaves wide room for chance
        // but still catches an element that is rarely reached.
        EXPECT_GT(count, 50);
    }

    const std::vector<std::string> none;
    const std::vector<std::string>* missing = nullptr;
    EXPECT_THROW(Arrays::RandomElement(none), Utils::ArgumentException);
    EXPECT_THROW(Arrays::RandomElement(missing), Utils::ArgumentNullException);
}

TEST_F(ArrayExtensionsDraws, ShuffledIsAPermutedCopyAndLeavesTheInputAlone) {
    const std::vector<int> one{7};
    EXPECT_EQ(Arrays::Shuffled(one), one);

    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = Arrays::Shuffled(input);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // This depends on the seed: one in 40320 orders of eight elements is the input's own, so
    // another seed could in principle fail here.
    EXPECT_NE(shuffled, input) << "the fixed seed gives some other order";
    // Once sorted, the copy must equal the input, which shows that no element was lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, input);
}

TEST(ArrayExtensionsShuffle, SwapsFromTheBackWithADrawUpToTheCurrentPlace) {
    // A draw of 0 every time swaps each place with the first: 1 2 3 4 -> 2 3 4 1.
    ScriptedRandom random;
    // Step by step: 4 2 3 1 after the last place, 3 2 4 1 after the third, 2 3 4 1 after the
    // second. Going from the front with the same draws would end in 4 1 2 3, so the result also
    // fixes the direction.
    random.IndexDraw = 0;
    EXPECT_EQ(Arrays::Shuffled(std::vector<int>{1, 2, 3, 4}, random),
              (std::vector<int>{2, 3, 4, 1}));
}

TEST(ArrayExtensionsReadOnly, AMissingListFailsAtOnceAndAMissingSequenceWhenEnumerated) {
    const std::vector<int>* missingList = nullptr;
    EXPECT_THROW(static_cast<void>(Arrays::ReadOnly(missingList)), Utils::ArgumentNullException);

    // A std::list has no access by index and stands for the sequence case, where null is noticed
    // when the loop asks for the first element and not when the view is made.
    const std::list<int>* missingSequence = nullptr;
    const auto lazy = Arrays::ReadOnly(missingSequence);  // no failure yet
    EXPECT_THROW(
        {
            for (const int value : lazy) {
                static_cast<void>(value);
            }
        },
        Utils::ArgumentNullException);

    const std::list<int> sequence{3, 1, 2};
    const auto view = Arrays::ReadOnly(&sequence);
    // The view keeps the stored order; the unsorted numbers would show any rearranging.
    EXPECT_EQ(std::vector<int>(view.begin(), view.end()), (std::vector<int>{3, 1, 2}));
}

}  // namespace
}  // namespace Pim::Testing

// GetInputPixel with ten fingers down, against a plain loop over the same touches that does the
// same walk (skip lifted ones, stop at a finger id). The pointer follows the last finger, so
// both walk all ten touches on every call. The two take turns in rounds; the program ends by
// printing the median ratio over the rounds (bench/BenchRatio.h).

#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "engine/input/Input.h"
#include "game/input/PlayerInput.h"

namespace {

constexpr int TOUCH_COUNT = 10;

engine::input::Input& TenTouches() {
    static engine::input::Input input;
    static const bool ready = [] {
        // Finger ids 1..10: no finger 0, so the first read walks all ten and follows the last.
        for (int finger = 1; finger <= TOUCH_COUNT; ++finger) {
            input.QueueTouchDown(finger, {10.0F * static_cast<float>(finger), 20.0F});
        }
        input.Advance(1.0 / 60.0);
        input.Advance(1.0 / 60.0);  // all stationary
        static const engine::ServiceInstall installed(input);
        return true;
    }();
    static_cast<void>(ready);
    return input;
}

void PlainTouchLoop(benchmark::State& state) {
    const engine::input::Input& input = TenTouches();
    constexpr int followed = TOUCH_COUNT;
    for (auto _ : state) {
        const engine::input::Touch* candidate = nullptr;
        for (const engine::input::Touch& touch : input.Touches()) {
            if (touch.Phase == engine::input::TouchPhase::Ended ||
                touch.Phase == engine::input::TouchPhase::Canceled) {
                continue;
            }
            candidate = &touch;
            if (touch.FingerId == followed) {
                break;
            }
        }
        glm::vec2 position = candidate->Position;
        benchmark::DoNotOptimize(position);
    }
}

void GetInputPixelTenTouches(benchmark::State& state) {
    TenTouches();
    Pim::Inputs::PlayerInput::ResetPointerState();
    Pim::Inputs::PlayerInput::GetInputPixel();  // follows the last finger from here on
    if (Pim::Inputs::PlayerInput::CurrentFingerIndex() != TOUCH_COUNT) {
        state.SkipWithError("the pointer does not follow the last finger: no full walk");
        return;
    }
    for (auto _ : state) {
        glm::vec2 position = Pim::Inputs::PlayerInput::GetInputPixel();
        benchmark::DoNotOptimize(position);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons comparisons({{{"GetInputPixelTenTouches", GetInputPixelTenTouches},
                                     {"PlainTouchLoop", PlainTouchLoop},
                                     std::to_string(TOUCH_COUNT) + " touches",
                                     2.0}});
    return comparisons.Run(argc, argv);
}

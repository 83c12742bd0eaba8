#include "game/users/DateHandler.h"

#include <algorithm>

namespace Pim {
namespace {

const engine::platform::SystemClock deviceClock;
const engine::platform::IClock* clock = &deviceClock;

}  // namespace

std::chrono::local_seconds DateHandler::StartDate() {
    using namespace std::chrono;
    const local_days day{year{StartYear} / month{StartMonth} / StartDay};
    return day + hours{StartHour} + minutes{StartMinute} + seconds{StartSecond};
}

engine::platform::LocalTime DateHandler::GetTime() {
    return clock->LocalNow();
}

int DateHandler::GetDateUnlocked() {
    // Whole days are counted with floor, not by truncation toward zero: the last day before the
    // start is day -1, so every instant before the start gives 0, never 1.
    const auto sinceStart = GetTime().Wall() - StartDate();
    const auto wholeDays = std::chrono::floor<std::chrono::days>(sinceStart).count();
    const auto released = std::clamp<decltype(wholeDays)>(wholeDays + 1, MinLevel, MaxLevel);
    return static_cast<int>(released);
}

void DateHandler::SetClock(const engine::platform::IClock* newClock) {
    clock = newClock != nullptr ? newClock : &deviceClock;
}

}  // namespace Pim

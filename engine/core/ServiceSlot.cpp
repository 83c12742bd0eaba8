/*
 * Reports an empty service slot: ReportMissingService stays quiet while the caller's flag is set,
 * which a new install clears, whereas EndForMissingService logs and then aborts, so it does not
 * return.
 */
#include "engine/core/ServiceSlot.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StringHelpers.h"

namespace engine::detail {

void ReportMissingService(const std::string_view name, bool& reported) {
    if (reported) {
        return;
    }
    reported = true;
    Log::Error(Joined(Joined("No ", name),
                      " is installed; a stand-in that does nothing harmful answers instead"));
}

void EndForMissingService(const std::string_view name) {
    Log::Error(Joined(Joined("No ", name), " is installed and none can stand in; stopping"));
    std::abort();
}

}  // namespace engine::detail

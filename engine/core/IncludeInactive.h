#pragma once

namespace engine {

// Whether a search also sees objects that are not active in the hierarchy. The active-only form
// (No) skips an inactive object together with everything below it; a component's own enabled
// flag never hides it from a search.
enum class IncludeInactive { No, Yes };

}  // namespace engine

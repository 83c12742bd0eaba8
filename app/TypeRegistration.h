#pragma once

namespace pim::app {

// Registers every component and data type of the engine and the game with the type registry, so
// content can name them. Runs once at start-up, before content loads; a second call does nothing.
void RegisterAllTypes();

}  // namespace pim::app

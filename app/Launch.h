#pragma once
// The whole program behind main(): reads the command line and runs the game in the mode it asks
// for. The executable and the tests start the game through this one entry.

#include <iosfwd>
#include <span>
#include <string_view>

namespace pim::app {

// `arguments` are the ones after the program name; `environmentEndpoint` is the value of
// AppOptions::ANALYTICS_ENDPOINT_VARIABLE (empty when unset). Returns the process exit code: 2
// with one line on `errors` when the command line is wrong, else the run's own code (0 after a
// run that did what it was asked, 1 when something it needs cannot be opened).
int Launch(std::span<const std::string_view> arguments, std::string_view environmentEndpoint,
           std::ostream& out, std::ostream& errors);

}  // namespace pim::app

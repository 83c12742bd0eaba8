#pragma once

// The exceptions the game raises itself. Shared helpers throw them for arguments that break
// their contract (a missing or empty list, a bad weight); nothing in the game catches them, so
// they surface as the programming errors they are. Every other failure is logged or returned.

#include <stdexcept>
#include <string>
#include <string_view>

namespace Pim::Utils {

// An argument breaks the helper's contract. ParamName() names it ("array", "weights", ...).
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string_view paramName)
        : std::invalid_argument(message), paramName(paramName) {}

    const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};

// A required argument is missing (a null pointer where a list or text is needed). The message
// is "Value cannot be null. (Parameter '" + name + "')".
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string_view paramName)
        : ArgumentException("Value cannot be null. (Parameter '" + std::string(paramName) + "')",
                            paramName) {}
};

// A number an operation cannot work with (a negative, NaN or infinite weight).
class ArithmeticException : public std::domain_error {
public:
    explicit ArithmeticException(const std::string& message) : std::domain_error(message) {}
};

}  // namespace Pim::Utils

#pragma once

#include <exception>
#include <string>

namespace Corvane::Utilities::Exceptions {

/// Throws the library's counterpart of a standard exception, with a trace that starts at the given location.
class ExceptionTranslator {
public:
    explicit ExceptionTranslator(std::string location) : mLocation(std::move(location)) {}

    // Each returns unless the exception is exactly one of its family's types; a derived class does not count.
    void translateRuntimeError(const std::exception& error) const;
    void translateLogicError(const std::exception& error) const;
    void translateBadError(const std::exception& error) const;

    /// A type without a mirror becomes a `RuntimeException` whose message starts with the type's name.
    [[noreturn]] void translate(const std::exception& error) const;

private:
    std::string mLocation;
};

}  // namespace Corvane::Utilities::Exceptions

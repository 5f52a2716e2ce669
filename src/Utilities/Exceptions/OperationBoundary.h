#pragma once

#include <string>

namespace Corvane::Utilities::Exceptions {

/// The caller's location as a trace line: "Scope::Operation(): file:line". A free function's scope is "".
std::string Here(const char* scope, const char* operation = __builtin_FUNCTION(),
                 const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// Inside a handler: throws the exception on as a library exception, with the caller's location added.
[[noreturn]] void RethrowTraced(const char* scope, const char* operation = __builtin_FUNCTION(),
                                const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// Inside a `catch (...)` that drops what it caught: lets the unwinding of a cancelled or exiting thread go
/// on. Swallowing that would abort the process.
void RethrowIfThreadIsEnding();

}  // namespace Corvane::Utilities::Exceptions

namespace Corvane {
using Utilities::Exceptions::Here;
using Utilities::Exceptions::RethrowIfThreadIsEnding;
}  // namespace Corvane

/// Closes an operation's function-try-block. Whatever leaves the operation is then a library exception whose
/// trace ends with this line. Takes the scope and, where it is not the function's own, the operation's name.
/// Not for destructors, which catch and drop inside their body.
#define OPERATION_BOUNDARY(...)                                       \
    catch (...) {                                                     \
        ::Corvane::Utilities::Exceptions::RethrowTraced(__VA_ARGS__); \
    }

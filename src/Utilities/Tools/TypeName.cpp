/*
 * __cxa_demangle allocates its result with malloc, so the unique_ptr releases it with std::free,
 * also when copying it into the string throws.
 */
#include "Utilities/Tools/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Corvane::Utilities::Tools {

std::string TypeName(const char* mangled) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace Corvane::Utilities::Tools

#pragma once

#include <string>
#include <typeinfo>

namespace Corvane::Utilities::Tools {

/// A type's name as C++ writes it ("long", "Corvane::Utilities::Exceptions::IOException"), from the name that
/// run-time type information gives, which the toolchain mangles. A name that does not demangle stays as
/// given.
std::string TypeName(const char* mangled);

inline std::string TypeName(const std::type_info& type) {
    return TypeName(type.name());
}

}  // namespace Corvane::Utilities::Tools

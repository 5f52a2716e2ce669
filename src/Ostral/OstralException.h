#pragma once

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Ostral {

/// An invalid measure condition, or a colour or density that cannot be calculated.
struct OstralException : RuntimeException {
    using RuntimeException::RuntimeException;
};

}  // namespace Corvane::Ostral

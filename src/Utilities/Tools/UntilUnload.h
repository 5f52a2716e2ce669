#pragma once

#include <cstdlib>
#include <utility>

#include "Utilities/Tools/NeverDestroyed.h"

namespace Corvane::Utilities::Tools {

/// The process-wide `T` that goes by this tag. When the process exits or the library is unloaded it is
/// replaced by a new `T` instead of being destroyed, because a host's own exit handlers may still call in.
/// A new `T` must own nothing. Not thread-safe.
template <typename T, typename Tag = T>
T& UntilUnload() {
    static NeverDestroyed<T> value;
    static constinit bool registered = false;
    if (!registered) {
        registered = std::atexit([] {
                         registered = false;
                         std::exchange(*value, T());
                     }) == 0;
    }
    return *value;
}

}  // namespace Corvane::Utilities::Tools

namespace Corvane {
using Utilities::Tools::UntilUnload;
}  // namespace Corvane

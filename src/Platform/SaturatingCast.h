#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace Corvane {

/// Truncates toward zero like a cast, but a value out of range gives the nearest limit, and NaN gives 0.
template <std::integral To, std::floating_point From>
To SaturatingCast(From value) {
    using Limits = std::numeric_limits<To>;
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<From>(Limits::min())) {
        return Limits::min();
    }
    // Where the upper limit has no exact form it rounds up, so everything below it fits.
    if (value >= static_cast<From>(Limits::max())) {
        return Limits::max();
    }
    return static_cast<To>(value);
}

/// A value out of range gives the nearest limit.
template <std::integral To, std::integral From>
constexpr To SaturatingCast(From value) {
    using Limits = std::numeric_limits<To>;
    if (std::cmp_less(value, Limits::min())) {
        return Limits::min();
    }
    return std::cmp_greater(value, Limits::max()) ? Limits::max() : static_cast<To>(value);
}

}  // namespace Corvane

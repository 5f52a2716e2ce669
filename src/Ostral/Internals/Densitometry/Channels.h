#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Ostral/ConditionTypes.h"

namespace Corvane::Ostral::Internals {

inline constexpr std::size_t kNrOfChannels = 4;

/// One value for each channel, indexed by `CVDensFilterTYPE`.
using ChannelValues = std::array<float, kNrOfChannels>;

/// Stands for a density that cannot be computed. No correction or calibration alters it.
inline constexpr float kFailedDensity = 9.99f;

/// The share of the light that a sample of this density does not reflect.
inline double Absorptance(float density) {
    return 1.0 - std::pow(10.0, -static_cast<double>(density));
}

/// Whether a `CVDensFilterTYPE`, or a `DensityFilterModeTYPE`, is one of the four channels.
constexpr bool IsChannel(std::int32_t number) {
    return number >= DensFilterBlack && number <= DensFilterYellow;
}

/// Throws `OstralException` for an index that is no channel.
[[noreturn]] void RefuseChannel(std::size_t channel);

inline std::size_t CheckedChannel(std::size_t channel) {
    if (channel >= kNrOfChannels) {
        RefuseChannel(channel);
    }
    return channel;
}

}  // namespace Corvane::Ostral::Internals

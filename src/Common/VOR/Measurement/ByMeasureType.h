#pragma once

#include "Common/VOR/Context.h"

// One entry for every way of measuring. An unknown type measures nothing, and is `VORERR_ZERO_SUM`.
namespace Corvane::VOR {

/// The V5 kinds, with the W command set.
Result vorV5Measure_M(CALDATA_BLOCK& calData, std::uint16_t Units, measure_type meastype, dYxy& YxyData);
/// `calTARVO_LCD` and `calRAVIK_5_CL`, with the common commands.
Result vorV4CLMeasure_M(CALDATA_BLOCK& calData, std::uint16_t Units, measure_type meastype, dYxy& YxyData);

inline constexpr auto vorV5Measure = PlainForm<vorV5Measure_M>;
inline constexpr auto vorV4CLMeasure = PlainForm<vorV4CLMeasure_M>;

}  // namespace Corvane::VOR

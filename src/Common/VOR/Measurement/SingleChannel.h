#pragma once

#include "Common/VOR/Context.h"

namespace Corvane::VOR {

/// The luminance on `calCHANNEL_1`, by any measure type but `MEASTYPE_CRT_AUTOFREQ`. `sColorCal` chooses
/// among the four factors of the screen type; outside 0 to 3 it is `VORERR_RANGE`.
Result vorChannel1Measure_M(CALDATA_BLOCK& calData, std::uint16_t Units, measure_type meastype,
                            std::int16_t sColorCal, double& dLum);

inline constexpr auto vorChannel1Measure = PlainForm<vorChannel1Measure_M>;

}  // namespace Corvane::VOR

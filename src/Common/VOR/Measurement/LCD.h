#pragma once

#include "Common/VOR/Context.h"

// The colour of steady light, by timing edges for about `dLCDPeriodTarget`.
namespace Corvane::VOR {

/// The simultaneous form, or the average of the Solen kinds.
Result vorMeasureLCDYxy_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData);
/// One channel after the other.
Result vorMeasureLCDYxySeq_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData);
/// All channels at once, with a time-out where the firmware has one.
Result vorMeasureLCDYxySim_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData);
/// Of firmware 441 to 449. `VORERR_TIMEOUT` comes with a usable result, from the edges that did arrive.
Result vorMeasureLCDYxySimTO_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData);
/// All channels at once, with the W command set.
Result vorMeasureLCDYxySimW_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData);
/// One edge at a time, until the sum of a channel reaches the target or none grows.
Result vorMeasureYxyProgressive_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyData);

/// Illuminance and chromaticity through the ambient matrix, whichever calibration is active.
Result vorMeasureAmbient_M(CALDATA_BLOCK& calData, std::uint16_t Units, dYxy& dYxyAmbient);

inline constexpr auto vorMeasureLCDYxy = PlainForm<vorMeasureLCDYxy_M>;
inline constexpr auto vorMeasureLCDYxySeq = PlainForm<vorMeasureLCDYxySeq_M>;
inline constexpr auto vorMeasureLCDYxySim = PlainForm<vorMeasureLCDYxySim_M>;
inline constexpr auto vorMeasureLCDYxySimTO = PlainForm<vorMeasureLCDYxySimTO_M>;
inline constexpr auto vorMeasureLCDYxySimW = PlainForm<vorMeasureLCDYxySimW_M>;
inline constexpr auto vorMeasureYxyProgressive = PlainForm<vorMeasureYxyProgressive_M>;
inline constexpr auto vorMeasureAmbient = PlainForm<vorMeasureAmbient_M>;

}  // namespace Corvane::VOR

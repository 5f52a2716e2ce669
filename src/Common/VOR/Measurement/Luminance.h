#pragma once

#include "Common/VOR/Context.h"

// The luminance meters. A value below the dark offset is 0 unless an operation says otherwise.
namespace Corvane::VOR {

/// By counting. A three-range meter notes the range it took in `gWhichGain`; a colorimeter gives its Y.
Result vorMeasureLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum);
/// By counting, or by timing if that gives too few counts. For one-channel meters.
Result vorAutoMeasureLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum);
/// What the high, the mid and the low range each make of the light.
Result vorMeasureHxLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, Vector3& dLum);

// By timing, as the `TarvoMeasureLCDLum` operation of the same ending does. For one-channel meters.
Result vorMeasureLCDLuminancePeriod_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum);
Result vorMeasureLCDLuminanceEdge_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum);
Result vorMeasureLCDLuminanceEdgeEx_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum);
Result vorMeasureLCDLuminance_M(CALDATA_BLOCK& calData, std::uint16_t Units, double& dLum);

/// Counts as they come; a one-channel meter fills the first.
Result vorMeasureRawData_M(CALDATA_BLOCK& calData, Counts& ulData);
/// Channel values; a one-channel meter fills the first, with edges per second.
Result vorMeasureRawDataScaled_M(CALDATA_BLOCK& calData, Vector3& dRawDataScaled);
/// Edges per second less the dark offset, by timing. May be negative.
Result vorMeasureLCDRawDataScaled_M(CALDATA_BLOCK& calData, double& dRawDataScaled);

/// Of the high, the mid and the low range.
Result vorReturnHxLumCalFactors_M(const CALDATA_BLOCK& calData, Vector3& dCalFactors);
/// Of `calTARVO_LCD_LUM`.
Result vorReturnLumCalFactor_M(const CALDATA_BLOCK& calData, double& dCalFactor);

inline constexpr auto vorMeasureLuminance = PlainForm<vorMeasureLuminance_M>;
inline constexpr auto vorAutoMeasureLuminance = PlainForm<vorAutoMeasureLuminance_M>;
inline constexpr auto vorMeasureHxLuminance = PlainForm<vorMeasureHxLuminance_M>;
inline constexpr auto vorMeasureLCDLuminancePeriod = PlainForm<vorMeasureLCDLuminancePeriod_M>;
inline constexpr auto vorMeasureLCDLuminanceEdge = PlainForm<vorMeasureLCDLuminanceEdge_M>;
inline constexpr auto vorMeasureLCDLuminanceEdgeEx = PlainForm<vorMeasureLCDLuminanceEdgeEx_M>;
inline constexpr auto vorMeasureLCDLuminance = PlainForm<vorMeasureLCDLuminance_M>;
inline constexpr auto vorMeasureRawData = PlainForm<vorMeasureRawData_M>;
inline constexpr auto vorMeasureRawDataScaled = PlainForm<vorMeasureRawDataScaled_M>;
inline constexpr auto vorMeasureLCDRawDataScaled = PlainForm<vorMeasureLCDRawDataScaled_M>;
inline constexpr auto vorReturnHxLumCalFactors = PlainForm<vorReturnHxLumCalFactors_M>;
inline constexpr auto vorReturnLumCalFactor = PlainForm<vorReturnLumCalFactor_M>;

}  // namespace Corvane::VOR

#pragma once

#include <span>

#include "Common/VOR/Context.h"

// A new matrix from patches of known colour: the least-squares fit of what was measured to the references,
// whose Y is in foot-lamberts. It is stored like `vorStoreUserCalibrationDataToPod` does, with today's date.
//
// Nothing is written for a Y, x, y or channel value of 0 (`VORERR_ZERO_INPUT`), for patches that do not span
// three dimensions (`VORERR_MATRIX`), or for a number of colours that is out of range or exceeds the arrays
// (`VORERR_RANGE`). Some also list patches and matrix in a text file in the working directory, if they can.
namespace Corvane::VOR {

/// Corrects the active matrix, with which the patches were measured.
Result vorStoreUserCalibration_M(CALDATA_BLOCK& calData, std::span<const dYxy, 4> dYxyReference,
                                 std::span<const dYxy, 4> dYxyMeasured);

Result vorStoreUserCalibrationEx_M(CALDATA_BLOCK& calData, std::span<const dYxy, 4> dYxyReference,
                                   std::span<const dRGB, 4> dRGBMeasured);

/// Writes "rgbmat.txt".
Result vorStoreUserCalibrationRGB_M(CALDATA_BLOCK& calData, std::span<const dYxy, 8> dYxyReference,
                                    std::span<const dRGB, 8> dRGBMeasured);

/// 3 to 32 colours. Writes "rgbmatN.txt".
Result vorStoreUserCalibrationNColors_M(CALDATA_BLOCK& calData, std::span<const dYxy> dYxyReference,
                                        std::span<const dRGB> dRGBMeasured, std::int16_t sNumColors);

/// 4 to 32 colours, whose channel values may be 0. Writes "caldataN.txt". On pod 'L' it replaces the slot
/// that `whichcal` names and spares the other; after `WHICHCAL_CRT` the new matrix has yet to be selected. On
/// any other pod `WHICHCAL_FACTORY` is `VORERR_FACTORY_SLOT`.
Result vorStoreCalibrationData_M(CALDATA_BLOCK& calData, std::span<const dYxy> dYxyReference,
                                 std::span<const dRGB> dRGBMeasured, std::int16_t sNumColors,
                                 which_calibration whichcal);

inline constexpr auto vorStoreUserCalibration = PlainForm<vorStoreUserCalibration_M>;
inline constexpr auto vorStoreUserCalibrationEx = PlainForm<vorStoreUserCalibrationEx_M>;
inline constexpr auto vorStoreUserCalibrationRGB = PlainForm<vorStoreUserCalibrationRGB_M>;
inline constexpr auto vorStoreUserCalibrationNColors = PlainForm<vorStoreUserCalibrationNColors_M>;
inline constexpr auto vorStoreCalibrationData = PlainForm<vorStoreCalibrationData_M>;

}  // namespace Corvane::VOR

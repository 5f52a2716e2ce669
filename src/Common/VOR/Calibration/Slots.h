#pragma once

#include "Common/VOR/Context.h"

// The two calibrations in the EEPROM. An instrument of pod 'L' has the one for LCDs in the first slot and the
// one for CRTs in the second. Any other has the user's in the first and keeps the factory's in the second.
//
// Whatever writes a slot reads it back into `gEEPROM`, and is `VORERR_FAILED` if it differs. Bytes written
// before a failure stay written. The compact layout has no slots, so its kinds are `VORERR_NOT_SUPPORTED`.
namespace Corvane::VOR {

struct caldatastruct {
    Matrix3 dMatrix{};               ///< From channel values to XYZ. Stored in single precision.
    std::int64_t time_tCalDate = 0;  ///< Seconds since 1970. Stored as four unsigned bytes.
};
using CALDATASTRUCT = caldatastruct;

/// The kinds whose calibration can be chosen and changed.
inline constexpr KindSet kUserCalibrationKinds =
    KindSet{calTARVO_2, calTARVO_3, calSOLEN_RGB, calSOLEN_LCD} | kPeriodKinds;

/// `VORERR_USERCAL_REFUSED` for the data versions that forbid it.
Result RequireChangeableCalibration(const CALDATA_BLOCK& calData);

/// Makes a matrix the active one; a number that names none changes nothing. `VORERR_NO_SECOND_CAL`, whatever
/// is asked for, unless the second slot is in use. Only `calRAVIK_5_CL` has an ambient matrix.
Result vorSelectCalibration_M(CALDATA_BLOCK& calData, which_calibration whichCal);
Result vorReturnActiveCalibration_M(const CALDATA_BLOCK& calData, which_calibration& whichCal);

/// Copies the second slot over the first, and makes it the active one.
/// Destructive on pod 'L': the calibration for CRTs replaces the factory's calibration for LCDs.
Result vorRestoreFactoryCalibration_M(CALDATA_BLOCK& calData);

// Whole records. These check neither that the block is open nor the data version. A matrix with an element
// that is neither finite nor read from an erased field is `VORERR_MATRIX`, and nothing is written.

/// Into the first slot, which becomes the active one. What it held moves to the second, unless that is in
/// use.
Result vorStoreUserCalibrationDataToPod_M(CALDATA_BLOCK& calData, caldatastruct caldata);
Result vorStoreUserCalibrationDataToPodEx_M(CALDATA_BLOCK& calData, const caldatastruct& caldata);
/// The same without the move.
Result vorStoreLCDCalibrationDataToPod_M(CALDATA_BLOCK& calData, caldatastruct caldata);
/// Into the second slot and `dMatrix2`. The active matrix stays, and counts as `WHICHCAL_LCD` from now on.
Result vorStoreCRTCalibrationDataToPod_M(CALDATA_BLOCK& calData, caldatastruct caldata);

// From the instrument, also into `gEEPROM`.
Result vorRetrieveUserCalibrationDataFromPod_M(CALDATA_BLOCK& calData, caldatastruct& caldata);
Result vorRetrieveLCDCalibrationDataFromPod_M(CALDATA_BLOCK& calData, caldatastruct& caldata);
Result vorRetrieveCRTCalibrationDataFromPod_M(CALDATA_BLOCK& calData, caldatastruct& caldata);

// The steps that those are made of. They check as little, and leave the active matrix alone.

/// Unless the second slot is in use, copies the first into it and raises the data version to one that has it.
Result PreserveFactoryCalibration(CALDATA_BLOCK& calData);

/// Reads the second slot; `VORERR_NO_SECOND_CAL` if it is empty.
Result TarvoInitCalData_2_M(CALDATA_BLOCK& calData);
Result TarvoCopyCalData_1_To_2_M(CALDATA_BLOCK& calData);
/// Copies an empty slot as well.
Result TarvoRestoreCalData_2_To_1_M(CALDATA_BLOCK& calData);
Result TarvoStoreCalData_1_ToEEPROM_M(CALDATA_BLOCK& calData, const caldatastruct& caldata);
Result TarvoStoreCalData_2_ToEEPROM_M(CALDATA_BLOCK& calData, const caldatastruct& caldata);
/// Erases the second slot.
Result TarvoResetCalData_2_M(CALDATA_BLOCK& calData);

inline constexpr auto vorSelectCalibration = PlainForm<vorSelectCalibration_M>;
inline constexpr auto vorReturnActiveCalibration = PlainForm<vorReturnActiveCalibration_M>;
inline constexpr auto vorRestoreFactoryCalibration = PlainForm<vorRestoreFactoryCalibration_M>;
inline constexpr auto vorStoreUserCalibrationDataToPod = PlainForm<vorStoreUserCalibrationDataToPod_M>;
inline constexpr auto vorStoreUserCalibrationDataToPodEx = PlainForm<vorStoreUserCalibrationDataToPodEx_M>;
inline constexpr auto vorStoreLCDCalibrationDataToPod = PlainForm<vorStoreLCDCalibrationDataToPod_M>;
inline constexpr auto vorStoreCRTCalibrationDataToPod = PlainForm<vorStoreCRTCalibrationDataToPod_M>;
inline constexpr auto vorRetrieveUserCalibrationDataFromPod =
    PlainForm<vorRetrieveUserCalibrationDataFromPod_M>;
inline constexpr auto vorRetrieveLCDCalibrationDataFromPod =
    PlainForm<vorRetrieveLCDCalibrationDataFromPod_M>;
inline constexpr auto vorRetrieveCRTCalibrationDataFromPod =
    PlainForm<vorRetrieveCRTCalibrationDataFromPod_M>;
inline constexpr auto TarvoInitCalData_2 = PlainForm<TarvoInitCalData_2_M>;
inline constexpr auto TarvoCopyCalData_1_To_2 = PlainForm<TarvoCopyCalData_1_To_2_M>;
inline constexpr auto TarvoRestoreCalData_2_To_1 = PlainForm<TarvoRestoreCalData_2_To_1_M>;
inline constexpr auto TarvoStoreCalData_1_ToEEPROM = PlainForm<TarvoStoreCalData_1_ToEEPROM_M>;
inline constexpr auto TarvoStoreCalData_2_ToEEPROM = PlainForm<TarvoStoreCalData_2_ToEEPROM_M>;
inline constexpr auto TarvoResetCalData_2 = PlainForm<TarvoResetCalData_2_M>;

}  // namespace Corvane::VOR

#include "Common/VOR/Calibration/Slots.h"

#include <algorithm>
#include <cmath>

#include "Common/VOR/Memory/Access.h"
#include "Platform/SaturatingCast.h"

namespace Corvane::VOR {
namespace {

using StoredMatrix = std::array<float, 9>;

/// Where a slot lies in the instrument and in its image.
struct Slot {
    std::uint8_t matrixAddress;
    std::uint8_t dateAddress;
    StoredMatrix eepromStruct::*matrix;
    std::uint32_t eepromStruct::*date;
};

constexpr Slot kFirstSlot{BasicLayout::kMatrix, BasicLayout::kCalDate, &eepromStruct::eeMatrix,
                          &eepromStruct::eeCalDate};
constexpr Slot kSecondSlot{BasicLayout::kMatrix2, BasicLayout::kCalDate2, &eepromStruct::eeMatrix2,
                           &eepromStruct::eeCalDate2};

constexpr std::array<std::uint16_t, 2> kLockedVersions{3, 6};

Matrix3 Widened(const StoredMatrix& stored) {
    Matrix3 matrix{};
    std::copy(stored.begin(), stored.end(), matrix.begin());
    return matrix;
}

Result Narrow(const Matrix3& matrix, StoredMatrix& stored) {
    std::transform(matrix.begin(), matrix.end(), stored.begin(),
                   [](double element) { return static_cast<float>(element); });
    // A luminance meter leaves part of its slots erased, and may have them written back.
    const auto storable = [](float element) { return std::isfinite(element) || IsErased(element); };
    return std::all_of(stored.begin(), stored.end(), storable) ? VOR_SUCCESS : VORERR_MATRIX;
}

bool IsSecondSlotInUse(const eepromStruct& image) {
    return image.eeEEPROMVersion >= kVersionWithSecondSlot && image.eeCalDate2 != kErasedLong;
}

Result RequireSlots(const CALDATA_BLOCK& calData) {
    return kCompactLayoutKinds.Contains(calData.gCalHeader.gCalType) ? VORERR_NOT_SUPPORTED : VOR_SUCCESS;
}

Result RequireChoiceOfSlots(const CALDATA_BLOCK& calData) {
    VOR_TRY(RequireOpenKind(calData, kUserCalibrationKinds));
    VOR_TRY(RequireChangeableCalibration(calData));
    return IsSecondSlotInUse(calData.gEEPROM) ? VOR_SUCCESS : VORERR_NO_SECOND_CAL;
}

/// Compares bytes, since an erased float equals nothing.
template <WireNumber T>
Result WriteAndReadBack(CALDATA_BLOCK& calData, std::size_t address, T value, T& image) {
    VOR_TRY(WriteEEPROMField(calData, address, value));
    VOR_TRY(ReadEEPROMField(calData, address, image));
    return ToBigEndian(image) == ToBigEndian(value) ? VOR_SUCCESS : VORERR_FAILED;
}

Result ReadSlot(CALDATA_BLOCK& calData, const Slot& slot) {
    VOR_TRY(RequireSlots(calData));
    VOR_TRY(ReadEEPROMField(calData, slot.matrixAddress, calData.gEEPROM.*slot.matrix));
    return ReadEEPROMField(calData, slot.dateAddress, calData.gEEPROM.*slot.date);
}

/// The date puts the second slot into use, so it follows only a matrix that has arrived intact.
Result WriteSlot(CALDATA_BLOCK& calData, const Slot& slot, const StoredMatrix& matrix, std::uint32_t date) {
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        VOR_TRY(WriteAndReadBack(calData, slot.matrixAddress + i * sizeof(float), matrix[i],
                                 (calData.gEEPROM.*slot.matrix)[i]));
    }
    return WriteAndReadBack(calData, slot.dateAddress, date, calData.gEEPROM.*slot.date);
}

Result CopySlot(CALDATA_BLOCK& calData, const Slot& from, const Slot& to) {
    VOR_TRY(ReadSlot(calData, from));
    return WriteSlot(calData, to, calData.gEEPROM.*from.matrix, calData.gEEPROM.*from.date);
}

Result Store(CALDATA_BLOCK& calData, const Slot& slot, const caldatastruct& record) {
    VOR_TRY(RequireSlots(calData));
    StoredMatrix matrix{};
    VOR_TRY(Narrow(record.dMatrix, matrix));
    return WriteSlot(calData, slot, matrix, SaturatingCast<std::uint32_t>(record.time_tCalDate));
}

Result Retrieve(CALDATA_BLOCK& calData, const Slot& slot, caldatastruct& record) {
    VOR_TRY(ReadSlot(calData, slot));
    record = {Widened(calData.gEEPROM.*slot.matrix), calData.gEEPROM.*slot.date};
    return VOR_SUCCESS;
}

Result Activate(CALDATA_BLOCK& calData, which_calibration which, const Matrix3& matrix) {
    calData.gCalHeader.dMatrix = matrix;
    calData.gCalHeader.gWhichCalData = which;
    return VOR_SUCCESS;
}

}  // namespace

Result RequireChangeableCalibration(const CALDATA_BLOCK& calData) {
    return std::count(kLockedVersions.begin(), kLockedVersions.end(), calData.gEEPROM.eeEEPROMVersion) == 0
               ? VOR_SUCCESS
               : VORERR_USERCAL_REFUSED;
}

Result vorSelectCalibration_M(CALDATA_BLOCK& calData, which_calibration whichCal) {
    VOR_TRY(RequireChoiceOfSlots(calData));
    switch (whichCal) {
    case WHICHCAL_LCD:
        return Activate(calData, whichCal, Widened(calData.gEEPROM.eeMatrix));
    case WHICHCAL_CRT:
        return Activate(calData, whichCal, Widened(calData.gEEPROM.eeMatrix2));
    case WHICHCAL_AMBIENT:
        VOR_TRY(RequireKind(calData, {calRAVIK_5_CL}));
        return Activate(calData, whichCal, calData.gCalHeader.dAmbientMatrix);
    default:
        return VOR_SUCCESS;
    }
}

Result vorReturnActiveCalibration_M(const CALDATA_BLOCK& calData, which_calibration& whichCal) {
    whichCal = calData.gCalHeader.gWhichCalData;
    return VOR_SUCCESS;
}

Result vorRestoreFactoryCalibration_M(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireChoiceOfSlots(calData));
    VOR_TRY(TarvoRestoreCalData_2_To_1_M(calData));
    return Activate(calData, WHICHCAL_FACTORY, Widened(calData.gEEPROM.eeMatrix2));
}

Result vorStoreUserCalibrationDataToPod_M(CALDATA_BLOCK& calData, caldatastruct caldata) {
    return vorStoreUserCalibrationDataToPodEx_M(calData, caldata);
}

Result vorStoreUserCalibrationDataToPodEx_M(CALDATA_BLOCK& calData, const caldatastruct& caldata) {
    StoredMatrix trial{};
    VOR_TRY(Narrow(caldata.dMatrix, trial));
    VOR_TRY(PreserveFactoryCalibration(calData));
    return vorStoreLCDCalibrationDataToPod_M(calData, caldata);
}

Result vorStoreLCDCalibrationDataToPod_M(CALDATA_BLOCK& calData, caldatastruct caldata) {
    VOR_TRY(TarvoStoreCalData_1_ToEEPROM_M(calData, caldata));
    return Activate(calData, WHICHCAL_LCD, Widened(calData.gEEPROM.eeMatrix));
}

Result vorStoreCRTCalibrationDataToPod_M(CALDATA_BLOCK& calData, caldatastruct caldata) {
    VOR_TRY(TarvoStoreCalData_2_ToEEPROM_M(calData, caldata));
    calData.gCalHeader.dMatrix2 = Widened(calData.gEEPROM.eeMatrix2);
    calData.gCalHeader.gWhichCalData = WHICHCAL_LCD;
    return VOR_SUCCESS;
}

Result vorRetrieveUserCalibrationDataFromPod_M(CALDATA_BLOCK& calData, caldatastruct& caldata) {
    return Retrieve(calData, kFirstSlot, caldata);
}

Result vorRetrieveLCDCalibrationDataFromPod_M(CALDATA_BLOCK& calData, caldatastruct& caldata) {
    return Retrieve(calData, kFirstSlot, caldata);
}

Result vorRetrieveCRTCalibrationDataFromPod_M(CALDATA_BLOCK& calData, caldatastruct& caldata) {
    return Retrieve(calData, kSecondSlot, caldata);
}

Result PreserveFactoryCalibration(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireSlots(calData));
    // The instrument decides, not the image: that is all 0 after an open that reads no EEPROM.
    eepromStruct& image = calData.gEEPROM;
    VOR_TRY(ReadEEPROMField(calData, BasicLayout::kEEPROMVersion, image.eeEEPROMVersion));
    VOR_TRY(ReadEEPROMField(calData, BasicLayout::kCalDate2, image.eeCalDate2));
    if (IsSecondSlotInUse(image)) {
        return VOR_SUCCESS;
    }
    VOR_TRY(TarvoCopyCalData_1_To_2_M(calData));
    // Lowering the version would disown the stored clock period and dark offsets.
    if (image.eeEEPROMVersion >= kVersionWithSecondSlot) {
        return VOR_SUCCESS;
    }
    return WriteAndReadBack(calData, BasicLayout::kEEPROMVersion, kVersionWithSecondSlot,
                            image.eeEEPROMVersion);
}

Result TarvoInitCalData_2_M(CALDATA_BLOCK& calData) {
    VOR_TRY(ReadSlot(calData, kSecondSlot));
    return calData.gEEPROM.eeCalDate2 == kErasedLong ? VORERR_NO_SECOND_CAL : VOR_SUCCESS;
}

Result TarvoCopyCalData_1_To_2_M(CALDATA_BLOCK& calData) {
    return CopySlot(calData, kFirstSlot, kSecondSlot);
}

Result TarvoRestoreCalData_2_To_1_M(CALDATA_BLOCK& calData) {
    return CopySlot(calData, kSecondSlot, kFirstSlot);
}

Result TarvoStoreCalData_1_ToEEPROM_M(CALDATA_BLOCK& calData, const caldatastruct& caldata) {
    return Store(calData, kFirstSlot, caldata);
}

Result TarvoStoreCalData_2_ToEEPROM_M(CALDATA_BLOCK& calData, const caldatastruct& caldata) {
    return Store(calData, kSecondSlot, caldata);
}

Result TarvoResetCalData_2_M(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireSlots(calData));
    StoredMatrix erased{};
    erased.fill(std::bit_cast<float>(kErasedLong));
    return WriteSlot(calData, kSecondSlot, erased, kErasedLong);
}

}  // namespace Corvane::VOR

#include "Common/VOR/Device/Inventory.h"

#include "Common/VOR/Device/DeviceOpen.h"
#include "Common/VOR/Device/Identification.h"

namespace Corvane::VOR {
namespace {

constexpr std::int16_t kDeviceIndexes = 128;

constinit std::array<CALINVENTORY, kDeviceIndexes> CalsFound;
constinit std::int32_t NumCalsFound = 0;

}  // namespace

Result vorFindUSBDevice_M(CALDATA_BLOCK& calData, std::int16_t sEnum, CalibratorType& caltype) {
    VOR_TRY(RequireAllClosed(calData));
    if (sEnum < 0 || sEnum >= kDeviceIndexes) {
        return VORERR_FAILED;
    }
    calData.gCalHeader.gWhichComm = commUSB;
    caltype = calNO_CALIBRATOR;
    std::string version;
    VOR_TRY(TarvoOpenDeviceEx_M(calData, sEnum, version));
    const Result determined = TarvoDetermineCalibratorType_M(calData, version);
    caltype = calData.gCalHeader.gCalType;
    TarvoClose_M(calData);
    return determined;
}

Result vorInventoryCalibrators_M() {
    CALDATA_BLOCK probe;
    VOR_TRY(RequireAllClosed(probe));
    NumCalsFound = 0;
    for (std::int16_t index = 0; index < kDeviceIndexes; ++index) {
        CalibratorType kind = calNO_CALIBRATOR;
        if (vorFindUSBDevice_M(probe, index, kind) == VOR_SUCCESS) {
            CalsFound[NumCalsFound++] = {commUSB, kind, index};
        }
    }
    return VOR_SUCCESS;
}

Result vorGetCalibratorCount_M(std::int32_t& num) {
    num = NumCalsFound;
    return VOR_SUCCESS;
}

Result vorGetCalibratorPresence_M(std::int32_t indx, CALINVENTORY& cal) {
    if (indx < 0 || indx >= NumCalsFound) {
        return VORERR_FAILED;
    }
    cal = CalsFound[indx];
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR

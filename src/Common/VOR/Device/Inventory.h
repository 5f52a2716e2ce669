#pragma once

#include "Common/VOR/Context.h"

// Finding out what is attached takes the one connection. While that is in use, both searches are
// `VORERR_ALREADY_OPEN` and change nothing.
namespace Corvane::VOR {

struct CALINVENTORY {
    WhichComm commType = commSERIAL;
    CalibratorType calType = calNO_CALIBRATOR;
    std::int16_t commPort = 0;
};

/// The kind of the device of index 0 to 127, `calNO_CALIBRATOR` if it will not open. Closes it again.
Result vorFindUSBDevice_M(CALDATA_BLOCK& calData, std::int16_t sEnum, CalibratorType& caltype);

/// Tries every index, and keeps a list of those that answer.
Result vorInventoryCalibrators_M();
Result vorGetCalibratorCount_M(std::int32_t& num);
/// `VORERR_FAILED` for an index outside that list.
Result vorGetCalibratorPresence_M(std::int32_t indx, CALINVENTORY& cal);

inline constexpr auto vorFindUSBDevice = PlainForm<vorFindUSBDevice_M>;

}  // namespace Corvane::VOR

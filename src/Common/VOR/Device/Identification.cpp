/*
 * Reads the version text from the instrument, and answers questions about its kind, serial number,
 * calibration date and abilities. Only the version goes over the connection; the rest comes from
 * the block, as the last identification left it. Abilities are decided by membership in sets of
 * kinds.
 */
#include "Common/VOR/Device/Identification.h"

#include <algorithm>

#include "Common/VOR/Link/Commands.h"
#include "Common/VOR/Memory/HostView.h"

namespace Corvane::VOR {
namespace {

constexpr const char* toolkit_rev = "Kestel Imaging VorCal Library Ver. 6.3.1";

/// As in "4.05".
constexpr std::size_t kVersionLength = 4;

constexpr KindSet KindsWith(DeviceFunctions function) {
    switch (function) {
    case FUNCTION_DARK_CURRENT:
        return kSolenKinds | kCompactLayoutKinds | KindSet{calTARVO_LCD_LUM,      calTARVO_LCD,
                                                           calRAVIK_PLUS_FRESNEL, calRAVIK_3,
                                                           calRAVIK_3E,           calZENDRA};
    case FUNCTION_FREQUENCY_SENSOR:
        return kPeriodKinds | kSolenKinds |
               KindSet{calTARVO_3, calTARVO_LCD_LUM, calRAVIK_3, calRAVIK_3E_HXLUM_TESK, calRAVIK_3E};
    case FUNCTION_INT_TIME:
        return kRavikPlusKinds | kV5Kinds | KindSet{calTARVO_2, calTARVO_3, calTARVO_4,
                                                    calRAVIK,   calRAVIK_3, calRAVIK_3E_HXLUM_TESK,
                                                    calRAVIK_3E};
    case FUNCTION_AMBIENT:
        return {calRAVIK_5_CL};
    }
    // Reached by a value that no case lists. The empty set contains no kind, so such a function
    // counts as unsupported.
    return {};
}

}  // namespace

Result TarvoGetVersionString_M(CALDATA_BLOCK& calData, std::string& szVerString) {
    Reply reply;
    VOR_TRY(TarvoSendGetData_M(calData, Command(VORCMD_GET_VERSION).Bytes(), reply));
    // Raising the count to at least `kAfterEcho` keeps the second cut within the first: a reply
    // that ends inside the echo gives an empty text and not an invalid span.
    const auto received = std::span(reply.data).first(std::max(reply.count, kAfterEcho)).subspan(kAfterEcho);
    const auto end = std::ranges::find(received, 0);
    // A text that was cut off before its terminator is accepted only from four characters on. A
    // truncated "4.0" fails, since it could be the start of "4.05", while "4.05" without its
    // terminator passes. A terminated text may have any length, even none.
    if (reply.truncated && end == received.end() && received.size() < kVersionLength) {
        return VORERR_SHORT_REPLY;
    }
    szVerString.assign(received.begin(), end);
    return VOR_SUCCESS;
}

CalibratorType vorGetCalibratorType_M(const CALDATA_BLOCK& calData) {
    return calData.gCalHeader.gCalType;
}

std::uint32_t vorGetCalibratorSerialNumber_M(const CALDATA_BLOCK& calData) {
    return calData.gEEPROM.eeSerialNumber;
}

bool vorSupportsFunction_M(const CALDATA_BLOCK& calData, DeviceFunctions func) {
    return KindsWith(func).Contains(calData.gCalHeader.gCalType);
}

Result vorGetCalibrationDate_M(const CALDATA_BLOCK& calData, std::string& szCalDate) {
    VOR_TRY(RequireOpen(calData));
    szCalDate = FormatDate(calData.gEEPROM.eeCalDate);
    return VOR_SUCCESS;
}

const char* TarvoGetToolkitRev() {
    return toolkit_rev;
}

Result vorGetToolkitRev(std::string& szToolkitRev) {
    szToolkitRev = toolkit_rev;
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR

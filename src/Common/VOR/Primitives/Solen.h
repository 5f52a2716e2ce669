#pragma once

#include "Common/VOR/Context.h"

// The settings of the Solen kinds. Each requires an open block of a kind that has the setting.
namespace Corvane::VOR {

Result SolenSetMeasDataFormat_M(CALDATA_BLOCK& calData, std::uint8_t ucMeasHdrFormat);
Result SolenGetMeasDataFormat_M(CALDATA_BLOCK& calData, std::uint8_t& ucMeasHdrFormat);

// Of `calSOLEN_RGB`.
Result SolenSetTriggerMode_M(CALDATA_BLOCK& calData, std::uint8_t ucTriggerMode);
Result SolenGetTriggerMode_M(CALDATA_BLOCK& calData, std::uint8_t& ucTriggerMode);

// The PLL of `calSOLEN_4` takes the refresh period, in integration ticks.
Result SolenSetPLLPeriod_M(CALDATA_BLOCK& calData, std::uint32_t ulPLLPeriod);
Result SolenGetPLLPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulPLLPeriod);

// That of the other two runs at R / N times its reference.
Result SolenSetPLLRegisterC_M(CALDATA_BLOCK& calData, std::uint8_t ucReg_C);
Result SolenGetPLLRegisterC_M(CALDATA_BLOCK& calData, std::uint8_t& ucReg_C);
/// `VORERR_RANGE` below 40.
Result SolenSetPLLRegisterN_M(CALDATA_BLOCK& calData, std::uint16_t usReg_N);
Result SolenGetPLLRegisterN_M(CALDATA_BLOCK& calData, std::uint16_t& usReg_N);
/// `VORERR_RANGE` unless it is 1, or 6 to 32766.
Result SolenSetPLLRegisterR_M(CALDATA_BLOCK& calData, std::uint16_t usReg_R);
Result SolenGetPLLRegisterR_M(CALDATA_BLOCK& calData, std::uint16_t& usReg_R);
Result SolenReadLockDetect_M(CALDATA_BLOCK& calData, std::uint8_t& ucCount);

/// Sets the three registers for a refresh frequency in Hz.
Result SolenSetPLLPeriodEx_M(CALDATA_BLOCK& calData, double dMonFreq);
/// `VORERR_TIMEOUT` after 15 s without lock.
Result SolenWaitForPLLToSettle_M(CALDATA_BLOCK& calData);

inline constexpr auto SolenSetMeasDataFormat = PlainForm<SolenSetMeasDataFormat_M>;
inline constexpr auto SolenGetMeasDataFormat = PlainForm<SolenGetMeasDataFormat_M>;
inline constexpr auto SolenSetTriggerMode = PlainForm<SolenSetTriggerMode_M>;
inline constexpr auto SolenGetTriggerMode = PlainForm<SolenGetTriggerMode_M>;
inline constexpr auto SolenSetPLLPeriod = PlainForm<SolenSetPLLPeriod_M>;
inline constexpr auto SolenGetPLLPeriod = PlainForm<SolenGetPLLPeriod_M>;
inline constexpr auto SolenSetPLLRegisterC = PlainForm<SolenSetPLLRegisterC_M>;
inline constexpr auto SolenGetPLLRegisterC = PlainForm<SolenGetPLLRegisterC_M>;
inline constexpr auto SolenSetPLLRegisterN = PlainForm<SolenSetPLLRegisterN_M>;
inline constexpr auto SolenGetPLLRegisterN = PlainForm<SolenGetPLLRegisterN_M>;
inline constexpr auto SolenSetPLLRegisterR = PlainForm<SolenSetPLLRegisterR_M>;
inline constexpr auto SolenGetPLLRegisterR = PlainForm<SolenGetPLLRegisterR_M>;
inline constexpr auto SolenReadLockDetect = PlainForm<SolenReadLockDetect_M>;
inline constexpr auto SolenSetPLLPeriodEx = PlainForm<SolenSetPLLPeriodEx_M>;
inline constexpr auto SolenWaitForPLLToSettle = PlainForm<SolenWaitForPLLToSettle_M>;

}  // namespace Corvane::VOR

#pragma once

#include "Common/VOR/Context.h"

// What the channels report while the sensor is covered. Most kinds keep it as offsets, in `dDarkCurrent` and
// in the EEPROM, which the measurements subtract. The Solen kinds subtract it themselves, from three
// registers.
//
// A channel without any edge has the offset 0. An offset that no float can hold, or fewer than one pass to
// average, is `VORERR_RANGE`. The old offsets stay until all new ones are measured and accepted; if a write
// then fails, the channels before it are stored.
namespace Corvane::VOR {

/// Calibrates by the routine that suits the kind.
Result vorSetDarkCurrentEx_M(CALDATA_BLOCK& calData);
/// The same, except for `calCHANNEL_1`. The Solen kinds average `sNumAvg` passes.
Result vorSetDarkCurrent_M(CALDATA_BLOCK& calData, std::int16_t sNumAvg);

// The routines of `kPeriodKinds`.

/// Times all channels at once. An offset above 2 is `VORERR_NOT_DARK`, and nothing is stored.
Result vorSetLCDDarkCurrentSim_M(CALDATA_BLOCK& calData);
// The same.
Result vorSetLCDDarkCurrent_M(CALDATA_BLOCK& calData);
Result vorSetTarvoDarkCurrent_M(CALDATA_BLOCK& calData);
/// Times one channel after the other, and accepts any amount of light.
Result vorSetLCDDarkCurrentSeq_M(CALDATA_BLOCK& calData);

// Those of the luminance meters, which have one offset in edges per second and accept any amount of light.

/// `kRavikPlusKinds` and `calCHANNEL_1`, with the simultaneous command.
Result vorSetRavikPlusDarkCurrentEdge_M(CALDATA_BLOCK& calData);
/// The same.
Result vorSetRavikPlusDarkCurrent_M(CALDATA_BLOCK& calData);
/// `kRavikPlusKinds`, with the channel's own command.
Result vorSetRavikPlusDarkCurrentPeriod_M(CALDATA_BLOCK& calData);
Result vorChannel1SetDarkCurrent_M(CALDATA_BLOCK& calData);
/// `calTARVO_LCD_LUM`.
Result vorSetLCDLumDarkCurrent_M(CALDATA_BLOCK& calData);
/// `calRAVIK`, whose offset stays in the block alone.
Result vorSetLCDRavikDarkCurrent_M(CALDATA_BLOCK& calData);

/// Stores the caller's offsets, rounded to single precision. A luminance meter takes the first.
Result TarvoStoreDarkCurrent_M(CALDATA_BLOCK& calData, const Vector3& dDarkCurrent);
/// Sets the offsets, or the registers, to 0. Does not check that the block is open.
Result TarvoResetDarkCurrent_M(CALDATA_BLOCK& calData);
/// The offsets in use, of which a luminance meter fills the first; or what `vorGetDarkCurrent` gives.
Result vorGetDarkCurrentEx_M(CALDATA_BLOCK& calData, Vector3& dDarkCurrent);

/// Sets the registers, which last until the instrument loses power.
Result SolenSetDarkCurrent_M(CALDATA_BLOCK& calData, std::uint32_t ulRedDark, std::uint32_t ulGreenDark,
                             std::uint32_t ulBlueDark);
/// The register values in the EEPROM, not those last set. `calSOLEN_4` has none.
Result SolenGetDarkCurrent_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedDark, std::uint32_t& ulGreenDark,
                             std::uint32_t& ulBlueDark);
/// The same, but checks the kind before it checks that the block is open.
Result vorGetDarkCurrent_M(CALDATA_BLOCK& calData, std::uint32_t& red, std::uint32_t& green,
                           std::uint32_t& blue);

inline constexpr auto vorSetDarkCurrentEx = PlainForm<vorSetDarkCurrentEx_M>;
inline constexpr auto vorSetDarkCurrent = PlainForm<vorSetDarkCurrent_M>;
inline constexpr auto vorSetLCDDarkCurrentSim = PlainForm<vorSetLCDDarkCurrentSim_M>;
inline constexpr auto vorSetLCDDarkCurrent = PlainForm<vorSetLCDDarkCurrent_M>;
inline constexpr auto vorSetTarvoDarkCurrent = PlainForm<vorSetTarvoDarkCurrent_M>;
inline constexpr auto vorSetLCDDarkCurrentSeq = PlainForm<vorSetLCDDarkCurrentSeq_M>;
inline constexpr auto vorSetRavikPlusDarkCurrentEdge = PlainForm<vorSetRavikPlusDarkCurrentEdge_M>;
inline constexpr auto vorSetRavikPlusDarkCurrent = PlainForm<vorSetRavikPlusDarkCurrent_M>;
inline constexpr auto vorSetRavikPlusDarkCurrentPeriod = PlainForm<vorSetRavikPlusDarkCurrentPeriod_M>;
inline constexpr auto vorChannel1SetDarkCurrent = PlainForm<vorChannel1SetDarkCurrent_M>;
inline constexpr auto vorSetLCDLumDarkCurrent = PlainForm<vorSetLCDLumDarkCurrent_M>;
inline constexpr auto vorSetLCDRavikDarkCurrent = PlainForm<vorSetLCDRavikDarkCurrent_M>;
inline constexpr auto TarvoStoreDarkCurrent = PlainForm<TarvoStoreDarkCurrent_M>;
inline constexpr auto TarvoResetDarkCurrent = PlainForm<TarvoResetDarkCurrent_M>;
inline constexpr auto vorGetDarkCurrentEx = PlainForm<vorGetDarkCurrentEx_M>;
inline constexpr auto SolenSetDarkCurrent = PlainForm<SolenSetDarkCurrent_M>;
inline constexpr auto SolenGetDarkCurrent = PlainForm<SolenGetDarkCurrent_M>;
inline constexpr auto vorGetDarkCurrent = PlainForm<vorGetDarkCurrent_M>;

}  // namespace Corvane::VOR

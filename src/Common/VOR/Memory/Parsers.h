#pragma once

#include "Common/VOR/Context.h"

// Each fills the fields of `gEEPROM` that its layout has. After a failure, those read so far are filled.
namespace Corvane::VOR {

/// The basic layout.
Result KIParseTarvoEEPROM_M(CALDATA_BLOCK& calData);
/// The second page. An erased ambient factor is 1.
Result KIParseEEPROMpage2_M(CALDATA_BLOCK& calData);
/// The second page from the extended EEPROM, as it stands.
Result KIParseExtendedEEPROM_M(CALDATA_BLOCK& calData);
/// The compact layout.
Result RavikParseTeskEEPROM_M(CALDATA_BLOCK& calData);

inline constexpr auto KIParseTarvoEEPROM = PlainForm<KIParseTarvoEEPROM_M>;
inline constexpr auto KIParseEEPROMpage2 = PlainForm<KIParseEEPROMpage2_M>;
inline constexpr auto KIParseExtendedEEPROM = PlainForm<KIParseExtendedEEPROM_M>;
inline constexpr auto RavikParseTeskEEPROM = PlainForm<RavikParseTeskEEPROM_M>;

}  // namespace Corvane::VOR

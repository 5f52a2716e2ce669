#pragma once

#include "Common/VOR/Context.h"

namespace Corvane::VOR {

/// Derives time bases and calibration from the kind and the parsed EEPROM. A time base that neither gives
/// stays 0, and fails only the operations that need it.
Result TarvoInitialize_M(CALDATA_BLOCK& calData);

/// Has nothing to do: the Ravik opens use `TarvoInitialize`.
Result RavikInitialize_M(CALDATA_BLOCK& calData);

inline constexpr auto TarvoInitialize = PlainForm<TarvoInitialize_M>;
inline constexpr auto RavikInitialize = PlainForm<RavikInitialize_M>;

}  // namespace Corvane::VOR

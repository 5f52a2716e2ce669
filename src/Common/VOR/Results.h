#pragma once

#include <cstdint>

namespace Corvane::VOR {

/// 0 for success, else one of the negative codes below. Hosts see the numbers in error texts.
using Result = std::int32_t;

inline constexpr Result VOR_SUCCESS = 0;
inline constexpr Result VORERR_FAILED = -1;
inline constexpr Result VORERR_NO_VERSION = -112;   ///< The firmware version text is empty.
inline constexpr Result VORERR_NO_REFRESH = -200;   ///< The light is steady.
inline constexpr Result VORERR_MATRIX = -500;       ///< A matrix or factor gives no finite result.
inline constexpr Result VORERR_ZERO_SUM = -501;     ///< X + Y + Z is 0. Y is written, and x, y, z are 0.
inline constexpr Result VORERR_NO_INT_TIME = -502;  ///< No integration time to scale counts by.
inline constexpr Result VORERR_WRONG_TYPE = -503;   ///< This open does not accept the instrument's kind.
inline constexpr Result VORERR_NOT_SUPPORTED = -504;
inline constexpr Result VORERR_EEPROM_BLANK = -506;
inline constexpr Result VORERR_CAL_WORDS = -507;  ///< A calibration word or a time base is missing.
inline constexpr Result VORERR_ALREADY_OPEN = -508;
inline constexpr Result VORERR_NOT_OPEN = -509;
inline constexpr Result VORERR_SHORT_REPLY = -513;  ///< A byte that is needed did not arrive.
inline constexpr Result VORERR_RANGE = -517;
inline constexpr Result VORERR_NOT_DARK = -600;  ///< Light reached the sensor during a dark calibration.
inline constexpr Result VORERR_TIMEOUT = -601;   ///< Edges stayed incomplete, or the PLL did not lock.
inline constexpr Result VORERR_NO_SECOND_CAL = -1000;
inline constexpr Result VORERR_USERCAL_REFUSED = -1001;  ///< The data version forbids calibration changes.
inline constexpr Result VORERR_ZERO_INPUT = -1002;
inline constexpr Result VORERR_FACTORY_SLOT = -1003;

// A failed USB request. These pass unchanged through every layer.
inline constexpr Result VORERR_USB_NOT_FOUND = -2001;
inline constexpr Result VORERR_USB_ACCESS_DENIED = -2002;
inline constexpr Result VORERR_USB_BUSY = -2003;
inline constexpr Result VORERR_USB_GONE = -2004;
inline constexpr Result VORERR_USB_TIMED_OUT = -2005;
inline constexpr Result VORERR_USB_CANCELLED = -2006;
inline constexpr Result VORERR_USB_OTHER = -2007;

}  // namespace Corvane::VOR

/// Returns from the calling function with the step's result, unless that is success.
#define VOR_TRY(...)                                                 \
    do {                                                             \
        if (const ::Corvane::VOR::Result vorFailure = (__VA_ARGS__); \
            vorFailure != ::Corvane::VOR::VOR_SUCCESS) {             \
            return vorFailure;                                       \
        }                                                            \
    } while (false)

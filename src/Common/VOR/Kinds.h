#pragma once

#include <cstdint>
#include <initializer_list>

namespace Corvane::VOR {

/// The kind of instrument. No firmware identifies itself as 3, 12, 15, 17 or 18.
enum CalibratorType : std::int32_t {
    calNO_CALIBRATOR = 0,
    calTARVO_2 = 2,
    calTARVO_3 = 3,
    calTARVO_4 = 4,
    calRAVIK = 5,
    calRAVIK_PLUS = 6,
    calHEXAR_LUM = 7,
    calTARVO_LCD_LUM = 8,
    calTARVO_LCD = 9,
    calSOLEN_4 = 10,
    calSOLEN_RGB = 11,
    calSOLEN_LCD = 12,
    calRAVIK_PLUS_FRESNEL = 13,
    calRAVIK_PLUS_TESK = 14,
    calRAVIK_3 = 15,
    calRAVIK_3E_HXLUM_TESK = 16,
    calRAVIK_3E = 17,
    calZENDRA = 18,
    calRAVIK_5_C = 19,
    calRAVIK_5_CL = 20,
    calCHANNEL_1 = 21,
};

class KindSet {
public:
    constexpr KindSet(std::initializer_list<CalibratorType> kinds) {
        for (const CalibratorType kind : kinds) {
            mBits |= Bit(kind);
        }
    }

    constexpr bool Contains(CalibratorType kind) const { return (mBits & Bit(kind)) != 0; }

    constexpr KindSet operator|(KindSet other) const {
        other.mBits |= mBits;
        return other;
    }

private:
    static constexpr std::uint32_t Bit(CalibratorType kind) {
        return kind >= calNO_CALIBRATOR && kind <= calCHANNEL_1 ? 1U << kind : 0;
    }

    std::uint32_t mBits = 0;
};

/// Colorimeters with a PLL, dark registers and an extended EEPROM.
inline constexpr KindSet kSolenKinds{calSOLEN_4, calSOLEN_RGB, calSOLEN_LCD};
/// Colorimeters with the W command set.
inline constexpr KindSet kV5Kinds{calRAVIK_5_C, calRAVIK_5_CL};
/// Colorimeters that can time the edges of all three channels.
inline constexpr KindSet kPeriodKinds = KindSet{calTARVO_4, calTARVO_LCD} | kV5Kinds;
/// Colorimeters made for LCDs, which time edges unless told otherwise.
inline constexpr KindSet kLCDColourKinds{calTARVO_LCD, calRAVIK_5_CL};
/// Every kind that has three colour channels and a matrix.
inline constexpr KindSet kColourKinds = KindSet{calTARVO_2, calTARVO_3} | kPeriodKinds | kSolenKinds;
/// Luminance meters with one channel and one factor.
inline constexpr KindSet kRavikPlusKinds{calRAVIK_PLUS, calRAVIK_PLUS_FRESNEL, calRAVIK_PLUS_TESK};
/// The one-channel meters whose sensor answers to the red commands. That of the others is green.
inline constexpr KindSet kRedChannelKinds{calRAVIK_PLUS_FRESNEL, calRAVIK_PLUS_TESK};
/// Luminance meters whose channels are a high, a mid and a low range.
inline constexpr KindSet kThreeRangeKinds{calHEXAR_LUM, calRAVIK_3E_HXLUM_TESK};
/// Their EEPROM has the compact layout, where the addresses of the basic one hold other fields.
inline constexpr KindSet kCompactLayoutKinds{calRAVIK_PLUS_TESK, calRAVIK_3E_HXLUM_TESK};

}  // namespace Corvane::VOR

/*
 * Reads and writes the settings of the Solen instruments over an open block, and tunes and awaits
 * their PLL. The plain setters and getters differ only in the kinds they accept, the opcode, the
 * value's type and, for N and R, a range check; Set and Get do the rest. For a refresh frequency,
 * FindDividers picks N and R, and the register setters then send C, N and R in that order. Waiting
 * for lock is a separate call, which polls the lock detect reading.
 */
#include "Common/VOR/Primitives/Solen.h"

#include <cmath>

#include "Common/VOR/Link/Commands.h"
#include "Platform/SaturatingCast.h"
#include "Platform/Services.h"

namespace Corvane::VOR {
namespace {

// The kinds whose PLL is set through C, N and R. Tuning and waiting for lock are limited to them
// too, since both go through these accessors.
constexpr KindSet kPLLRegisterKinds{calSOLEN_RGB, calSOLEN_LCD};

constexpr std::uint8_t kTunedRegisterC = 240;
constexpr std::uint8_t kLeastLockedValue = 240;
constexpr std::chrono::seconds kLockTimeout{15};

// The kind is checked before the range, so a closed block or a wrong kind is reported even when
// the value is bad too. A value out of range is never sent. T follows from the caller's parameter,
// so changing that parameter's type changes what Command is given.
template <WireNumber T>
Result Set(CALDATA_BLOCK& calData, KindSet kinds, Opcode opcode, T value, bool inRange = true) {
    VOR_TRY(RequireOpenKind(calData, kinds));
    return inRange ? Send(calData, Command(opcode, value)) : VORERR_RANGE;
}

template <WireNumber T>
Result Get(CALDATA_BLOCK& calData, KindSet kinds, Opcode opcode, T& value) {
    // A failure here returns before the query, with value untouched.
    VOR_TRY(RequireOpenKind(calData, kinds));
    return Query(calData, Command(opcode), value);
}

struct Dividers {
    std::uint16_t N;
    std::uint16_t R;
};

/// Those that bring the loop nearest to 2560 cycles in a refresh period, or in two above 120 Hz. A tie goes
/// to the smaller N, and then to the smaller R.
Dividers FindDividers(double refreshHz) {
    constexpr double kReferenceHz = 750'000;
    constexpr double kCyclesPerPeriod = 2560;
    constexpr double kHighestSinglePeriodHz = 120;
    constexpr std::uint16_t kLeastN = 350;
    constexpr std::uint16_t kGreatestN = 400;
    constexpr Dividers kFor60Hz{376, 77};
    // The frequency that R * 750000 / N has to approach. At 60 Hz it is 153600, and at 144 Hz it
    // is 72 * 2560 = 184320.
    const double desiredHz =
        (refreshHz > kHighestSinglePeriodHz ? refreshHz / 2 : refreshHz) * kCyclesPerPeriod;
    // Stays the answer if no candidate beats the starting error, as with a NaN frequency, whose
    // comparisons are all false. For 60 Hz, 77 * 750000 / 376 is about 153590, within 0.01 % of
    // the wanted 153600.
    Dividers best = kFor60Hz;
    double leastError = 100;  // relative, and to be beaten by a candidate
    for (std::uint16_t N = kLeastN; N <= kGreatestN; ++N) {
        const auto nearest = SaturatingCast<std::uint16_t>(N * (desiredHz / kReferenceHz) + 0.5);
        // The sum is computed as int, so 65535 + 1 does not wrap to 0 before the cast.
        for (const std::uint16_t R : {nearest, SaturatingCast<std::uint16_t>(nearest + 1)}) {
            // R = 0 would make the divisor in the error below 0.
            if (R == 0) {
                continue;
            }
            const double error = std::abs(1 - desiredHz / (R * kReferenceHz / N));
            // The strict comparison keeps the earlier of two equal candidates. With N and R both
            // tried in ascending order, that gives the tie rule above.
            if (error < leastError) {
                leastError = error;
                best = {N, R};
            }
        }
    }
    return best;
}

}  // namespace

Result SolenSetMeasDataFormat_M(CALDATA_BLOCK& calData, std::uint8_t ucMeasHdrFormat) {
    return Set(calData, kSolenKinds, VORCMD_SET_DATA_FORMAT, ucMeasHdrFormat);
}

Result SolenGetMeasDataFormat_M(CALDATA_BLOCK& calData, std::uint8_t& ucMeasHdrFormat) {
    return Get(calData, kSolenKinds, VORCMD_GET_DATA_FORMAT, ucMeasHdrFormat);
}

Result SolenSetTriggerMode_M(CALDATA_BLOCK& calData, std::uint8_t ucTriggerMode) {
    return Set(calData, {calSOLEN_RGB}, VORCMD_SET_TRIGGER_MODE, ucTriggerMode);
}

Result SolenGetTriggerMode_M(CALDATA_BLOCK& calData, std::uint8_t& ucTriggerMode) {
    return Get(calData, {calSOLEN_RGB}, VORCMD_GET_TRIGGER_MODE, ucTriggerMode);
}

Result SolenSetPLLPeriod_M(CALDATA_BLOCK& calData, std::uint32_t ulPLLPeriod) {
    return Set(calData, {calSOLEN_4}, VORCMD_SET_PLL_PERIOD, ulPLLPeriod);
}

Result SolenGetPLLPeriod_M(CALDATA_BLOCK& calData, std::uint32_t& ulPLLPeriod) {
    return Get(calData, {calSOLEN_4}, VORCMD_GET_PLL_PERIOD, ulPLLPeriod);
}

Result SolenSetPLLRegisterC_M(CALDATA_BLOCK& calData, std::uint8_t ucReg_C) {
    return Set(calData, kPLLRegisterKinds, VORCMD_SET_PLL_C, ucReg_C);
}

Result SolenGetPLLRegisterC_M(CALDATA_BLOCK& calData, std::uint8_t& ucReg_C) {
    return Get(calData, kPLLRegisterKinds, VORCMD_GET_PLL_C, ucReg_C);
}

Result SolenSetPLLRegisterN_M(CALDATA_BLOCK& calData, std::uint16_t usReg_N) {
    return Set(calData, kPLLRegisterKinds, VORCMD_SET_PLL_N, usReg_N, usReg_N >= 40);
}

Result SolenGetPLLRegisterN_M(CALDATA_BLOCK& calData, std::uint16_t& usReg_N) {
    return Get(calData, kPLLRegisterKinds, VORCMD_GET_PLL_N, usReg_N);
}

Result SolenSetPLLRegisterR_M(CALDATA_BLOCK& calData, std::uint16_t usReg_R) {
    // 0, 2 to 5 and anything from 32767 up are refused.
    const bool inRange = usReg_R == 1 || (usReg_R >= 6 && usReg_R <= 32766);
    return Set(calData, kPLLRegisterKinds, VORCMD_SET_PLL_R, usReg_R, inRange);
}

Result SolenGetPLLRegisterR_M(CALDATA_BLOCK& calData, std::uint16_t& usReg_R) {
    return Get(calData, kPLLRegisterKinds, VORCMD_GET_PLL_R, usReg_R);
}

Result SolenReadLockDetect_M(CALDATA_BLOCK& calData, std::uint8_t& ucCount) {
    return Get(calData, kPLLRegisterKinds, VORCMD_READ_PLL_LOCK_DETECT, ucCount);
}

Result SolenSetPLLPeriodEx_M(CALDATA_BLOCK& calData, double dMonFreq) {
    const Dividers dividers = FindDividers(dMonFreq);
    // The first failure ends the sequence, and registers already sent keep their new values. N
    // lies between 350 and 400 and so passes its check, but R can still be refused for a very low
    // frequency.
    VOR_TRY(SolenSetPLLRegisterC_M(calData, kTunedRegisterC));
    VOR_TRY(SolenSetPLLRegisterN_M(calData, dividers.N));
    return SolenSetPLLRegisterR_M(calData, dividers.R);
}

Result SolenWaitForPLLToSettle_M(CALDATA_BLOCK& calData) {
    Platform::Clock& clock = Platform::TheClock();
    const auto deadline = clock.SteadyNow() + kLockTimeout;
    // The clock is tested after the reading, so there is at least one attempt, and a lock seen in
    // a reading that outlasts the deadline still counts. A failed reading ends the wait at once
    // with its own result.
    do {
        std::uint8_t lockDetect = 0;
        VOR_TRY(SolenReadLockDetect_M(calData, lockDetect));
        if (lockDetect >= kLeastLockedValue) {
            return VOR_SUCCESS;
        }
    } while (clock.SteadyNow() < deadline);
    return VORERR_TIMEOUT;
}

}  // namespace Corvane::VOR

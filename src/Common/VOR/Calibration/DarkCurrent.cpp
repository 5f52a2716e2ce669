#include "Common/VOR/Calibration/DarkCurrent.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Common/VOR/Link/Commands.h"
#include "Common/VOR/Memory/Access.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/EdgeRates.h"
#include "Common/VOR/Primitives/ExtendedSets.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

/// In edges per calibration time. More than that is light.
constexpr double kLargestDarkOffset = 2;

constexpr KindSet kStoredRegisterKinds{calSOLEN_RGB, calSOLEN_LCD};
constexpr KindSet kRavikKinds = kRavikPlusKinds | KindSet{calRAVIK};
constexpr KindSet kEdgeRoutineKinds = kRavikPlusKinds | KindSet{calCHANNEL_1};

bool IsKind(const CALDATA_BLOCK& calData, KindSet kinds) {
    return kinds.Contains(calData.gCalHeader.gCalType);
}

/// Of three values, those that the instrument has offsets for.
std::span<const double> OffsetsOf(const CALDATA_BLOCK& calData, const Vector3& values) {
    return std::span(values).first(IsKind(calData, kPeriodKinds) ? values.size() : 1);
}

Result StoreOffsets(CALDATA_BLOCK& calData, const Vector3& values) {
    const std::span offsets = OffsetsOf(calData, values);
    const auto fits = [](double offset) { return std::isfinite(static_cast<float>(offset)); };
    if (!std::all_of(offsets.begin(), offsets.end(), fits)) {
        return VORERR_RANGE;
    }
    const std::size_t address =
        IsKind(calData, kCompactLayoutKinds) ? CompactLayout::kDarkCurrent : BasicLayout::kDarkCurrent;
    for (std::size_t channel = 0; channel < offsets.size(); ++channel) {
        const float stored = calData.gEEPROM.eeDarkCurrent[channel] = static_cast<float>(offsets[channel]);
        VOR_TRY(WriteEEPROMField(calData, address + channel * sizeof(float), stored));
        calData.gCalHeader.dDarkCurrent[channel] = offsets[channel];
    }
    return VOR_SUCCESS;
}

/// `measure` fills the values of one pass.
template <typename Measure>
Result Average(std::int16_t passes, Measure measure, Vector3& mean) {
    if (passes < 1) {
        return VORERR_RANGE;
    }
    Vector3 sum{};
    for (std::int16_t pass = 0; pass < passes; ++pass) {
        Vector3 values{};
        VOR_TRY(measure(values));
        std::transform(sum.begin(), sum.end(), values.begin(), sum.begin(), std::plus());
    }
    std::transform(sum.begin(), sum.end(), mean.begin(), [&](double total) { return total / passes; });
    return VOR_SUCCESS;
}

Result BeginTiming(CALDATA_BLOCK& calData, KindSet kinds) {
    VOR_TRY(BeginMeasurement(calData, kinds));
    return RequireClockPeriod(calData);
}

/// The mean channel values from one edge on each channel.
Result TimeColourChannels(CALDATA_BLOCK& calData, decltype(TimeChannelsAtOnce)* time, double tickFactor,
                          Vector3& mean) {
    VOR_TRY(BeginTiming(calData, kPeriodKinds));
    CalibratorHeader& header = calData.gCalHeader;
    const auto measure = [&](Vector3& values) {
        VOR_TRY(time(calData, {1, 1, 1}, header.ulRawData));
        for (const std::size_t channel : kChannels) {
            values[channel] = EquivalentCount(header, channel, tickFactor * header.ulRawData[channel], 1);
        }
        return VOR_SUCCESS;
    };
    return Average(header.sNumDarkMeasToAvg, measure, mean);
}

Result CalibrateLuminanceChannel(CALDATA_BLOCK& calData, KindSet kinds,
                                 decltype(TarvoMeasureLCDLumEdge_M)* measureRate, Vector3& mean) {
    VOR_TRY(BeginTiming(calData, kinds));
    const auto measure = [&](Vector3& values) { return measureRate(calData, values[0]); };
    VOR_TRY(Average(calData.gCalHeader.sNumDarkMeasToAvg, measure, mean));
    return StoreOffsets(calData, mean);
}

/// Leaves the rate in `dPerRGBscaled[0]`.
Result TimeOneGreenEdge(CALDATA_BLOCK& calData, CalibratorType kind, std::uint32_t& ticks) {
    VOR_TRY(BeginTiming(calData, {kind}));
    VOR_TRY(TarvoMeasureGreenPeriod_M(calData, ticks, 1));
    calData.gCalHeader.dPerRGBscaled[0] = EdgeRate(calData.gCalHeader, ticks, 1);
    return VOR_SUCCESS;
}

Result CalibrateRegisters(CALDATA_BLOCK& calData, std::int16_t passes) {
    // Before the registers are lost.
    if (passes < 1) {
        return VORERR_RANGE;
    }
    VOR_TRY(SolenSetDarkCurrent_M(calData, 0, 0, 0));
    Counts& counts = calData.gCalHeader.ulRawData;
    const auto measure = [&](Vector3& values) {
        VOR_TRY(CountChannels(calData, counts));
        std::copy(counts.begin(), counts.end(), values.begin());
        return VOR_SUCCESS;
    };
    Vector3 mean{};
    VOR_TRY(Average(passes, measure, mean));
    return SolenSetDarkCurrent_M(calData, RoundToTicks(mean[kRed]), RoundToTicks(mean[kGreen]),
                                 RoundToTicks(mean[kBlue]));
}

}  // namespace

Result vorSetDarkCurrentEx_M(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireOpen(calData));
    TarvoResetCalHeaderMeasData_M(calData);
    return IsKind(calData, {calCHANNEL_1})
               ? vorChannel1SetDarkCurrent_M(calData)
               : vorSetDarkCurrent_M(calData, calData.gCalHeader.sNumDarkMeasToAvg);
}

Result vorSetDarkCurrent_M(CALDATA_BLOCK& calData, std::int16_t sNumAvg) {
    VOR_TRY(RequireOpenKind(calData, kSolenKinds | kPeriodKinds | kRavikPlusKinds));
    if (IsKind(calData, kSolenKinds)) {
        return CalibrateRegisters(calData, sNumAvg);
    }
    return IsKind(calData, kPeriodKinds) ? vorSetLCDDarkCurrent_M(calData)
                                         : vorSetRavikPlusDarkCurrent_M(calData);
}

Result vorSetLCDDarkCurrentSim_M(CALDATA_BLOCK& calData) {
    Vector3& offsets = calData.gCalHeader.dEdgeRGBscaled;
    VOR_TRY(TimeColourChannels(calData, TimeChannelsAtOnce, kSimultaneousTickFactor, offsets));
    if (*std::max_element(offsets.begin(), offsets.end()) > kLargestDarkOffset) {
        return VORERR_NOT_DARK;
    }
    return StoreOffsets(calData, offsets);
}

Result vorSetLCDDarkCurrent_M(CALDATA_BLOCK& calData) {
    return vorSetLCDDarkCurrentSim_M(calData);
}

Result vorSetTarvoDarkCurrent_M(CALDATA_BLOCK& calData) {
    return vorSetLCDDarkCurrentSim_M(calData);
}

Result vorSetLCDDarkCurrentSeq_M(CALDATA_BLOCK& calData) {
    Vector3& offsets = calData.gCalHeader.dPerRGBscaled;
    VOR_TRY(TimeColourChannels(calData, TimeChannelsInTurn, 1, offsets));
    return StoreOffsets(calData, offsets);
}

Result vorSetRavikPlusDarkCurrentEdge_M(CALDATA_BLOCK& calData) {
    return CalibrateLuminanceChannel(calData, kEdgeRoutineKinds, TarvoMeasureLCDLumEdge_M,
                                     calData.gCalHeader.dEdgeRGBscaled);
}

Result vorSetRavikPlusDarkCurrent_M(CALDATA_BLOCK& calData) {
    return vorSetRavikPlusDarkCurrentEdge_M(calData);
}

Result vorSetRavikPlusDarkCurrentPeriod_M(CALDATA_BLOCK& calData) {
    return CalibrateLuminanceChannel(calData, kRavikPlusKinds, TarvoMeasureLCDLumPeriod_M,
                                     calData.gCalHeader.dPerRGBscaled);
}

Result vorChannel1SetDarkCurrent_M(CALDATA_BLOCK& calData) {
    VOR_TRY(BeginTiming(calData, {calCHANNEL_1}));
    CalibratorHeader& header = calData.gCalHeader;
    header.usEdgeNumCounts[0] = 1;
    VOR_TRY(TarvoMeasureGreenPeriodW_M(calData, header.ulEdgeRawData[0], 1));
    header.dRGBscaled[0] = header.dEdgeRGBscaled[0] = EdgeRate(header, header.ulEdgeRawData[0], 1);
    return StoreOffsets(calData, header.dRGBscaled);
}

Result vorSetLCDLumDarkCurrent_M(CALDATA_BLOCK& calData) {
    VOR_TRY(TimeOneGreenEdge(calData, calTARVO_LCD_LUM, calData.gCalHeader.ulRawData[0]));
    return StoreOffsets(calData, calData.gCalHeader.dPerRGBscaled);
}

Result vorSetLCDRavikDarkCurrent_M(CALDATA_BLOCK& calData) {
    CalibratorHeader& header = calData.gCalHeader;
    VOR_TRY(TimeOneGreenEdge(calData, calRAVIK, header.ulPerRawData[0]));
    header.dDarkCurrent[0] = header.dPerRGBscaled[0];
    return VOR_SUCCESS;
}

Result TarvoStoreDarkCurrent_M(CALDATA_BLOCK& calData, const Vector3& dDarkCurrent) {
    VOR_TRY(RequireOpenKind(calData, kPeriodKinds | kRavikKinds));
    Vector3 rounded{};
    std::transform(dDarkCurrent.begin(), dDarkCurrent.end(), rounded.begin(),
                   [](double offset) { return static_cast<float>(offset); });
    return StoreOffsets(calData, rounded);
}

Result TarvoResetDarkCurrent_M(CALDATA_BLOCK& calData) {
    VOR_TRY(RequireKind(calData, kSolenKinds | kPeriodKinds | kEdgeRoutineKinds));
    if (!IsKind(calData, kSolenKinds)) {
        return StoreOffsets(calData, {});
    }
    calData.gCalHeader.dDarkCurrent = {};
    calData.gCalHeader.ulDarkCurrent = {};
    return SolenSetDarkCurrent_M(calData, 0, 0, 0);
}

Result vorGetDarkCurrentEx_M(CALDATA_BLOCK& calData, Vector3& dDarkCurrent) {
    VOR_TRY(RequireOpen(calData));
    if (IsKind(calData, kPeriodKinds | KindSet{calZENDRA})) {
        dDarkCurrent = calData.gCalHeader.dDarkCurrent;
    } else if (IsKind(calData, kRavikKinds | KindSet{calCHANNEL_1})) {
        dDarkCurrent[0] = calData.gCalHeader.dDarkCurrent[0];
    } else {
        Counts registers{};
        VOR_TRY(vorGetDarkCurrent_M(calData, registers[kRed], registers[kGreen], registers[kBlue]));
        std::copy(registers.begin(), registers.end(), dDarkCurrent.begin());
    }
    return VOR_SUCCESS;
}

Result SolenSetDarkCurrent_M(CALDATA_BLOCK& calData, std::uint32_t ulRedDark, std::uint32_t ulGreenDark,
                             std::uint32_t ulBlueDark) {
    VOR_TRY(RequireOpenKind(calData, kSolenKinds));
    VOR_TRY(Send(calData, Command(VORCMD_SET_DARK_RED, ulRedDark)));
    VOR_TRY(Send(calData, Command(VORCMD_SET_DARK_GREEN, ulGreenDark)));
    return Send(calData, Command(VORCMD_SET_DARK_BLUE, ulBlueDark));
}

Result SolenGetDarkCurrent_M(CALDATA_BLOCK& calData, std::uint32_t& ulRedDark, std::uint32_t& ulGreenDark,
                             std::uint32_t& ulBlueDark) {
    VOR_TRY(RequireOpenKind(calData, kStoredRegisterKinds));
    Counts registers{};
    VOR_TRY(ReadEEPROMField(calData, BasicLayout::kDarkCurrent, registers));
    ulRedDark = registers[kRed];
    ulGreenDark = registers[kGreen];
    ulBlueDark = registers[kBlue];
    return VOR_SUCCESS;
}

Result vorGetDarkCurrent_M(CALDATA_BLOCK& calData, std::uint32_t& red, std::uint32_t& green,
                           std::uint32_t& blue) {
    VOR_TRY(RequireKind(calData, kStoredRegisterKinds));
    return SolenGetDarkCurrent_M(calData, red, green, blue);
}

}  // namespace Corvane::VOR

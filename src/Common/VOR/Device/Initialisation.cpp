/*
 * Turns the parsed EEPROM into the values that measurements work with: time bases, dark offsets,
 * calibration times, and a matrix or luminance factors. The kind and `gEEPROM` must be filled in
 * beforehand, because nearly every choice depends on them. The only exchange with the instrument
 * is the query for its integration time. The order matters: defaults are set first and replaced
 * later for some kinds, and the time bases must be known before a compact calibration is converted
 * to seconds.
 */
#include "Common/VOR/Device/Initialisation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Common/VOR/Memory/Layout.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/Scaling.h"

namespace Corvane::VOR {
namespace {

constexpr double kSecondsPerNanosecond = 1e-9;

constexpr KindSet kKindsStartingOnLCD{calHEXAR_LUM, calTARVO_LCD_LUM,      calTARVO_LCD,
                                      calSOLEN_LCD, calRAVIK_PLUS_FRESNEL, calRAVIK_PLUS_TESK,
                                      calZENDRA,    calRAVIK_5_CL,         calCHANNEL_1};
/// Meters with the basic layout and a single factor.
constexpr KindSet kSingleFactorKinds{calRAVIK_PLUS, calTARVO_LCD_LUM, calRAVIK_PLUS_FRESNEL};

/// Seconds over USB, and over any other transport.
struct ByTransport {
    double overUsb;
    double otherwise;
};

constexpr ByTransport k1MHz{1e-6, 1e-6};
constexpr ByTransport k3MHz{3.3333333e-7, 3.3333333e-7};
constexpr ByTransport k4MHz{2.5e-7, 2.5e-7};
constexpr ByTransport k3MHzOverUsb{3.3333333e-7, 2.5e-7};  ///< And 4 MHz otherwise.
constexpr ByTransport kNoDefault{0, 0};

/// Where a kind's clock period and integration tick come from. A clock period in the EEPROM, where the kind
/// keeps one, goes before the default; a kind without a tick of its own has it in the EEPROM.
struct TimeBases {
    KindSet kinds;
    bool storesClockPeriod;
    ByTransport clockPeriod;
    std::optional<ByTransport> tick;
};

// The first row that contains the kind wins. An absent tick means that it is read from the EEPROM,
// whereas `kNoDefault` stands for a value of 0, which is unknown.
constexpr std::array<TimeBases, 9> kTimeBases{{
    {{calRAVIK}, false, k1MHz, ByTransport{1e-6, 3.2e-5}},
    {kCompactLayoutKinds, false, k1MHz, ByTransport{3.2e-5, 3.2e-5}},
    {{calTARVO_2, calTARVO_3, calRAVIK_PLUS, calRAVIK_PLUS_FRESNEL}, true, k1MHz, std::nullopt},
    {{calTARVO_4, calTARVO_LCD_LUM}, true, k3MHzOverUsb, std::nullopt},
    {{calHEXAR_LUM}, true, k3MHzOverUsb, ByTransport{5e-6, 3.75e-6}},
    {{calSOLEN_4}, true, k4MHz, std::nullopt},
    {{calSOLEN_RGB}, true, k3MHz, std::nullopt},
    {{calTARVO_LCD, calSOLEN_LCD, calRAVIK_5_C, calRAVIK_5_CL}, true, kNoDefault, std::nullopt},
    {{calCHANNEL_1}, true, kNoDefault, k1MHz},
}};

/// Those of the kinds that no firmware names, and of an unknown one.
constexpr TimeBases kOtherTimeBases{{}, true, kNoDefault, kNoDefault};

const TimeBases& TimeBasesOf(CalibratorType kind) {
    const auto* bases =
        std::ranges::find_if(kTimeBases, [&](const TimeBases& each) { return each.kinds.Contains(kind); });
    return bases != kTimeBases.end() ? *bases : kOtherTimeBases;
}

double ForTransport(const ByTransport& seconds, const CalibratorHeader& header) {
    return header.gWhichComm == commUSB ? seconds.overUsb : seconds.otherwise;
}

/// Seconds; 0 where neither the EEPROM nor the kind gives one.
double ClockPeriod(const CalibratorHeader& header, const eepromStruct& image) {
    const TimeBases& bases = TimeBasesOf(header.gCalType);
    const float stored = image.eeMeasResolution;
    // The stored period counts only from a certain data version on. NaN, infinity, zero and
    // negative values fall back to the default, so none of them reaches the division in
    // `TarvoInitialize_M`.
    const bool usable = bases.storesClockPeriod && image.eeEEPROMVersion >= kVersionWithClockPeriod &&
                        std::isfinite(stored) && stored > 0;
    return usable ? stored : ForTransport(bases.clockPeriod, header);
}

/// Seconds; 0 where there is none.
double IntegrationTick(const CalibratorHeader& header, const eepromStruct& image) {
    const std::optional<ByTransport>& tick = TimeBasesOf(header.gCalType).tick;
    return tick ? ForTransport(*tick, header) : image.eeIntTimeResolution * kSecondsPerNanosecond;
}

/// How many channels, from red on, have a stored dark offset.
std::size_t StoredOffsetCount(CalibratorType kind, const eepromStruct& image) {
    // Red decides for all: if its offset is erased, green and blue are not used either.
    if (kind == calRAVIK || IsErased(image.eeDarkCurrent[kRed])) {
        return 0;
    }
    // Must come before the version test, which would grant this kind three offsets.
    if (kind == calRAVIK_PLUS_TESK) {
        return 1;
    }
    if (kind == calRAVIK_3E_HXLUM_TESK || image.eeEEPROMVersion >= kVersionWithDarkOffsets) {
        return kChannels.size();
    }
    return kSingleFactorKinds.Contains(kind) ? 1 : 0;
}

void LoadDarkOffsets(CalibratorHeader& header, const eepromStruct& image) {
    const std::size_t stored = StoredOffsetCount(header.gCalType, image);
    for (const std::size_t channel : kChannels) {
        const float offset = image.eeDarkCurrent[channel];
        // Each channel is written, with 0 where nothing usable is stored, so no earlier offset
        // survives.
        header.dDarkCurrent[channel] = channel < stored && std::isfinite(offset) ? offset : 0;
    }
}

void LoadAmbientMatrix(CalibratorHeader& header, const eepromStruct& image) {
    for (std::size_t i = 0; i < header.dAmbientMatrix.size(); ++i) {
        // The mean of both slots, scaled by row. Element 4 is in row 4 / 3 = 1, so values of 2 and
        // 4 with a second factor of 0.5 give 1.5. Widening the first operand makes the sum a
        // double.
        const double mean = (double{image.eeMatrix[i]} + image.eeMatrix2[i]) / 2;
        header.dAmbientMatrix[i] = mean * image.eeAmbientFactors[i / kChannels.size()];
    }
}

Result LoadColourCalibration(CalibratorHeader& header, const eepromStruct& image) {
    const PerChannel<std::uint16_t> fields{image.eeCalRedCount, image.eeCalGreenCount, image.eeCalBlueCount};
    // The frequency and the tick are divisors below, and a field count of 0 would give a
    // calibration time of 0. On this failure the matrix and calibration times are not loaded,
    // though the time bases and dark offsets already are.
    if (image.eeCalMonFreq == 0 || image.eeIntTimeResolution == 0 || std::ranges::min(fields) == 0) {
        header.usEEPROMState = kEEPROMLacksCalWords;
        return VORERR_CAL_WORDS;
    }
    header.usEEPROMState = kEEPROMUsable;
    // The frequency is in 0.01 Hz and the tick in nanoseconds.
    const double ticksPerField = 1e11 / (static_cast<double>(image.eeCalMonFreq) * image.eeIntTimeResolution);
    // For example, 6000 (60 Hz) and a tick of 1000 ns give 1e11 / 6,000,000, or 16,666.67 ticks
    // per field; 100 fields are then about 1,666,667 ticks, or 1.67 s.
    for (const std::size_t channel : kChannels) {
        const std::uint32_t ticks = header.ulCalIntTime[channel] =
            RoundToTicks(ticksPerField * fields[channel]);
        // Computed from the rounded ticks, so that both forms of the calibration time describe the
        // same interval.
        header.dCalIntTimeSecs[channel] =
            static_cast<double>(ticks) * image.eeIntTimeResolution * kSecondsPerNanosecond;
    }
    std::ranges::copy(image.eeMatrix, header.dMatrix.begin());
    if (header.gCalType == calRAVIK_5_CL) {
        LoadAmbientMatrix(header, image);
    }
    if (kSolenKinds.Contains(header.gCalType)) {
        header.ucSolenDataFormat = image.eeSolenDataFormat;
        // Replaces the 1 from `ResetSettings`, which therefore has to run earlier.
        header.sNumDarkMeasToAvg = 50;
    }
    return VOR_SUCCESS;
}

void LoadCompactCalibration(CalibratorHeader& header, const eepromStruct& image) {
    // With one channel only red is filled, and the other two entries are left as they were.
    const std::size_t channels = header.gCalType == calRAVIK_PLUS_TESK ? 1 : kChannels.size();
    std::fill_n(header.ulCalIntTime.begin(), channels, image.eeCalMonFreq);
    // Needs `dIntTimeResolution` to be set already. In this layout `eeCalMonFreq` is a time:
    // 31,250 ticks of 3.2e-5 s make 1 s.
    std::fill_n(header.dCalIntTimeSecs.begin(), channels, image.eeCalMonFreq * header.dIntTimeResolution);
    header.dLumFactor = header.dHighRangeCalFactor = image.eeMatrix[0];
    header.dMidRangeCalFactor = image.eeMatrix[1];
    header.dLowRangeCalFactor = image.eeMatrix[2];
    header.sNumMeasForFreq = 30;
}

/// A luminance meter keeps its factors where a colorimeter has its first matrix.
void LoadLuminanceCalibration(CalibratorHeader& header, const eepromStruct& image) {
    const auto& factors = image.eeMatrix;
    if (kCompactLayoutKinds.Contains(header.gCalType)) {
        LoadCompactCalibration(header, image);
    } else if (kSingleFactorKinds.Contains(header.gCalType)) {
        header.dLumFactor = factors[0];
    } else if (header.gCalType == calHEXAR_LUM) {
        // The order here is middle, high, low, while the compact layout has high, middle, low.
        header.dMidRangeCalFactor = factors[0];
        header.dHighRangeCalFactor = factors[1];
        header.dLowRangeCalFactor = factors[2];
    } else if (header.gCalType == calCHANNEL_1) {
        header.dCRT_RGBLumFactor = {factors[0], factors[1], factors[2], factors[3]};
        header.dLCD_RGBLumFactor = {factors[4], factors[5], factors[6], factors[7]};
    }
}

/// An instrument need not know the command, and still can time edges.
Result ReadInitialIntegrationTime(CALDATA_BLOCK& calData) {
    // Set to 0, for unknown, before asking, because a short reply counts as success below and
    // brings no value. Any other error ends the initialisation.
    calData.gCalHeader.ulCurrentIntTime = 0;
    const Result read = TarvoGetIntegrationTime_M(calData, calData.gCalHeader.ulCurrentIntTime);
    return read == VORERR_SHORT_REPLY ? VOR_SUCCESS : read;
}

void ResetSettings(CalibratorHeader& header) {
    header.sNumMeasToAvg = 1;
    header.sNumDarkMeasToAvg = 1;
    header.sNumMeasForFreq = 5;
    header.dMonFreq = 0;
    header.usPeriods = kDefaultRefreshPeriods;
    header.usITStatusFlag = 0;
}

}  // namespace

Result TarvoInitialize_M(CALDATA_BLOCK& calData) {
    CalibratorHeader& header = calData.gCalHeader;
    const eepromStruct& image = calData.gEEPROM;
    // Asked first, so that a failed connection is reported before any setting is reset.
    VOR_TRY(ReadInitialIntegrationTime(calData));
    ResetSettings(header);
    // Nothing may be derived from a blank EEPROM, so this comes before the time bases and the
    // calibration.
    if (image.eeEEPROMVersion == kErasedWord) {
        header.usEEPROMState = kEEPROMBlank;
        return VORERR_EEPROM_BLANK;
    }
    header.gWhichCalData = kKindsStartingOnLCD.Contains(header.gCalType) ? WHICHCAL_LCD : WHICHCAL_CRT;
    header.dMeasResolution = ClockPeriod(header, image);
    header.dIntTimeResolution = IntegrationTick(header, image);
    // The clock ticks in one second, so a period measurement aims to last that long: 1e-6 s per
    // tick gives 1,000,000. An unknown period gives 0 and not infinity.
    header.dLCDPeriodTarget = header.dMeasResolution > 0 ? 1 / header.dMeasResolution : 0;
    LoadDarkOffsets(header, image);
    // Only the colour branch can still fail.
    if (kColourKinds.Contains(header.gCalType)) {
        return LoadColourCalibration(header, image);
    }
    LoadLuminanceCalibration(header, image);
    return VOR_SUCCESS;
}

// Succeeds without looking at the block, even a closed one, and sets nothing up.
Result RavikInitialize_M(CALDATA_BLOCK& /*calData*/) {
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR

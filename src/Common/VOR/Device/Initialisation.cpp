#include "Common/VOR/Device/Initialisation.h"

#include <algorithm>
#include <cmath>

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

/// Seconds; 0 where a kind has no default.
double DefaultClockPeriod(const CalibratorHeader& header) {
    constexpr double kOneMHz = 1e-6;
    constexpr double kThreeMHz = 3.3333333e-7;
    constexpr double kFourMHz = 2.5e-7;
    const CalibratorType kind = header.gCalType;
    if ((KindSet{calTARVO_2, calTARVO_3, calRAVIK} | kRavikPlusKinds | kCompactLayoutKinds).Contains(kind)) {
        return kOneMHz;
    }
    if (KindSet{calTARVO_4, calHEXAR_LUM, calTARVO_LCD_LUM}.Contains(kind)) {
        return header.gWhichComm == commUSB ? kThreeMHz : kFourMHz;
    }
    if (kind == calSOLEN_4) {
        return kFourMHz;
    }
    return kind == calSOLEN_RGB ? kThreeMHz : 0;
}

double ClockPeriod(const CalibratorHeader& header, const eepromStruct& image) {
    const bool hasField = image.eeEEPROMVersion >= kVersionWithClockPeriod && header.gCalType != calRAVIK &&
                          !kCompactLayoutKinds.Contains(header.gCalType);
    const float stored = image.eeMeasResolution;
    return hasField && std::isfinite(stored) && stored > 0 ? stored : DefaultClockPeriod(header);
}

/// Seconds; 0 where a kind has none.
double IntegrationTick(const CalibratorHeader& header, const eepromStruct& image) {
    const bool overUsb = header.gWhichComm == commUSB;
    switch (header.gCalType) {
    case calRAVIK:
        return overUsb ? 1e-6 : 3.2e-5;
    case calHEXAR_LUM:
        return overUsb ? 5e-6 : 3.75e-6;
    case calRAVIK_PLUS_TESK:
    case calRAVIK_3E_HXLUM_TESK:
        return 3.2e-5;
    case calCHANNEL_1:
        return 1e-6;
    default:
        return (kColourKinds | kSingleFactorKinds).Contains(header.gCalType)
                   ? image.eeIntTimeResolution * kSecondsPerNanosecond
                   : 0;
    }
}

/// How many channels, from red on, have a stored dark offset.
std::size_t StoredOffsetCount(CalibratorType kind, const eepromStruct& image) {
    if (kind == calRAVIK || IsErased(image.eeDarkCurrent[kRed])) {
        return 0;
    }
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
        header.dDarkCurrent[channel] = channel < stored && std::isfinite(offset) ? offset : 0;
    }
}

void LoadAmbientMatrix(CalibratorHeader& header, const eepromStruct& image) {
    for (std::size_t i = 0; i < header.dAmbientMatrix.size(); ++i) {
        const double mean = (double{image.eeMatrix[i]} + image.eeMatrix2[i]) / 2;
        header.dAmbientMatrix[i] = mean * image.eeAmbientFactors[i / kChannels.size()];
    }
}

Result LoadColourCalibration(CalibratorHeader& header, const eepromStruct& image) {
    const PerChannel<std::uint16_t> fields{image.eeCalRedCount, image.eeCalGreenCount, image.eeCalBlueCount};
    if (image.eeCalMonFreq == 0 || image.eeIntTimeResolution == 0 || std::ranges::min(fields) == 0) {
        header.usEEPROMState = kEEPROMLacksCalWords;
        return VORERR_CAL_WORDS;
    }
    header.usEEPROMState = kEEPROMUsable;
    // The frequency is in 0.01 Hz and the tick in nanoseconds.
    const double ticksPerField = 1e11 / (static_cast<double>(image.eeCalMonFreq) * image.eeIntTimeResolution);
    for (const std::size_t channel : kChannels) {
        const std::uint32_t ticks = header.ulCalIntTime[channel] =
            RoundToTicks(ticksPerField * fields[channel]);
        header.dCalIntTimeSecs[channel] =
            static_cast<double>(ticks) * image.eeIntTimeResolution * kSecondsPerNanosecond;
    }
    std::ranges::copy(image.eeMatrix, header.dMatrix.begin());
    if (header.gCalType == calRAVIK_5_CL) {
        LoadAmbientMatrix(header, image);
    }
    if (kSolenKinds.Contains(header.gCalType)) {
        header.ucSolenDataFormat = image.eeSolenDataFormat;
        header.sNumDarkMeasToAvg = 50;
    }
    return VOR_SUCCESS;
}

void LoadCompactCalibration(CalibratorHeader& header, const eepromStruct& image) {
    const std::size_t channels = header.gCalType == calRAVIK_PLUS_TESK ? 1 : kChannels.size();
    std::fill_n(header.ulCalIntTime.begin(), channels, image.eeCalMonFreq);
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
    VOR_TRY(ReadInitialIntegrationTime(calData));
    ResetSettings(header);
    if (image.eeEEPROMVersion == kErasedWord) {
        header.usEEPROMState = kEEPROMBlank;
        return VORERR_EEPROM_BLANK;
    }
    header.gWhichCalData = kKindsStartingOnLCD.Contains(header.gCalType) ? WHICHCAL_LCD : WHICHCAL_CRT;
    header.dMeasResolution = ClockPeriod(header, image);
    header.dIntTimeResolution = IntegrationTick(header, image);
    header.dLCDPeriodTarget = header.dMeasResolution > 0 ? 1 / header.dMeasResolution : 0;
    LoadDarkOffsets(header, image);
    if (kColourKinds.Contains(header.gCalType)) {
        return LoadColourCalibration(header, image);
    }
    LoadLuminanceCalibration(header, image);
    return VOR_SUCCESS;
}

Result RavikInitialize_M(CALDATA_BLOCK& /*calData*/) {
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR

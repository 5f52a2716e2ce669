#include <algorithm>
#include <optional>

#include "Common/VOR/Device/Identification.h"
#include "Common/VOR/Memory/Access.h"
#include "Common/VOR/Memory/Parsers.h"

namespace Corvane::VOR {
namespace {

constexpr std::int16_t kFirstRavikFirmware = 100;
constexpr std::int16_t kLastRavikFirmware = 141;
/// Stands for the firmware whose version text is longer than a number.
constexpr std::int16_t kLongTextFirmware = 199;

constexpr std::uint8_t kProbedAddress = 0;
constexpr std::uint8_t kProbePattern = 0xA5;
constexpr std::uint8_t kOtherProbePattern = 0x5A;

constexpr std::optional<std::uint8_t> kAnyPod;

struct KindRule {
    std::int16_t firstFirmware;
    std::int16_t lastFirmware;
    std::optional<std::uint8_t> pod;
    CalibratorType kind;
};

/// The first rule that fits holds. Those up to `kLastRavikFirmware` apply only once the probe has succeeded.
constexpr std::array<KindRule, 15> kKindRules{{
    {0, kLastRavikFirmware, 'F', calRAVIK_PLUS_FRESNEL},
    {0, kLastRavikFirmware, 'D', calRAVIK_PLUS_TESK},
    {0, kLastRavikFirmware, kAnyPod, calRAVIK_PLUS},
    {142, 159, 'D', calRAVIK_3E_HXLUM_TESK},
    {142, 159, kAnyPod, calTARVO_4},
    {300, 303, kAnyPod, calSOLEN_4},
    {304, 329, kAnyPod, calSOLEN_RGB},
    {350, 369, kAnyPod, calTARVO_2},
    {400, 520, 'W', calHEXAR_LUM},
    {400, 520, 'l', calTARVO_LCD_LUM},
    {400, 520, 'L', calTARVO_LCD},
    {400, 520, kAnyPod, calTARVO_4},
    {600, 629, 'L', calRAVIK_5_CL},
    {600, 629, 'U', calCHANNEL_1},
    {600, 629, kAnyPod, calRAVIK_5_C},
}};

CalibratorType KindOf(std::int16_t firmware, std::uint8_t pod) {
    const auto* rule = std::ranges::find_if(kKindRules, [&](const KindRule& candidate) {
        return firmware >= candidate.firstFirmware && firmware <= candidate.lastFirmware &&
               candidate.pod.value_or(pod) == pod;
    });
    return rule != kKindRules.end() ? rule->kind : calNO_CALIBRATOR;
}

bool IsLongText(std::string_view version) {
    return version.size() > 6 && version.front() == '1';
}

/// None for a malformed text.
std::optional<std::int16_t> FirmwareNumber(std::string_view version) {
    if (IsLongText(version)) {
        return kLongTextFirmware;
    }
    int number = 0;
    for (const std::size_t place : {0, 2, 3}) {
        if (place >= version.size() || version[place] < '0' || version[place] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (version[place] - '0');
    }
    return static_cast<std::int16_t>(number);
}

void ForgetInstrument(CALDATA_BLOCK& calData) {
    const CalibratorHeader& old = calData.gCalHeader;
    calData.gCalHeader = {
        .gWhichComm = old.gWhichComm, .gCommStatus = old.gCommStatus, .sWhichPort = old.sWhichPort};
    calData.gEEPROM = {};
}

/// A `calRAVIK` may have no EEPROM at all. It takes improper replies for two addresses to conclude that.
Result ExcuseMissingEEPROM(CALDATA_BLOCK& calData, Result failedRead, std::uint8_t otherAddress) {
    if (!IsImproperReply(failedRead)) {
        return failedRead;
    }
    std::uint8_t unused = 0;
    const Result otherRead = TarvoReadEEPROMByte_M(calData, otherAddress, unused);
    if (!IsImproperReply(otherRead)) {
        return otherRead != VOR_SUCCESS ? otherRead : failedRead;
    }
    calData.gCalHeader.gCalType = calRAVIK;
    calData.gCalHeader.bNoEEPROM = true;
    return VOR_SUCCESS;
}

Result TryPattern(CALDATA_BLOCK& calData, std::uint8_t pattern, bool& taken) {
    VOR_TRY(TarvoWriteEEPROMByte_M(calData, kProbedAddress, pattern));
    std::uint8_t stored = 0;
    VOR_TRY(TarvoReadEEPROMByte_M(calData, kProbedAddress, stored));
    taken = stored == pattern;
    return VOR_SUCCESS;
}

/// The byte belongs to the serial number or to a calibration factor, so it is worth a second, blind write.
Result RestoreProbedByte(CALDATA_BLOCK& calData, std::uint8_t content) {
    if (TarvoWriteEEPROMByte_M(calData, kProbedAddress, content) != VOR_SUCCESS) {
        VOR_TRY(TarvoForceWriteEEPROMByte_M(calData, kProbedAddress, content));
    }
    std::uint8_t stored = 0;
    VOR_TRY(TarvoReadEEPROMByte_M(calData, kProbedAddress, stored));
    return stored == content ? VOR_SUCCESS : VORERR_FAILED;
}

/// Only whether its EEPROM can be written tells a `calRAVIK` from its successors.
Result ProbeRavikKind(CALDATA_BLOCK& calData, std::int16_t firmware, std::uint8_t content) {
    bool writable = false;
    const Result tried =
        TryPattern(calData, content == kProbePattern ? kOtherProbePattern : kProbePattern, writable);
    const Result restored = RestoreProbedByte(calData, content);
    VOR_TRY(tried);
    VOR_TRY(restored);
    std::uint8_t pod = 0;
    if (writable) {
        VOR_TRY(TarvoGetPodID_M(calData, pod));
    }
    calData.gCalHeader.gCalType = writable ? KindOf(firmware, pod) : calRAVIK;
    return VOR_SUCCESS;
}

Result FindKind(CALDATA_BLOCK& calData, std::string_view version) {
    CalibratorHeader& header = calData.gCalHeader;
    const std::int16_t firmware = header.sTarvoVersion = FirmwareNumber(version).value_or(0);
    const bool isRavik = firmware >= kFirstRavikFirmware && firmware <= kLastRavikFirmware;
    std::uint8_t pod = 0;
    if (const Result read = TarvoGetPodID_M(calData, pod); read != VOR_SUCCESS) {
        return isRavik ? ExcuseMissingEEPROM(calData, read, kProbedAddress) : read;
    }
    if (isRavik) {
        std::uint8_t content = 0;
        VOR_TRY(TarvoReadEEPROMByte_M(calData, kProbedAddress, content));
        return ProbeRavikKind(calData, firmware, content);
    }
    if (firmware > kLastRavikFirmware) {
        header.gCalType = IsLongText(version) ? calTARVO_2 : KindOf(firmware, pod);
    }
    return VOR_SUCCESS;
}

Result ParseEEPROM(CALDATA_BLOCK& calData) {
    const CalibratorType kind = calData.gCalHeader.gCalType;
    // Only the kind that measures ambient light needs its second page. The others open without.
    if (kind == calRAVIK_5_CL) {
        VOR_TRY(KIParseEEPROMpage2_M(calData));
    } else if (kind == calRAVIK_5_C || kind == calCHANNEL_1) {
        KIParseEEPROMpage2_M(calData);
    } else if (kind == calSOLEN_RGB) {
        KIParseExtendedEEPROM_M(calData);
    }
    return kCompactLayoutKinds.Contains(kind) ? RavikParseTeskEEPROM_M(calData)
                                              : KIParseTarvoEEPROM_M(calData);
}

}  // namespace

Result TarvoDetermineCalibratorType_M(CALDATA_BLOCK& calData, std::string_view szVerString) {
    ForgetInstrument(calData);
    if (szVerString.empty()) {
        return VORERR_NO_VERSION;
    }
    VOR_TRY(FindKind(calData, szVerString));
    return ParseEEPROM(calData);
}

Result RavikDetermineCalibratorType_M(CALDATA_BLOCK& calData, std::string_view szVerString) {
    ForgetInstrument(calData);
    if (szVerString.empty()) {
        return VORERR_NO_VERSION;
    }
    const std::optional<std::int16_t> firmware = FirmwareNumber(szVerString);
    calData.gCalHeader.sRavikVersion = firmware.value_or(0);
    if (!firmware || *firmware > kLastRavikFirmware) {
        return VORERR_WRONG_TYPE;
    }
    std::uint8_t content = 0;
    if (const Result read = TarvoReadEEPROMByte_M(calData, kProbedAddress, content); read != VOR_SUCCESS) {
        return ExcuseMissingEEPROM(calData, read, BasicLayout::kPodID);
    }
    VOR_TRY(ProbeRavikKind(calData, *firmware, content));
    return calData.gCalHeader.gCalType == calRAVIK ? VOR_SUCCESS : ParseEEPROM(calData);
}

}  // namespace Corvane::VOR

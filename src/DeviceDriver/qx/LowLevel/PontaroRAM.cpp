/*
 * Translates between property containers and the instrument's measure parameters, which count time
 * in ticks. A load finds out which groups of ids the container holds and overwrites each such
 * group from one request. A store checks the reading counts, tries measure modes until one suits
 * the integration time, and then sends times, count and flags together. The time base links both
 * directions: a store sets it while choosing the mode, and a later load on the same object turns
 * ticks back into seconds with it.
 */
#include "DeviceDriver/qx/LowLevel/PontaroRAM.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using enum PropertyIds::PropertyId;
using Catalogue = ConfigurationDataConverter;

constexpr const char* kSingleKeyContainer = "tmp container";
constexpr const char* kTimeTooHigh = "Integration time too high";

constexpr std::uint32_t kMaxParameter = 0xFFFF;
constexpr float kMicrosecondsPerSecond = 1e6f;
constexpr std::uint8_t kSpecialDarkFlag = 0x01;

/// The flag byte of the measure parameters, from bit 0.
constexpr std::array kFlags{ScanMode, LampOff, Gain, SkipDarkMeasurement};

constexpr std::array kDefaultConditions{LampOff,
                                        ExtraTime,
                                        Gain,
                                        SkipDarkMeasurement,
                                        ScanMode,
                                        IntegrationTime,
                                        ReadingCount,
                                        PowerState,
                                        ConditionItem2005,
                                        MiscItem2006,
                                        DeviceVariant,
                                        DeviceRevision,
                                        RawValueLimit,
                                        AdaptiveMode,
                                        SimulatedDark,
                                        AllowLogDump,
                                        ScanTargetFactor,
                                        ScanMinIntegrationTime,
                                        ScanReadingCount};

// Decides whether a default is the float -1 or the integer -1, so a new float id in the list above
// belongs here too.
constexpr bool IsFloatCondition(std::uint16_t id) {
    return id == ExtraTime || id == IntegrationTime || id == ScanTargetFactor || id == ScanMinIntegrationTime;
}

bool HoldsAny(const Properties& container, bool (*isWanted)(std::uint16_t)) {
    return std::ranges::any_of(container.GetPropertyKeys(), isWanted);
}

/// A negative time, and NaN, count as longer than any mode can take.
std::uint32_t ToMicroseconds(float seconds) {
    // 0.012 s becomes 12000. The UINT32_MAX for bad input exceeds 255 * 65535, the highest limit
    // that AdoptIfFitting can set, so it ends there as a time too high.
    return seconds >= 0.0f ? SaturatingCast<std::uint32_t>(seconds * kMicrosecondsPerSecond) : UINT32_MAX;
}

// Rounds to the nearest unit by adding a half: 1 s at 68 microseconds is 14705.88 ticks and gives
// 14706. The negated comparison also refuses NaN, and the range is checked before the value is
// narrowed to 16 bits.
std::uint16_t RoundToParameter(float units) {
    const auto rounded = SaturatingCast<std::uint32_t>(units + 0.5f);
    if (!(units >= 0.0f) || rounded > kMaxParameter) {
        throw ResourceException(kTimeTooHigh, Here("PontaroRAM", "StoreMeasureParameters"));
    }
    return static_cast<std::uint16_t>(rounded);
}

// A value other than 0 sets its bit, -1 included. With ScanMode and Gain at 1 and the others at 0,
// bits 0 and 2 give 0x05.
std::uint8_t EncodeFlags(const Properties& conditions) {
    std::bitset<kFlags.size()> flags;
    for (std::size_t bit = 0; bit < kFlags.size(); ++bit) {
        flags[bit] = conditions.GetProperty(kFlags[bit]).AsLong() != 0;
    }
    return static_cast<std::uint8_t>(flags.to_ulong());
}

}  // namespace

// A reading count of -1 fails CheckReadingCounts, so these conditions cannot be stored until real
// values replace them.
Properties PontaroRAM::GetDefaultPhysicalConditons() try {
    Properties conditions(kPhysicalConditions);
    for (const std::uint16_t id : kDefaultConditions) {
        conditions.SetProperty(id, IsFloatCondition(id) ? Property(-1.0f) : Property(-1));
    }
    return conditions;
}
OPERATION_BOUNDARY("PontaroRAM")

void PontaroRAM::Load(Properties& conditions) const try {
    if (conditions.GetItemCount() == 0 && conditions.GetName() == kPhysicalConditions) {
        conditions = GetDefaultPhysicalConditons();
    }
    // Tested after the defaults are filled in, so that their ids count as well. An empty container
    // of another name matches neither group and stays empty without a request.
    if (HoldsAny(conditions, Catalogue::IsMiscParameter)) {
        LoadMiscParameters(conditions);
    }
    if (HoldsAny(conditions, Catalogue::IsMeasureParameter)) {
        LoadMeasureParameters(conditions);
    }
}
OPERATION_BOUNDARY("PontaroRAM", "Load(container)")

Property PontaroRAM::Load(std::uint16_t id) const try {
    Properties container(kSingleKeyContainer);
    // This entry makes the id visible to the group tests. Its whole group is then loaded and one
    // value kept; an id of neither group keeps this default.
    container.SetProperty(id, Catalogue::GetDefaultProperty(id));
    Load(container);
    return container.GetProperty(id);
}
OPERATION_BOUNDARY("PontaroRAM", "Load(single key)")

void PontaroRAM::LoadMiscParameters(Properties& conditions) const try {
    const PontaroFunctionality::Misc misc = mFunctionality->GetMISC();
    conditions.SetProperty(DeviceVariant, misc.variant);
    conditions.SetProperty(DeviceRevision, misc.revision);
    conditions.SetProperty(PowerState, misc.powerState);
    conditions.SetProperty(MiscItem2006, misc.item2006);
    conditions.SetProperty(RawValueLimit, misc.rawValueLimit);

    // The next two values are not sent by the instrument but follow from its revision: 300 gives
    // 0.5 and 0.012, 301 gives 0.25 and 0.005.
    const bool singleMode = misc.revision <= kLastSingleModeRevision;
    conditions.SetProperty(ScanTargetFactor, singleMode ? 0.5f : 0.25f);
    conditions.SetProperty(ScanMinIntegrationTime, singleMode ? 0.012f : 0.005f);
}
OPERATION_BOUNDARY("PontaroRAM")

void PontaroRAM::LoadMeasureParameters(Properties& conditions) const try {
    const PontaroFunctionality::MeasureParameters parameters = mFunctionality->GetMeasureParameters();
    // Extra time counts in units of several ticks: 2 units at the default factor of 130 are 260
    // ticks, or 0.01768 s.
    const std::int32_t extraTicks = parameters.extraTime * mTimeBase.extraTimeFactor;
    conditions.SetProperty(IntegrationTime, static_cast<float>(parameters.integrationTicks) * mTimeBase.tick);
    conditions.SetProperty(ExtraTime, static_cast<float>(extraTicks) * mTimeBase.tick);
    conditions.SetProperty(ReadingCount, parameters.readingCount);
    conditions.SetProperty(MeasureItem2021, parameters.lastByte);
    for (std::size_t bit = 0; bit < kFlags.size(); ++bit) {
        conditions.SetProperty(kFlags[bit], parameters.flags >> bit & 1);
    }
}
OPERATION_BOUNDARY("PontaroRAM")

void PontaroRAM::Store(const Properties& conditions) try {
    if (HoldsAny(conditions, Catalogue::IsMeasureParameter)) {
        StoreMeasureParameters(conditions);
    }
}
OPERATION_BOUNDARY("PontaroRAM")

void PontaroRAM::Store(std::uint16_t id, const Property& value) try {
    Properties container(kSingleKeyContainer);
    container.SetProperty(id, value);
    Store(container);
}
OPERATION_BOUNDARY("PontaroRAM", "Store(single key)")

std::int32_t PontaroRAM::GetScanReadingCount(const Properties& conditions) {
    // Needs scan mode and a positive count: ScanMode 1 with 50 gives 50, while ScanMode 0 with 50,
    // or a count of -1, gives 0.
    const bool counted = conditions.Contains(ScanMode) && conditions.GetProperty(ScanMode).AsLong() != 0 &&
                         conditions.Contains(ScanReadingCount);
    return counted ? std::max(conditions.GetProperty(ScanReadingCount).AsLong(), 0) : 0;
}

void PontaroRAM::CheckReadingCounts(const Properties& conditions) try {
    if (conditions.Contains(ReadingCount) && conditions.GetProperty(ReadingCount).AsLong() < 1) {
        throw DataException("Reading count too low", Here("PontaroRAM"));
    }
    if (std::cmp_greater(GetScanReadingCount(conditions), kMaxScanReadings)) {
        throw DataException("Scan reading count too high", Here("PontaroRAM"));
    }
}
OPERATION_BOUNDARY("PontaroRAM")

void PontaroRAM::StoreMeasureParameters(const Properties& conditions) try {
    // Comes before the first request, so that a refused count leaves the instrument's mode as it
    // was.
    CheckReadingCounts(conditions);
    // Has to precede the conversions below, which divide by the tick and factor that it sets.
    SwitchToPerfectMode(conditions);

    const auto ticksOf = [&](std::uint16_t id) {
        return conditions.GetProperty(id).AsFloat() / mTimeBase.tick;
    };
    const std::uint16_t integrationTime = RoundToParameter(ticksOf(IntegrationTime));
    const std::uint16_t extraTime =
        RoundToParameter(ticksOf(ExtraTime) / static_cast<float>(mTimeBase.extraTimeFactor));
    // Too many spot readings are cut to the limit, whereas too many scan readings were refused
    // above. Both counts share one field: a scan count of 0 sends the spot count instead.
    const std::int32_t spotCount = std::min(conditions.GetProperty(ReadingCount).AsLong(), kMaxReadingCount);
    const std::int32_t scanCount = GetScanReadingCount(conditions);
    const auto count = static_cast<std::uint16_t>(scanCount > 0 ? scanCount : spotCount);
    mFunctionality->SetMeasureParameters(integrationTime, extraTime, count, EncodeFlags(conditions));
}
OPERATION_BOUNDARY("PontaroRAM")

/// The modes get finer as their numbers rise; the first in which the time is not too short is the one.
void PontaroRAM::SwitchToPerfectMode(const Properties& conditions) try {
    mTimeBase = {};
    if (conditions.GetProperty(DeviceRevision).AsLong() <= kLastSingleModeRevision) {
        mSpecialDark = false;
        return;
    }
    const std::uint32_t microseconds = ToMicroseconds(conditions.GetProperty(IntegrationTime).AsFloat());
    PontaroFunctionality::MeasureMode mode;
    int tried = 0;
    // The mode number starts at 0, so mode 1 is requested first, and then the one after whichever
    // the instrument reports. Counting the tries ends the loop even if the reported number never
    // moves.
    do {
        mFunctionality->SetMeasureMode(mode.currentMode + 1);
        mode = mFunctionality->GetMeasureMode();
        if (AdoptIfFitting(mode, microseconds)) {
            return;
        }
    } while (++tried < mode.modeCount && mode.currentMode < mode.modeCount);
    mSpecialDark = false;
    throw ResourceException("Integration time too low", Here("PontaroRAM"));
}
OPERATION_BOUNDARY("PontaroRAM")

bool PontaroRAM::AdoptIfFitting(const PontaroFunctionality::MeasureMode& mode, std::uint32_t microseconds) {
    const std::uint32_t tick = mode.tickMicroseconds;
    // With a tick of 68 the limit is 4456380 microseconds, itself refused. Trying on would not
    // help, because later, finer modes have a lower limit. A tick of 0 also ends here, before a
    // time is divided by it.
    if (microseconds >= tick * kMaxParameter) {
        throw ResourceException(kTimeTooHigh, Here("PontaroRAM", "SwitchToPerfectMode"));
    }
    if (mode.extraTimeFactor == 0) {
        throw DataException("Measure mode is not valid", Here("PontaroRAM", "SwitchToPerfectMode"));
    }
    // One unit of extra time is also the shortest reading: tick 20 and factor 100 need at least
    // 2000 microseconds.
    if (microseconds < tick * mode.extraTimeFactor) {
        return false;
    }
    mTimeBase = {static_cast<float>(tick) / kMicrosecondsPerSecond, mode.extraTimeFactor};
    mSpecialDark = (mode.flags & kSpecialDarkFlag) != 0;
    return true;
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel

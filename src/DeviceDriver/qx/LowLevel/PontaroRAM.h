#pragma once

#include "DeviceDriver/Generic/Configuration/Properties.h"
#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionality.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// Instruments up to this revision have one fixed measure mode, and cannot integrate as briefly.
inline constexpr std::int32_t kLastSingleModeRevision = 300;

/// The instrument's device information and measure parameters, as properties. Nothing is cached: each load
/// and each store is a request.
class PontaroRAM {
public:
    explicit PontaroRAM(const SmartPointer<PontaroFunctionality>& functionality)
        : mFunctionality(functionality) {}

    /// Sets the whole group, device information or measure parameters, of each id that the container holds.
    /// An empty container named "PhysicalConditions" first receives the default conditions.
    void Load(Properties& conditions) const;

    /// An id that is not the instrument's gives the zero of its type.
    Property Load(std::uint16_t id) const;

    /// If there is a measure parameter among the conditions, selects a measure mode and sends them all; that
    /// also takes `DeviceRevision`. Throws `ResourceException` for a time that the instrument cannot take.
    void Store(const Properties& conditions);
    void Store(std::uint16_t id, const Property& value);

    /// Whether readings in the mode of the last store carry a pedestal.
    bool SpecialDarkSubtractionIsNeeded() const { return mSpecialDark; }

    /// Throws `DataException` if the conditions ask for no reading, or for a scan longer than can be
    /// received.
    static void CheckReadingCounts(const Properties& conditions);

    /// How many readings the conditions ask of a scan, or 0 when it is to run until the user ends it.
    static std::int32_t GetScanReadingCount(const Properties& conditions);

    /// The conditions of a measurement, each at -1.
    static Properties GetDefaultPhysicalConditons();

private:
    /// The units of a measure mode's parameters. By default, those of an instrument with a single mode.
    struct TimeBase {
        float tick = 68e-6f;                  ///< Seconds; the unit of the integration time.
        std::uint16_t extraTimeFactor = 130;  ///< Ticks in a unit of extra time, and in the shortest reading.
    };

    void LoadMiscParameters(Properties& conditions) const;
    void LoadMeasureParameters(Properties& conditions) const;
    void StoreMeasureParameters(const Properties& conditions);
    void SwitchToPerfectMode(const Properties& conditions);
    bool AdoptIfFitting(const PontaroFunctionality::MeasureMode& mode, std::uint32_t microseconds);

    SmartPointer<PontaroFunctionality> mFunctionality;
    TimeBase mTimeBase;
    bool mSpecialDark = false;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel

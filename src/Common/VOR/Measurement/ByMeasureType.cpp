/*
 * Runs the measurement that a type code asks for, on one of two generations of instruments. Each
 * public function passes its `Generation`, a table of the accepted kinds, the command set and the
 * functions that differ, to the common `Measure`. There the simultaneous, sequential and
 * dark-channel ways return their own result, and plain counting leaves the switch to have its XYZ
 * converted at the end.
 */
#include "Common/VOR/Measurement/ByMeasureType.h"

#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Measurement/Passes.h"
#include "Common/VOR/Measurement/Synchronisation.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/ExtendedSets.h"

namespace Corvane::VOR {
namespace {

struct Generation {
    KindSet kinds;
    const CommandSet& commands;
    Result (*measureSimultaneously)(CALDATA_BLOCK& calData, std::uint16_t units, dYxy& Yxy);
    Result (*countXYZ)(CALDATA_BLOCK& calData, Vector3& XYZ);
};

constexpr Generation kV4{kLCDColourKinds, kCommonCommands, vorMeasureLCDYxySim_M, TarvoMeasureXYZ_M};
constexpr Generation kV5{kV5Kinds, kWCommands, vorMeasureLCDYxySimW_M, TarvoMeasureXYZW_M};

Result Measure(CALDATA_BLOCK& calData, const Generation& generation, std::uint16_t units, measure_type type,
               dYxy& Yxy) {
    VOR_TRY(BeginMeasurement(calData, generation.kinds));
    // Starts at zero because an unknown type matches no case and reaches the conversion below with
    // it, where the zero sum becomes the error.
    Vector3 XYZ{};
    switch (type) {
    case MEASTYPE_LCD_SIM:
        return generation.measureSimultaneously(calData, units, Yxy);
    case MEASTYPE_LCD_SEQ:
        return vorMeasureLCDYxySeq_M(calData, units, Yxy);
    case MEASTYPE_CRT_FIXED:
        VOR_TRY(generation.countXYZ(calData, XYZ));
        break;
    case MEASTYPE_CRT_AUTOFREQ:
        // Synchronising must precede the counting in the case below, which depends on the
        // integration time. `MEASTYPE_CRT_AUTODARK` enters there directly and counts with the time
        // as it stands.
        VOR_TRY(Synchronise(calData));
        [[fallthrough]];
    case MEASTYPE_CRT_AUTODARK:
        VOR_TRY(CountAndTimeDarkChannels(calData, generation.commands));
        return YxyFromChannels(calData, calData.gCalHeader.dRGBscaled, units, Yxy);
    }
    return YxyFromXYZ(XYZ, units, Yxy);
}

}  // namespace

Result vorV5Measure_M(CALDATA_BLOCK& calData, std::uint16_t Units, measure_type meastype, dYxy& YxyData) {
    return Measure(calData, kV5, Units, meastype, YxyData);
}

Result vorV4CLMeasure_M(CALDATA_BLOCK& calData, std::uint16_t Units, measure_type meastype, dYxy& YxyData) {
    return Measure(calData, kV4, Units, meastype, YxyData);
}

}  // namespace Corvane::VOR

#pragma once

#include <array>
#include <string>
#include <vector>

#include "Ostral/CVSpectrum.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::Ostral {

/// The entry to densitometry. Its state is process-wide and expects one calling thread. Failures are
/// `OstralException`; no result is infinite or NaN. Groups of four are in the order of `CVDensFilterTYPE`:
/// visual, cyan, magenta, yellow.
class DensityService {
public:
    using CalibrationValues = SmartPointer<std::vector<float>>;

    struct ChannelDensities {
        /// Indexed by `CVDensFilterTYPE`.
        std::array<float, 4> densities{};
        /// The channel that the filter mode "Auto" takes.
        CVDensFilterTYPE automaticChannel = DensFilterUndefined;
    };

    DensityService() = delete;

    /// The density for the conditions' standard, filter mode and white base. An undefined mode acts as
    /// "Auto", and every white base but "Absolute" is relative to the paper white. The physical filter that
    /// selects the calibration is the sample's own. Fails with "Missing WhiteReference" when a paper white is
    /// needed and none was stored, and otherwise with "Calculation of Density failed".
    static float GetDensity(const CVSpectrum& sample, const CVMeasureConditions& conditions);

    /// "Black", "Cyan", "Magenta" or "Yellow": the channel of a fixed filter mode, else the automatic choice.
    /// Fails like `GetDensity` in that channel.
    static std::string GetDensityFilterName(const CVSpectrum& sample, const CVMeasureConditions& conditions);

    /// What `GetDensity` gives in the four fixed filter modes, and the automatic choice, at the cost of one
    /// density. Ignores the conditions' filter mode, and fails like `GetDensity` when any channel does.
    static ChannelDensities GetChannelDensities(const CVSpectrum& sample,
                                                const CVMeasureConditions& conditions);

    /// Replaces the paper white of densities and of colour values alike. The values are not checked.
    static void SetPaperWhite(const CVSpectrum& paper);

    // The four responses of the standard "User", all zero at first. The visual one should sum to 100 and the
    // others to 1. Fewer than four are refused; further ones are ignored.
    static std::vector<CVSpectrum> GetUserdefinedFilter();
    static void SetUserdefinedFilter(const std::vector<CVSpectrum>& filters);

    /// Sets the four slopes and offsets of the conditions' physical filter and density standard; one that is
    /// undefined stands for all. An empty pointer gives slope 1 or offset 0. Fewer than four values are
    /// refused.
    static void SetDensityCalibration(const CVMeasureConditions& conditions, const CalibrationValues& slope,
                                      const CalibrationValues& offset);

    /// Points both to new copies. Refuses an undefined standard.
    static void GetDensityCalibration(const CVMeasureConditions& conditions, CalibrationValues& slope,
                                      CalibrationValues& offset);

    // The print measures are in percentage points, from Murray-Davies dot areas. They read the conditions'
    // standard and filter mode, are always relative to the paper white, and ignore the calibration.

    /// The tint's dot area less its nominal tone value in per cent.
    static float GetDotGain(const CVSpectrum& tint, const CVSpectrum& solid,
                            const CVMeasureConditions& conditions, float nominal);

    /// The sum of what each halftone's dot area lacks of the largest. 0 for fewer than two.
    static float GetSlur(const std::vector<CVSpectrum>& halftones, const CVSpectrum& solid,
                         const CVMeasureConditions& conditions);
};

}  // namespace Corvane::Ostral

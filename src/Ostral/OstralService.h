#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Ostral/CVColorVector.h"
#include "Ostral/CVMeasureConditions.h"
#include "Ostral/CVSpectrum.h"

namespace Corvane::Ostral {

/// The way in to the colour calculations. No result is NaN or infinite: one that cannot be calculated, as
/// under white base "Paper" without a paper white, throws `OstralException` "OstralCalculator".
///
/// All calculations share one cache of weights and one paper white, so only one thread may call at a time.
class OstralService {
public:
    OstralService() = delete;

    /// The colour in the space that the conditions name; throws for CMYK. A spectrum that is itself marked
    /// "Emission" is evaluated as a light, whatever the illumination and white base asked for.
    static CVColorVector GetVector(const CVSpectrum& spectrum, const CVMeasureConditions& conditions);

    // Converts a colour, and throws for a pair of spaces that is not one of these:
    //   any space to itself
    //   CIEXYZ to CIELab, CIExyY, CIEuvY1960, CIEuvY1976 and RGB
    //   CIExyY to CIEuvY1960 and CIEuvY1976
    //   CIELab to CIEXYZ, CIELCh and RGB
    //   CIELuv to CIELChuv, and LABcv to LCHcv
    // The result keeps the other conditions, except that RGB has the default ones.
    static CVColorVector GetVector(const CVColorVector& vector, ColorSpace target);
    static CVColorVector GetVector(const CVColorVector& vector, std::string_view target);

    /// The colour difference by the formula that the conditions name. The parameters are l and c of CMC, or
    /// kL, kC and kH of CIE94 and CIEDE2000; 0 selects the usual value, which is 2 for l and 1 for the rest.
    static float GetDeltaE(const CVSpectrum& reference, const CVSpectrum& sample,
                           const CVMeasureConditions& conditions, float p1 = 0, float p2 = 0, float p3 = 0);

    /// Likewise for colours in CIELab or CIEXYZ, by the formula that the reference's conditions name, which
    /// has to be "CIELab", "CMC", "94" or "2000".
    static float GetDeltaE(const CVColorVector& reference, const CVColorVector& sample, float p1 = 0,
                           float p2 = 0, float p3 = 0);

    /// (ΔL, ΔC, ΔH) of the first minus the second. Both are in CIELab, both in CIELuv or both in LABcv.
    static CVColorVector GetDeltaVector(const CVColorVector& first, const CVColorVector& second);

    /// The ΔE*ab that opens up between two samples when the light changes to that of `testConditions`.
    static float GetMetamery(const CVSpectrum& reference, const CVSpectrum& sample,
                             const CVMeasureConditions& referenceConditions,
                             const CVMeasureConditions& testConditions);

    /// A coarse name such as "Red" or "Gray", under the spectrum's own conditions. "Undefined" for violet,
    /// and for a colour that cannot be calculated.
    static std::string GetColorType(const CVSpectrum& spectrum);

    /// The correlated colour temperature in whole kelvins; -1 when there is none.
    static float GetColorTemperature(const CVSpectrum& spectrum);

    /// The general colour rendering index Ra, and the daylight that served as reference, if one did. False
    /// when the light is too unlike its reference for the index to mean much, or has no index (then 0).
    static bool GetColorRenderingIndex(const CVSpectrum& spectrum, float& index, std::string& reference);

    /// One of the reflectance spectra within ΔE*ab 0.1 of a colour in CIELab or CIEXYZ. Throws when it finds
    /// none.
    static CVSpectrum GetSpectrum(const CVColorVector& vector);

    /// The values offered for a condition's key; empty for an unknown key.
    static std::vector<std::string> GetSupportedValues(std::string_view key);
};

}  // namespace Corvane::Ostral

#pragma once

#include <numbers>

#include "Ostral/CVColorVector.h"
#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Colorimetry/CVLab.h"
#include "Ostral/Internals/Colorimetry/DifferenceFormulas.h"
#include "Ostral/Internals/Weights/OstralFilter.h"

namespace Corvane::Ostral::Internals {

/// The coarse classes that colours are named by.
enum ColorType : int {
    ColorTypeUndefined = -1,
    ColorTypeMagenta,
    ColorTypeViolet,
    ColorTypeBlue,
    ColorTypeCyan,
    ColorTypeTurquoise,
    ColorTypeGreen,
    ColorTypeOlive,
    ColorTypeYellowGreen,
    ColorTypeBeige,
    ColorTypeBrown,
    ColorTypeYellow,
    ColorTypeOrange,
    ColorTypeRed,
    ColorTypeWhite,
    ColorTypeGray,
    ColorTypeBlack,
};

/// Colour spaces and colour differences. Not thread-safe.
///
/// A `GetVector_` operation writes components 0 to 2 of `result`, and gives it the conditions that the colour
/// was calculated under; their colour space stays the input's unless said otherwise. False means that there
/// are no values: as a rule, that white base "Paper" has no usable paper white. Conditions without weights,
/// such as an undefined observer, throw `OstralException`.
class OstralCalculator {
public:
    OstralCalculator() = delete;

    /// The weights of the latest calculation.
    static OstralFilter& asXYZFilter();

    // Colours of a spectrum. The result has the spectrum's physical filter. A spectrum marked "Emission" is
    // evaluated under "Emission" and never related to the paper white.

    static bool GetVector_CIEXYZ(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                 CVColorVector& result);
    static bool GetVector_CIExyY(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                 CVColorVector& result);
    static bool GetVector_CIELab(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                 CVColorVector& result);
    static bool GetVector_CIELCh_ab(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                    CVColorVector& result);

    /// L* with the chromaticity u', v'; not u*, v*.
    static bool GetVector_CIELuv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                 CVColorVector& result);
    /// L* with the polar form of u', v'.
    static bool GetVector_CIELCh_uv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                    CVColorVector& result);

    /// With the factors 17.5 and 7.0 of illuminant C under every illuminant.
    static bool GetVector_HunterLab(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                    CVColorVector& result);
    /// What a three-filter reflectometer reads, 100 for the perfect white.
    static bool GetVector_RxRyRz(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                 CVColorVector& result);

    // The cv space: CIELCh, stretched so that distances follow the weighting of the CMC formula.
    static bool GetVector_LCHcv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                CVColorVector& result);
    static bool GetVector_LABcv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                CVColorVector& result);

    /// Under the conditions that `result` holds; see `GetVector_CIELab_RGB`.
    static bool GetVector_RGB(const CVSpectrum& spectrum, CVColorVector& result);

    /// The white point, with Y = 100.
    static bool GetNormValence(const CVMeasureConditions& conditions, CVColorVector& result);

    // Conversions, with the white point of the input's conditions.

    static bool GetVector_CIELab(const CVColorVector& xyz, CVColorVector& result);
    static bool GetVector_CIEXYZ(const CVColorVector& lab, CVColorVector& result);

    /// Black has the chromaticity of a flat spectrum.
    static bool GetVector_CIExyY(const CVColorVector& xyz, CVColorVector& result);

    /// The polar form of any lightness with two rectangular components. Hues lie in (0, 360], neutral at 360.
    static bool GetVector_CIELCh_ab(const CVColorVector& lab, CVColorVector& result);

    // From a vector marked CIEXYZ or CIExyY, else false. They mark the result with its colour space. Black
    // has the chromaticity of equal energy.
    static bool GetVector_CIEuvY1976(const CVColorVector& input, CVColorVector& result);
    static bool GetVector_CIEuvY1960(const CVColorVector& input, CVColorVector& result);

    /// Codes from 0 to 255, without adaptation to the white. The result keeps its conditions, marked RGB.
    static bool GetVector_CIELab_RGB(const CVColorVector& lab, CVColorVector& result);

    // (ΔL, ΔC, ΔH) of the first minus the second, for CIELab, CIELuv and LABcv.
    static bool GetVector_DeltaCIELCH_ab(const CVColorVector& first, const CVColorVector& second,
                                         CVColorVector& result);
    static bool GetVector_CIELCH_uv(const CVColorVector& first, const CVColorVector& second,
                                    CVColorVector& result);
    static bool GetVector_LCHcv_delta(const CVColorVector& first, const CVColorVector& second,
                                      CVColorVector& result);

    // Colour differences, or `kDeltaEFailure`. FMC II, CMC and CIE94 take their weighting from the reference.

    static float GetDeltaE_CIELAB(const CVSpectrum& reference, const CVSpectrum& sample,
                                  const CVMeasureConditions& conditions);
    static float GetDeltaE_CIELUV(const CVSpectrum& reference, const CVSpectrum& sample,
                                  const CVMeasureConditions& conditions);
    static float GetDeltaE_cv(const CVSpectrum& reference, const CVSpectrum& sample,
                              const CVMeasureConditions& conditions);
    /// Fails for a black reference.
    static float GetDeltaE_FMCII(const CVSpectrum& reference, const CVSpectrum& sample,
                                 const CVMeasureConditions& conditions);
    static float GetDeltaE_CMC(const CVSpectrum& reference, const CVSpectrum& sample,
                               const CVMeasureConditions& conditions, float l, float c);
    static float GetDeltaE_94(const CVSpectrum& reference, const CVSpectrum& sample,
                              const CVMeasureConditions& conditions, float kL, float kC, float kH);
    static float GetDeltaE_2000(const CVSpectrum& reference, const CVSpectrum& sample,
                                const CVMeasureConditions& conditions, float kL, float kC, float kH);

    static float GetDeltaE_CIELAB(const CVLab& reference, const CVLab& sample);
    /// `l` and `c` must not be 0.
    static float GetDeltaE_CMC(const CVLab& reference, const CVLab& sample, float l, float c);
    // These two fail for a factor of 0.
    static float GetDeltaE_94(const CVLab& reference, const CVLab& sample, float kL, float kC, float kH);
    static float GetDeltaE_2000(const CVLab& reference, const CVLab& sample, float kL, float kC, float kH);

    /// Against 36 bare values, under the reference's white base but with the weights of the latest
    /// calculation, which should be that of the reference. Throws `NullPointerException` before any.
    static float GetDeltaE_CIELAB_SpeedOptimized(const CVLab& reference, const float* values);

    // The metamerism index for a change of illuminant (CIE 15), or `kDeltaEFailure`: ΔE*ab under the test
    // light, after the multiplicative correction that makes the two match under `conditions`. Of `testLight`
    // only the illumination counts, with its user-defined spectrum.
    static float GetMetamery(const CVSpectrum& reference, const CVSpectrum& trial,
                             const CVMeasureConditions& conditions, const CVMeasureConditions& testLight);
    static float GetMetamery(const CVSpectrum& reference, const CVSpectrum& trial,
                             const CVMeasureConditions& conditions, const CVIllumination& testIllumination);

    // The spectrum counts under its own conditions. Undefined without a finite CIELab value.
    static ColorType GetColorType(const CVSpectrum& spectrum);
    static ColorType GetColorType(const CVLab& lab);

    static constexpr double DegToRad(double degrees) { return degrees / 360 * 2 * std::numbers::pi; }
};

}  // namespace Corvane::Ostral::Internals

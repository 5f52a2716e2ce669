/*
 * Reshapes CIELCh into coordinates in which a plain distance can stand for a weighted one.
 * GetVector_LCHcv rescales lightness, chroma and hue independently, and GetVector_LABcv turns that
 * result into rectangular axes. When the underlying conversion fails, both return false without
 * writing to the result.
 */
#include <numbers>

#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"

namespace Corvane::Ostral::Internals {
namespace {

// The Fourier series that corrects the hue: sine and cosine coefficients of the orders 1 to 4. The offset
// cancels the cosines at 0° and 360°.
constexpr std::array a_cvFactor = {0.13893f, -0.0539f, -0.04029f, -0.01043f};
constexpr std::array b_cvFactor = {-0.09622f, -0.06742f, -0.02137f, 0.00587f};
constexpr float kHueOffset = 0.17914f;

/// The integral of 1/S_L of the CMC formula.
float CvLightness(float lightness) {
    // The branches meet at 16, where both give about 31.31, so lightness has no jump. The
    // logarithm is kept away from 0 as well.
    if (lightness >= 16.0f) {
        const auto logarithm = static_cast<float>(std::log(double{0.040975f * lightness}));
        return (0.01765f * lightness + logarithm) / 0.040975f + 34.7231f;
    }
    return lightness / 0.511f;
}

/// The integral of 1/S_C of the CMC formula.
float CvChroma(double chroma) {
    // The last constant cancels 12.253 * ln(0.638), so chroma 0 stays 0 and greys remain on the
    // axis.
    return static_cast<float>(12.253 * std::log(0.072158 * chroma + 0.638) + 0.181547 * chroma + 5.50671f);
}

float CvHue(float degrees) {
    const auto radians = static_cast<float>(OstralCalculator::DegToRad(degrees));
    // The cosine coefficients add up to -0.17914, so hue 0 maps to 0 and 360 to 360.
    float corrected = radians + kHueOffset;
    for (std::size_t i = 0; i < a_cvFactor.size(); ++i) {
        // Each order uses the original hue, not the partly corrected one.
        const float angle = static_cast<float>(i + 1) * radians;
        corrected += b_cvFactor[i] * static_cast<float>(std::cos(double{angle})) +
                     a_cvFactor[i] * static_cast<float>(std::sin(double{angle}));
    }
    return static_cast<float>(corrected * 180.0f / std::numbers::pi);
}

}  // namespace

bool OstralCalculator::GetVector_LCHcv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                       CVColorVector& result) try {
    CVLCh lch;
    if (!GetVector_CIELCh_ab(spectrum, conditions, lch)) {
        return false;
    }
    // The conditions stored are those the CIELCh conversion left in its vector, not the parameter.
    Store(result, {CvLightness(lch[0]), CvChroma(lch[1]), CvHue(lch[2])}, lch.GetMeasureConditions());
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_LABcv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                       CVColorVector& result) try {
    // Despite its type, this vector receives the rescaled values, with the hue in degrees.
    CVLCh lch;
    if (!GetVector_LCHcv(spectrum, conditions, lch)) {
        return false;
    }
    const double hue = DegToRad(lch[2]);
    const float a = lch[1] * static_cast<float>(std::cos(hue));
    const float b = lch[1] * static_cast<float>(std::sin(hue));
    Store(result, {lch[0], a, b}, lch.GetMeasureConditions());
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_LCHcv_delta(const CVColorVector& first, const CVColorVector& second,
                                             CVColorVector& result) {
    return GetVector_DeltaCIELCH_ab(first, second, result);
}

}  // namespace Corvane::Ostral::Internals

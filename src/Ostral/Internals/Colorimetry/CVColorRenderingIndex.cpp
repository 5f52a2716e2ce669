/*
 * Rates a light by how closely test colours look under it as under a reference light. CalcCRI
 * takes the colour temperature, lets ChooseReference pick a blackbody or a stored daylight, and
 * averages SpecialIndex over the test colours. Each colour goes from XYZ to UCS to uniform
 * coordinates, with an adaptation step for the test light only. A light that cannot be rated shows
 * up as NaN, which runs through the arithmetic to a single check in CalcCRI.
 */
#include "Ostral/Internals/Colorimetry/CVColorRenderingIndex.h"

#include <limits>

#include "Ostral/Internals/Colorimetry/ColorRenderingTables.h"
#include "Ostral/Internals/Colorimetry/ColorTemperature.h"
#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

constexpr double kTolerance = 0.0054;
constexpr float kDaylightFromKelvins = 5000.0f;
constexpr int kNumberOfSamples = CRIReferences10nm.size();
constexpr int kNumberOfDaylights = CRINormLights.size();
// Has to keep the order of CRINormLights, because one index picks both the spectrum and its name.
constexpr std::string_view kDaylightNames[kNumberOfDaylights] = {agIlluminationD50, agIlluminationD55,
                                                                 agIlluminationD65, agIlluminationD75};

// Lets the formulas run in double and rounds to float only when a result is stored.
Components Narrow(double first, double second, double third) {
    return {static_cast<float>(first), static_cast<float>(second), static_cast<float>(third)};
}

}  // namespace

double CVColorRenderingIndex::CalcCRI(const CVSpectrum& test, bool& valid, std::string& referenceName) {
    // Both outputs are reset first, since the early returns below and the blackbody branch do not
    // set them.
    valid = false;
    referenceName.clear();
    const float temperature = ColorTemperature::GetColorTemperature(test);
    const Light light(test);
    // The temperature comes from the spectrum's own observer, who may see light where the 2° one does not.
    if (temperature <= 0.0f || !(light.ucs[0] > 0.0f)) {
        return 0.0;
    }
    const Light reference = ChooseReference(temperature, test, referenceName);
    const double mean = MeanIndex(light, reference);
    // One test colour without an index is enough to make the mean NaN, as the sum carries it
    // along.
    if (!std::isfinite(mean)) {
        return 0.0;
    }
    // Too great a distance from the reference only clears the flag; the index is still returned.
    valid = CalcUVDifference(reference.ucs, light.ucs) <= kTolerance;
    // Rounds halves upwards, also below zero: 84.5 becomes 85 and -3.5 becomes -3, where
    // std::round would give -4.
    return std::floor(mean + 0.5);
}

CVColorRenderingIndex::Light CVColorRenderingIndex::ChooseReference(float temperature, const CVSpectrum& test,
                                                                    std::string& name) {
    CVSpectrum reference;
    if (temperature >= kDaylightFromKelvins) {
        CalcDaylightSpectrum(temperature, reference, test, name);
    } else {
        CalcBlackbodySpectrum(temperature, reference);
    }
    return Light(reference);
}

double CVColorRenderingIndex::MeanIndex(const Light& test, const Light& reference) try {
    // Sized beforehand, because ReadSamples assigns to existing elements and does not append.
    std::vector<CVSpectrum> samples(kNumberOfSamples);
    ReadSamples(samples, kNumberOfSamples, false);
    double sum = 0.0;
    for (const CVSpectrum& sample : samples) {
        sum += SpecialIndex(sample, test, reference);
    }
    return sum / kNumberOfSamples;
} catch (const OstralException&) {
    // The light is too faint or too bright to make weights from.
    return std::numeric_limits<double>::quiet_NaN();
}

double CVColorRenderingIndex::SpecialIndex(const CVSpectrum& sample, const Light& test,
                                           const Light& reference) {
    CVColorVector ucs;
    CVColorVector underReference;
    CalcUCS(sample, reference.spectrum, ucs);
    CalcUniformNormalize(ucs, reference.ucs, underReference);

    // A copy, because CalcAdaptation overwrites its first argument. Adapting the test light to the
    // reference gives it the reference's chromaticity, apart from rounding, while it keeps its own
    // Y. The colour and its white must both be shifted before they are compared.
    CVColorVector white = test.ucs;
    CVColorVector underTest;
    CalcUCS(sample, test.spectrum, ucs);
    CalcAdaptation(ucs, test.ucs, reference.ucs);
    CalcAdaptation(white, test.ucs, reference.ucs);
    CalcUniformNormalize(ucs, white, underTest);

    // Equal appearance gives 100 and a difference of 5 gives 77. Beyond about 21.7 the index is
    // negative, and nothing here limits it.
    return 100 - 4.6 * CalcDeltaE(underReference, underTest);
}

// Used for every light and test colour, so a spectrum measured for the 10° observer is still
// judged by the 2° one.
CVMeasureConditions CVColorRenderingIndex::standardMeasureConditions() {
    CVMeasureConditions conditions;
    conditions.SetIllumination(CVIllumination(IlluminationEmission));
    conditions.SetObserver(ObserverTwoDegree);
    conditions.SetColorSpace(ColorSpace::CIEXYZ);
    return conditions;
}

void CVColorRenderingIndex::ReadSamples(std::vector<CVSpectrum>& spectra, int count, bool daylights) {
    for (int i = 0; i < count; ++i) {
        spectra.at(i) = {daylights ? CRINormLights.at(i) : CRIReferences10nm.at(i),
                         standardMeasureConditions()};
    }
}

void CVColorRenderingIndex::CalcBlackbodySpectrum(double temperature, CVSpectrum& spectrum) {
    spectrum =
        ColorTemperature::GetPlanckRadiator(static_cast<float>(temperature), standardMeasureConditions());
}

void CVColorRenderingIndex::CalcDaylightSpectrum(double /*temperature*/, CVSpectrum& spectrum,
                                                 const CVSpectrum& test, std::string& name) {
    std::vector<CVSpectrum> daylights(kNumberOfDaylights);
    ReadSamples(daylights, kNumberOfDaylights, true);
    const Light light(test);
    std::size_t nearest = 0;
    // Any finite distance beats the start value. The strict comparison keeps the earlier daylight
    // on a tie, and the first one if no distance is a number.
    double leastDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < daylights.size(); ++i) {
        const double distance = CalcUVDifference(Light(daylights[i]).ucs, light.ucs);
        if (distance < leastDistance) {
            leastDistance = distance;
            nearest = i;
        }
    }
    spectrum = daylights[nearest];
    name = kDaylightNames[nearest];
}

// The standard conditions ask for no paper white, so these two cannot fail.

void CVColorRenderingIndex::CalcXYZ(const CVSpectrum& light, CVColorVector& xyz) {
    OstralCalculator::GetVector_CIEXYZ(light, standardMeasureConditions(), xyz);
}

void CVColorRenderingIndex::CalcXYZ(const CVSpectrum& sample, const CVSpectrum& light, CVColorVector& xyz) {
    // The light becomes the user-defined illuminant. Of the sample's own conditions only the
    // physical measuring ones are taken over; its illuminant and observer play no part.
    CVMeasureConditions conditions = standardMeasureConditions();
    conditions.SetUserdefinedIllumination(light);
    conditions.SetPhysMeasCond(sample.GetMeasureConditions());
    // Marked "Emission", as the test colours are, the sample would be taken for a light itself.
    OstralCalculator::GetVector_CIEXYZ(CVSpectrum(sample.Values(), conditions), conditions, xyz);
}

void CVColorRenderingIndex::CalcUCS(const CVSpectrum& light, CVColorVector& ucs) {
    CVXYZ xyz;
    CalcXYZ(light, xyz);
    CalcUCS(xyz, ucs);
}

void CVColorRenderingIndex::CalcUCS(const CVSpectrum& sample, const CVSpectrum& light, CVColorVector& ucs) {
    CVXYZ xyz;
    CalcXYZ(sample, light, xyz);
    CalcUCS(xyz, ucs);
}

void CVColorRenderingIndex::CalcUCS(const CVColorVector& xyz, CVColorVector& ucs) {
    // X = Y = Z = 100 gives a denominator of 1900, u = 0.2105 and v = 0.3158. All zeros give 0 /
    // 0, so a colour with no signal at all ends up as NaN.
    const double denominator = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    Store(ucs, Narrow(xyz[1], 4.0 * xyz[0] / denominator, 6.0 * xyz[1] / denominator));
}

void CVColorRenderingIndex::CalcAdaptationFactors(const CVColorVector& ucs, CVColorVector& factors) {
    const double u = ucs[1];
    const double v = ucs[2];
    Store(factors, Narrow(ucs[0], (4 - u - 10 * v) / v, (1.708 * v + 0.404 - 1.481 * u) / v));
}

void CVColorRenderingIndex::CalcAdaptation(CVColorVector& sample, const CVColorVector& testLight,
                                           const CVColorVector& reference) {
    CVColorVector ofSample;
    CVColorVector ofTest;
    CVColorVector ofReference;
    CalcAdaptationFactors(sample, ofSample);
    CalcAdaptationFactors(testLight, ofTest);
    CalcAdaptationFactors(reference, ofReference);

    // Scales the sample's factors by reference over test light, then turns them back into u and v.
    // With equal lights the ratios are 1 and the sample returns unchanged apart from rounding: u =
    // 0.2, v = 0.3 has c = 2.667 and d = 2.067, the denominator is 18.4, and 3.68 / 18.4 and 5.52
    // / 18.4 are 0.2 and 0.3 again.
    const double c = double{ofReference[1]} / ofTest[1] * ofSample[1];
    const double d = double{ofReference[2]} / ofTest[2] * ofSample[2];
    const double denominator = 16.518 + 1.481 * c - d;
    Store(sample, Narrow(sample[0], (10.872 + 0.404 * c - 4 * d) / denominator, 5.52 / denominator));
}

// Expects Y on a scale where white is 100, for which W* is about 99.04. The white contributes only
// its chromaticity, so a sample that shares it has U* = V* = 0 whatever its lightness.
void CVColorRenderingIndex::CalcUniformNormalize(const CVColorVector& sample, const CVColorVector& white,
                                                 CVColorVector& uniform) {
    // Unlike cbrt, this leaves a sample with a negative Y, and so its light, without an index.
    const auto w = static_cast<float>(25 * std::pow(double{sample[0]}, 1.0 / 3) - 17);
    Store(uniform, {w, w * 13.0f * (sample[1] - white[1]), w * 13.0f * (sample[2] - white[2])});
}

double CVColorRenderingIndex::CalcDeltaE(const CVColorVector& a, const CVColorVector& b) {
    return std::sqrt(sqr(a[0] - b[0]) + sqr(a[1] - b[1]) + sqr(a[2] - b[2]));
}

// Leaves out Y, so two lights that differ only in brightness are at distance 0.
double CVColorRenderingIndex::CalcUVDifference(const CVColorVector& a, const CVColorVector& b) {
    return std::sqrt(sqr(a[1] - b[1]) + sqr(a[2] - b[2]));
}

}  // namespace Corvane::Ostral::Internals

#include "Ostral/Internals/Colorimetry/ColorTemperature.h"

#include <algorithm>

#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

// The range and resolution of the search, and the least step either way that gives the locus a direction.
constexpr float kMinTemperature = 200.0f;
constexpr float kMaxTemperature = 1000000.0f;
constexpr float kTolerance = 0.5f;
constexpr float kMinStep = 50.0f;

/// Planck's law. Its terms leave the range of float.
double Radiance(double metres, double kelvins) {
    constexpr double kC1 = 1.19104678203084e-16;  // 2hc², in W·m²
    constexpr double kC2 = 0.014388443415906128;  // hc/k, in m·K
    return kC1 / (Square(metres * metres) * metres) / (std::exp(kC2 / (metres * kelvins)) - 1);
}

CVMeasureConditions ForXYZ(CVMeasureConditions conditions) {
    conditions.SetColorSpace(ColorSpace::CIEXYZ);
    return conditions;
}

/// False, with the colour as it was, when there is no light.
bool ScaleToY100(CVColorVector& xyz) {
    if (!(xyz[1] > 0.0f)) {
        return false;
    }
    Store(xyz, {xyz[0] * 100.0f / xyz[1], 100.0f, xyz[2] * 100.0f / xyz[1]});
    return true;
}

CVColorVector LocusPoint(float temperature, const CVMeasureConditions& conditions) {
    CVColorVector uv;
    OstralCalculator::GetVector_CIEuvY1960(ColorTemperature::GetPlanckRadiatorXYZ(temperature, conditions),
                                           uv);
    return uv;
}

/// The way from the locus at a temperature to a point.
CVColorVector FromLocus(float temperature, CVColorVector uv, const CVMeasureConditions& conditions) {
    uv -= LocusPoint(temperature, conditions);
    return uv;
}

float RoundToKelvins(float temperature) {
    return std::floor(temperature + 0.5f);
}

/// Bisects for the temperature at which the way to the sample is perpendicular to the locus.
float Search(const CVColorVector& uv, const CVMeasureConditions& conditions) {
    // A sample that is exactly the probed point has no angle.
    const auto withoutAngle = [&](float temperature) {
        const bool hit = VecLengthSqr(FromLocus(temperature, uv, conditions)) == 0.0;
        return hit ? RoundToKelvins(temperature) : ColorTemperature::kNone;
    };

    float hot = kMaxTemperature - kMinStep;
    float cold = kMinTemperature + kMinStep;
    double atHot = 0.0;
    double cosine = 0.0;
    if (!ColorTemperature::CalcAngle(hot, uv, conditions, atHot)) {
        return withoutAngle(hot);
    }
    if (!ColorTemperature::CalcAngle(cold, uv, conditions, cosine)) {
        return withoutAngle(cold);
    }
    if (SignOfDouble(cosine) == SignOfDouble(atHot)) {
        return ColorTemperature::kNone;
    }
    while (hot - cold > kTolerance) {
        const float middle = (hot + cold) * 0.5f;
        if (!ColorTemperature::CalcAngle(middle, uv, conditions, cosine)) {
            return withoutAngle(middle);
        }
        (SignOfDouble(cosine) == SignOfDouble(atHot) ? hot : cold) = middle;
    }
    return RoundToKelvins((hot + cold) * 0.5f);
}

}  // namespace

double VecLengthSqr(const CVColorVector& vector) {
    return Square(vector[0]) + Square(vector[1]);
}

double VecLength(const CVColorVector& vector) {
    return std::sqrt(VecLengthSqr(vector));
}

float ColorTemperature::GetColorTemperature(const CVSpectrum& spectrum) try {
    CVXYZ xyz;
    CVColorVector uv;
    // Scaled as the locus is, so that a radiator rounds to exactly its own point.
    const bool hasLight =
        OstralCalculator::GetVector_CIEXYZ(spectrum, ForXYZ(spectrum.GetMeasureConditions()), xyz) &&
        IsFinite(ComponentsOf(xyz)) && ScaleToY100(xyz) && OstralCalculator::GetVector_CIEuvY1960(xyz, uv);
    return hasLight ? Search(uv, spectrum.GetMeasureConditions()) : kNone;
}
OPERATION_BOUNDARY("ColorTemperature")

CVSpectrum ColorTemperature::GetPlanckRadiator(float temperature, const CVMeasureConditions& conditions) try {
    if (!(temperature > 0.0f)) {
        throw OstralException("The temperature of a radiator must be above 0 K", Here("ColorTemperature"));
    }
    SpectralValues radiance;
    for (std::uint16_t i = 0; i < kNrOfDataPoints; ++i) {
        radiance[i] = static_cast<float>(Radiance(CVSpectrum::GetWaveLength(i) * 1e-9, temperature));
    }
    CVMeasureConditions emission = conditions;
    emission.SetIllumination(CVIllumination(IlluminationEmission));
    return {radiance, emission};
}
OPERATION_BOUNDARY("ColorTemperature")

CVColorVector ColorTemperature::GetPlanckRadiatorXYZ(float temperature,
                                                     const CVMeasureConditions& conditions) try {
    CVColorVector xyz;
    const CVSpectrum radiator = GetPlanckRadiator(temperature, conditions);
    if (OstralCalculator::GetVector_CIEXYZ(radiator, ForXYZ(conditions), xyz)) {
        ScaleToY100(xyz);
    }
    return xyz;
}
OPERATION_BOUNDARY("ColorTemperature")

bool ColorTemperature::CalcAngle(float temperature, const CVColorVector& sampleUV,
                                 const CVMeasureConditions& conditions, double& cosine) {
    // The hot end of the locus moves so slowly that a fixed step would be lost in rounding.
    const float step = std::max(kMinStep, temperature / 100.0f);
    const CVColorVector direction =
        FromLocus(temperature - step, LocusPoint(temperature + step, conditions), conditions);
    const CVColorVector offset = FromLocus(temperature, sampleUV, conditions);
    if (!(VecLengthSqr(offset) > 0.0 && VecLengthSqr(direction) > 0.0)) {
        return false;
    }
    cosine = (offset[0] * direction[0] + offset[1] * direction[1]) / VecLength(offset) / VecLength(direction);
    return true;
}

}  // namespace Corvane::Ostral::Internals

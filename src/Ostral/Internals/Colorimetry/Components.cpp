/*
 * Does the arithmetic that links spectral values, XYZ and CIELAB, along with hue angles and polar
 * differences. Tristimulus sums the weighted values, and LabFromXYZ and XYZFromLab take their
 * white from the filter sums, so a round trip needs the same filter both ways. Nothing is stored
 * between calls and inputs are not checked.
 */
#include "Ostral/Internals/Colorimetry/Components.h"

#include <numbers>

namespace Corvane::Ostral::Internals {
namespace {

// The straight part of the CIELAB curve, with the rounded constants of CIE 15.2.
constexpr double kStraightBelow = 0.008856;
// The cube root of kStraightBelow, so that Expand changes branch where Compress does.
constexpr double kStraightBelowRoot = 0.206893034423;
constexpr float kSlope = 7.787f;
constexpr float kOffset = 16.0f / 116.0f;

/// `white` is on the scale of Y = 100.
float Compress(float value, float white) {
    // White itself gives 1. Zero and negative ratios take the straight branch, so the power never
    // gets a negative base.
    const float ratio = value * 100.0f / white / 100.0f;
    return ratio > kStraightBelow ? static_cast<float>(std::pow(double{ratio}, 1.0f / 3.0f))
                                  : kSlope * ratio + kOffset;
}

float Expand(float f, float white) {
    return f > kStraightBelowRoot ? f * f * f * white : (f - kOffset) * white / kSlope;
}

}  // namespace

float Hue(const CVColorVector& lab) {
    constexpr float kNeutralBelow = 1e-5f;
    if (std::abs(lab[1]) < kNeutralBelow && std::abs(lab[2]) < kNeutralBelow) {
        return 360.0f;
    }
    const auto radians = static_cast<float>(std::atan2(double{lab[2]}, double{lab[1]}));
    const auto degrees = static_cast<float>(radians * (180.0 / std::numbers::pi));
    // Moves the range from -180..180 to above 0 and up to 360: -90 becomes 270, and 0 becomes 360.
    return degrees <= 0.0f ? degrees + 360.0f : degrees;
}

Components PolarDelta(const CVColorVector& first, const CVColorVector& second) {
    CVColorVector difference = first;
    difference -= second;
    const float deltaL = difference[0];
    // ΔH is what the total distance leaves over. For (a, b) of (3, 0) and (0, 4) at equal
    // lightness, 25 - 1 = 24 gives 4.9, and the positive cross product below makes it -4.9.
    const float deltaC = Chroma(first) - Chroma(second);
    // Rounding can leave the remainder slightly negative.
    const float deltaH = std::sqrt(std::abs(Square(difference.Length()) - Square(deltaL) - Square(deltaC)));
    const bool secondIsAnticlockwise = first[1] * second[2] - first[2] * second[1] > 0.0f;
    return {deltaL, deltaC, secondIsAnticlockwise ? -deltaH : deltaH};
}

Components Tristimulus(const OstralFilter& weights, const float* values) {
    const float* x = weights[0];
    const float* y = weights[1];
    const float* z = weights[2];
    // One loop instead of three dot products, so that the additions of the axes overlap.
    Components sums{};
    for (std::size_t i = 0; i < kNrOfDataPoints; ++i) {
        sums[0] += x[i] * values[i];
        sums[1] += y[i] * values[i];
        sums[2] += z[i] * values[i];
    }
    return sums;
}

Components LabFromXYZ(const Components& xyz, const OstralFilter& weights) {
    const float fx = Compress(xyz[0], weights.GetFilterSum(0));
    const float fy = Compress(xyz[1], weights.GetFilterSum(1));
    const float fz = Compress(xyz[2], weights.GetFilterSum(2));
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

Components XYZFromLab(const Components& lab, const OstralFilter& weights) {
    // Comes first because a* and b* are stored as offsets from this value.
    const float fy = (lab[0] + 16.0f) / 116.0f;
    return {Expand(lab[1] / 500.0f + fy, weights.GetFilterSum(0)), Expand(fy, weights.GetFilterSum(1)),
            Expand(fy - lab[2] / 200.0f, weights.GetFilterSum(2))};
}

}  // namespace Corvane::Ostral::Internals

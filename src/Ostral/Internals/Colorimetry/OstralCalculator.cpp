/*
 * Calculates tristimulus values from spectra and converts them into the other colour spaces. A
 * spectrum first passes through `GetVector_CIEXYZ`, which settles the conditions that really apply
 * and stores them with the result; the later conversions take their white point from there, not
 * from the caller's conditions. The weights live in one shared filter that `WeightsFor` sets anew
 * for each use, so a reference to it describes only the latest conditions. Operations on spectra
 * chain their steps with short-circuit tests, so a failed step ends the calculation.
 */
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

#include "Ostral/Internals/Colorimetry/BaseCalculator.h"
#include "Ostral/Internals/Colorimetry/Components.h"
#include "Utilities/Tools/UntilUnload.h"

// The CIE's colour spaces and their near relatives. The cv space, RGB, the colour differences and the colour
// names have sources of their own.

namespace Corvane::Ostral::Internals {
namespace {

// The chromaticity for X = Y = Z: with all three at 1 the denominator is 1 + 15 + 3 = 19, which
// gives 4/19 and 9/19.
constexpr float kEqualEnergyU = 4.0f / 19.0f;
constexpr float kEqualEnergyV = 9.0f / 19.0f;

// Returns the shared filter, not a copy: the next call with other conditions changes what an
// earlier reference sees. Finish with the weights before asking for others.
const OstralFilter& WeightsFor(const CVMeasureConditions& conditions) {
    OstralFilter& weights = OstralCalculator::asXYZFilter();
    weights.SetMeasuringConditions(conditions);
    return weights;
}

// The values are taken by copy because relating them to the paper white works in place; the
// caller's spectrum must stay as it is.
std::optional<Components> PaperRelativeXYZ(SpectralValues values, const CVMeasureConditions& conditions) {
    if (!BaseCalculator::GetSpecBasedToPapWhite(conditions, values.data())) {
        return std::nullopt;
    }
    const Components xyz = Tristimulus(WeightsFor(conditions), values.data());
    return IsFinite(xyz) ? std::optional(xyz) : std::nullopt;
}

/// Black has no chromaticity of its own, so it takes that of this very dark grey.
CVSpectrum NearlyBlack(const CVMeasureConditions& conditions) {
    SpectralValues values;
    values.fill(1e-5f);
    return {values, conditions};
}

float Sum(const CVColorVector& xyz) {
    return xyz[0] + xyz[1] + xyz[2];
}

/// Not a number where the denominator overflowed, which division would turn into a share of 0: such a colour
/// fails as any other beyond single precision does.
float Ratio(float numerator, float denominator) {
    return std::isinf(denominator) ? std::numeric_limits<float>::quiet_NaN() : numerator / denominator;
}

float UcsDenominator(float x, float y, float z) {
    return x + 15.0f * y + 3.0f * z;
}

Components UvYFromXYZ(const CVColorVector& xyz) {
    const float sum = Sum(xyz);
    // Dividing by the sum does not alter u' and v', since it cancels in both ratios. For X = Y = Z
    // = 50 the shares are 1/3, the denominator is 19/3 and u' is 4/19. For black the shares become
    // 0, which leads to the equal-energy case below.
    const auto share = [sum](float value) { return sum == 0.0f ? 0.0f : Ratio(value, sum); };
    const float x = share(xyz[0]);
    const float y = share(xyz[1]);
    const float denominator = UcsDenominator(x, y, share(xyz[2]));
    if (denominator == 0.0f) {
        return {kEqualEnergyU, kEqualEnergyV, xyz[1]};
    }
    return {Ratio(x * 4.0f, denominator), Ratio(y * 9.0f, denominator), xyz[1]};
}

Components UvYFromxyY(const CVColorVector& xyY) {
    if (xyY[2] == 0.0f) {
        return {kEqualEnergyU, kEqualEnergyV, xyY[2]};
    }
    // The usual denominator x + 15y + 3z with z replaced by 1 - x - y. For x = y = 1/3 it is 19/3,
    // as it is from XYZ.
    const float denominator = -2.0f * xyY[0] + 12.0f * xyY[1] + 3.0f;
    return {Ratio(xyY[0] * 4.0f, denominator), Ratio(xyY[1] * 9.0f, denominator), xyY[2]};
}

Components HunterLab(const CVXYZ& xyz, const CVXYZ& white) {
    constexpr float kMinRoot = 0.0001f;
    // Noise can take a black sample below 0.
    if (xyz[1] < 0.0f) {
        return {10.0f * kMinRoot, 0.0f, 0.0f};
    }
    // The floor keeps the divisions below defined for Y = 0. Above it the lightness is ten times
    // the root: Y = 25 gives a root of 5 and a lightness of 50. The other two components vanish
    // when the sample has the same proportions as the white.
    const float root = std::max(std::sqrt(xyz[1]), kMinRoot);
    return {10.0f * root, 17.5f * (100.0f / white[0] * xyz[0] - xyz[1]) / root,
            7.0f * (xyz[1] - 100.0f / white[2] * xyz[2]) / root};
}

/// A reflectometer's amber filter lacks the blue lobe of x̄, which is taken to have the shape of z̄.
Components RxRyRz(const CVXYZ& xyz, const CVXYZ& white) {
    constexpr std::size_t kBlueLobePoints = CVSpectrum::GetArrayIndex(500) + 1;
    const OstralFilter& weights = WeightsFor(xyz.GetMeasureConditions());
    const float blueLobe =
        std::accumulate(weights[0], weights[0] + kBlueLobePoints, 0.0f) * weights.GetWhiteScale() / 100.0f;
    // The white's X splits into a blue and a red part. Take a white of X = 95 and Z = 109 with a
    // blue part of 0.17: the red part is 0.78, and the white itself gives (95 - 109 * 0.17 / 1.09)
    // / 0.78 = 100.
    const float redLobe = white[0] / 100.0f - blueLobe;
    const float whiteZ = white[2] / 100.0f;
    return {xyz[0] / redLobe - xyz[2] * blueLobe / (redLobe * whiteZ), xyz[1], xyz[2] / whiteZ};
}

bool RelateToWhite(Components (*formula)(const CVXYZ& xyz, const CVXYZ& white), const CVSpectrum& spectrum,
                   const CVMeasureConditions& conditions, CVColorVector& result) {
    CVXYZ xyz;
    CVXYZ white;
    // The white is requested under the conditions stored in `xyz`, because these can differ from
    // `conditions`, for instance in the illumination of an emission spectrum. Sample and white
    // must share them for the formula to hold.
    if (!OstralCalculator::GetVector_CIEXYZ(spectrum, conditions, xyz) ||
        !OstralCalculator::GetNormValence(xyz.GetMeasureConditions(), white)) {
        return false;
    }
    Store(result, formula(xyz, white), xyz.GetMeasureConditions());
    return true;
}

}  // namespace

OstralFilter& OstralCalculator::asXYZFilter() {
    return UntilUnload<OstralFilter>();
}

bool OstralCalculator::GetVector_CIEXYZ(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                        CVColorVector& result) try {
    const bool isLight = spectrum.GetMeasureConditions().IsEmission();
    CVMeasureConditions applied = conditions;
    applied.SetPhysMeasCond(spectrum.GetMeasureConditions());
    if (isLight) {
        applied.SetIllumination(CVIllumination(IlluminationEmission));
    }

    // Only the paper path can come back empty; in that case `result` keeps its former contents.
    const std::optional<Components> xyz = !isLight && applied.GetWhiteBase() == WhiteBasePaper
                                              ? PaperRelativeXYZ(spectrum.Values(), applied)
                                              : Tristimulus(WeightsFor(applied), spectrum.Values().data());
    if (xyz) {
        Store(result, *xyz, applied);
    }
    return xyz.has_value();
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetNormValence(const CVMeasureConditions& conditions, CVColorVector& result) try {
    const OstralFilter& weights = WeightsFor(conditions);
    // A perfect white reflects 1 in every band, so its tristimulus values are simply the sums of
    // the weights.
    Store(result, {weights.GetFilterSum(0), weights.GetFilterSum(1), weights.GetFilterSum(2)}, conditions);
    // Has to follow `Store`, which hands over the caller's conditions together with their physical
    // filter. The white point is calculated, not measured through a filter.
    result.MeasureConditions().SetPhysicalFilter(PhysicalFilterNo);
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIExyY(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                        CVColorVector& result) try {
    CVXYZ xyz;
    return GetVector_CIEXYZ(spectrum, conditions, xyz) && GetVector_CIExyY(xyz, result);
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIELab(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                        CVColorVector& result) try {
    CVXYZ xyz;
    return GetVector_CIEXYZ(spectrum, conditions, xyz) && GetVector_CIELab(xyz, result);
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIELCh_ab(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                           CVColorVector& result) try {
    CVLab lab;
    return GetVector_CIELab(spectrum, conditions, lab) && GetVector_CIELCh_ab(lab, result);
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIELuv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                        CVColorVector& result) try {
    CVXYZ xyz;
    CVLab lab;
    if (!GetVector_CIEXYZ(spectrum, conditions, xyz) || !GetVector_CIELab(xyz, lab)) {
        return false;
    }
    // Black would give 0/0, so the chromaticity comes from the dark grey instead. The lightness
    // was already taken from the real colour, which is why `lab` is calculated before `xyz` is
    // overwritten.
    if (UcsDenominator(xyz[0], xyz[1], xyz[2]) == 0.0f &&
        !GetVector_CIEXYZ(NearlyBlack(lab.GetMeasureConditions()), conditions, xyz)) {
        return false;
    }
    const float denominator = UcsDenominator(xyz[0], xyz[1], xyz[2]);
    Store(result, {lab[0], Ratio(xyz[0] * 4.0f, denominator), Ratio(xyz[1] * 9.0f, denominator)},
          lab.GetMeasureConditions());
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIELCh_uv(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                           CVColorVector& result) try {
    // The polar conversion reads just two rectangular components, so it serves here too. They are
    // not offset by the white point, hence a neutral colour keeps a chroma: equal energy has about
    // 0.52, the root of 4² + 9² divided by 19.
    CVColorVector luv;
    return GetVector_CIELuv(spectrum, conditions, luv) && GetVector_CIELCh_ab(luv, result);
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_HunterLab(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                           CVColorVector& result) try {
    return RelateToWhite(HunterLab, spectrum, conditions, result);
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_RxRyRz(const CVSpectrum& spectrum, const CVMeasureConditions& conditions,
                                        CVColorVector& result) try {
    return RelateToWhite(RxRyRz, spectrum, conditions, result);
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIELab(const CVColorVector& xyz, CVColorVector& result) try {
    Components lab = LabFromXYZ(ComponentsOf(xyz), WeightsFor(xyz.GetMeasureConditions()));
    // Noise can push Y below 0 and the lightness with it. Only the lightness is floored; a* and b*
    // stay as calculated.
    lab[0] = std::max(lab[0], 0.0f);
    Store(result, lab, xyz.GetMeasureConditions());
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIEXYZ(const CVColorVector& lab, CVColorVector& result) try {
    const CVMeasureConditions& conditions = lab.GetMeasureConditions();
    Store(result, XYZFromLab(ComponentsOf(lab), WeightsFor(conditions)), conditions);
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIExyY(const CVColorVector& xyz, CVColorVector& result) try {
    const CVMeasureConditions& conditions = xyz.GetMeasureConditions();
    // `tint` supplies the chromaticity alone. For black it is replaced by the dark grey, whose
    // level cancels in the ratios, while the Y that is stored still comes from `xyz`.
    CVColorVector tint = xyz;
    if (Sum(xyz) == 0.0f && !GetVector_CIEXYZ(NearlyBlack(conditions), conditions, tint)) {
        return false;
    }
    Store(result, {Ratio(tint[0], Sum(tint)), Ratio(tint[1], Sum(tint)), xyz[1]}, conditions);
    return true;
}
OPERATION_BOUNDARY("OstralCalculator")

bool OstralCalculator::GetVector_CIELCh_ab(const CVColorVector& lab, CVColorVector& result) {
    Store(result, {lab[0], Chroma(lab), Hue(lab)}, lab.GetMeasureConditions());
    return true;
}

bool OstralCalculator::GetVector_CIEuvY1976(const CVColorVector& input, CVColorVector& result) {
    const ColorSpace space = input.GetMeasureConditions().GetColorSpace();
    // The vector's own mark decides how its components are read, so an unmarked or wrongly marked
    // one is refused or misread. On refusal `result` is not written.
    if (space != ColorSpace::CIEXYZ && space != ColorSpace::CIExyY) {
        return false;
    }
    Store(result, space == ColorSpace::CIEXYZ ? UvYFromXYZ(input) : UvYFromxyY(input),
          input.GetMeasureConditions());
    // `Store` passes on the input's conditions, including its colour space, so the new mark must
    // come afterwards.
    result.MeasureConditions().SetColorSpace(ColorSpace::CIEuvY1976);
    return true;
}

bool OstralCalculator::GetVector_CIEuvY1960(const CVColorVector& input, CVColorVector& result) {
    if (!GetVector_CIEuvY1976(input, result)) {
        return false;
    }
    // The 1960 diagram differs from the 1976 one only in v, which is two thirds of v': 9/19
    // becomes 6/19. The mark set by the call above is then replaced.
    result[1] = 2.0f * result[1] / 3.0f;
    result.MeasureConditions().SetColorSpace(ColorSpace::CIEuvY1960);
    return true;
}

bool OstralCalculator::GetVector_DeltaCIELCH_ab(const CVColorVector& first, const CVColorVector& second,
                                                CVColorVector& result) {
    Store(result, PolarDelta(first, second), first.GetMeasureConditions());
    return true;
}

bool OstralCalculator::GetVector_CIELCH_uv(const CVColorVector& first, const CVColorVector& second,
                                           CVColorVector& result) {
    // Chroma and hue differences are formed alike from either pair of rectangular components, so
    // both spaces share one calculation. The result carries the conditions of `first`.
    return GetVector_DeltaCIELCH_ab(first, second, result);
}

}  // namespace Corvane::Ostral::Internals

/*
 * Works out colour differences and a metamerism value as single numbers. The overloads for spectra
 * pass a converter and a formula to Compare, which brings both spectra into the colour space the
 * formula works in, under the same conditions. The overloads for CVLab skip that step and never
 * look at the vectors' conditions. GetMetamery instead compares two colours under a second light
 * after cancelling their difference under the first. A colour that cannot be computed is reported
 * as kDeltaEFailure, so callers must test for that value before using a result as a distance.
 */
#include <algorithm>

#include "Ostral/Internals/Colorimetry/BaseCalculator.h"
#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/DifferenceFormulas.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"

namespace Corvane::Ostral::Internals {
namespace {

using SpectrumToColor = bool (*)(const CVSpectrum&, const CVMeasureConditions&, CVColorVector&);

/// The formula's result for the colours of two spectra.
template <typename Formula, typename... Factors>
float Compare(const CVSpectrum& reference, const CVSpectrum& sample, const CVMeasureConditions& conditions,
              SpectrumToColor convert, Formula formula, Factors... factors) {
    CVColorVector first;
    CVColorVector second;
    // The formula runs only when both conversions succeed, so it never sees an unfilled vector. If
    // the reference fails, the sample is not converted at all.
    if (!convert(reference, conditions, first) || !convert(sample, conditions, second)) {
        return kDeltaEFailure;
    }
    // The reference has to stay first, because some formulas take their tolerances from it alone.
    // In Cie94Difference a reference of chroma 0 gives a chroma weight of 1, one of chroma 40
    // gives 1 + 0.045 * 40 = 2.8.
    return formula(first, second, factors...);
}

}  // namespace

float OstralCalculator::GetDeltaE_CIELAB(const CVSpectrum& reference, const CVSpectrum& sample,
                                         const CVMeasureConditions& conditions) try {
    return Compare(reference, sample, conditions, GetVector_CIELab, EuclideanDistance);
}
OPERATION_BOUNDARY("OstralCalculator")

float OstralCalculator::GetDeltaE_CIELUV(const CVSpectrum& reference, const CVSpectrum& sample,
                                         const CVMeasureConditions& conditions) try {
    return Compare(reference, sample, conditions, GetVector_CIELuv, EuclideanDistance);
}
OPERATION_BOUNDARY("OstralCalculator")

float OstralCalculator::GetDeltaE_cv(const CVSpectrum& reference, const CVSpectrum& sample,
                                     const CVMeasureConditions& conditions) try {
    // These coordinates already have the CMC tolerances worked into their scales, so the plain
    // distance is enough and there are no l and c to pass.
    return Compare(reference, sample, conditions, GetVector_LABcv, EuclideanDistance);
}
OPERATION_BOUNDARY("OstralCalculator")

float OstralCalculator::GetDeltaE_FMCII(const CVSpectrum& reference, const CVSpectrum& sample,
                                        const CVMeasureConditions& conditions) try {
    // This formula derives cone responses from X, Y and Z, so it must be given CIEXYZ and not
    // CIELAB.
    return Compare(reference, sample, conditions, GetVector_CIEXYZ, Fmc2Difference);
}
OPERATION_BOUNDARY("OstralCalculator")

float OstralCalculator::GetDeltaE_CMC(const CVSpectrum& reference, const CVSpectrum& sample,
                                      const CVMeasureConditions& conditions, float l, float c) try {
    // The factors divide their terms: with l = 2 a lightness difference counts half as much as
    // with l = 1.
    return Compare(reference, sample, conditions, GetVector_CIELab, CmcDifference, l, c);
}
OPERATION_BOUNDARY("OstralCalculator", "GetDeltaE_CMC(spectra)")

float OstralCalculator::GetDeltaE_94(const CVSpectrum& reference, const CVSpectrum& sample,
                                     const CVMeasureConditions& conditions, float kL, float kC,
                                     float kH) try {
    return Compare(reference, sample, conditions, GetVector_CIELab, Cie94Difference, kL, kC, kH);
}
OPERATION_BOUNDARY("OstralCalculator", "GetDeltaE_94(spectra)")

float OstralCalculator::GetDeltaE_2000(const CVSpectrum& reference, const CVSpectrum& sample,
                                       const CVMeasureConditions& conditions, float kL, float kC,
                                       float kH) try {
    return Compare(reference, sample, conditions, GetVector_CIELab, Cie2000Difference, kL, kC, kH);
}
OPERATION_BOUNDARY("OstralCalculator", "GetDeltaE_2000 (spectra)")

float OstralCalculator::GetDeltaE_CIELAB(const CVLab& reference, const CVLab& sample) {
    return EuclideanDistance(reference, sample);
}

// Swapping the arguments can change the result, since lightness, chroma and hue of the reference
// set the tolerances.
float OstralCalculator::GetDeltaE_CMC(const CVLab& reference, const CVLab& sample, float l, float c) {
    return CmcDifference(reference, sample, l, c);
}

// A factor of exactly 0 gives kDeltaEFailure instead of a division by zero.
float OstralCalculator::GetDeltaE_94(const CVLab& reference, const CVLab& sample, float kL, float kC,
                                     float kH) {
    return Cie94Difference(reference, sample, kL, kC, kH);
}

// Unlike the CMC and CIE94 formulas, this one weights by the mean of both colours, so the order of
// the arguments does not matter. A factor of 0 gives kDeltaEFailure here too.
float OstralCalculator::GetDeltaE_2000(const CVLab& reference, const CVLab& sample, float kL, float kC,
                                       float kH) {
    return Cie2000Difference(reference, sample, kL, kC, kH);
}

// The values must number kNrOfDataPoints and belong to the reference's conditions, as they carry
// none themselves. asXYZFilter() is not told those conditions either, so its weights have to match
// them already.
float OstralCalculator::GetDeltaE_CIELAB_SpeedOptimized(const CVLab& reference, const float* values) try {
    SpectralValues paperRelative;
    if (reference.GetMeasureConditions().GetWhiteBase() == WhiteBasePaper) {
        // The correction to paper white works on a copy, which keeps the caller's array unchanged.
        std::copy_n(values, paperRelative.size(), paperRelative.begin());
        if (!BaseCalculator::GetSpecBasedToPapWhite(reference.GetMeasureConditions(), paperRelative.data())) {
            return kDeltaEFailure;
        }
        values = paperRelative.data();
    }
    CVLab sample;
    // The same filter gives both the sums and the white they are divided by; mixing two filters
    // would shift every colour.
    Store(sample, LabFromXYZ(Tristimulus(asXYZFilter(), values), asXYZFilter()));
    const float distance = EuclideanDistance(sample, reference);
    // A NaN or infinite value in the input reaches the distance and is turned into the failure
    // value here.
    return std::isfinite(distance) ? distance : kDeltaEFailure;
}
OPERATION_BOUNDARY("OstralCalculator")

float OstralCalculator::GetMetamery(const CVSpectrum& reference, const CVSpectrum& trial,
                                    const CVMeasureConditions& conditions,
                                    const CVMeasureConditions& testLight) try {
    // Everything except the illumination stays as in the first conditions, so the two views differ
    // in the light alone.
    CVMeasureConditions testConditions = conditions;
    testConditions.SetIllumination(testLight.GetIllumination());
    if (testLight.HasUserdefinedIllumination()) {
        testConditions.SetUserdefinedIllumination(testLight.GetUserdefinedIllumination());
    }

    CVXYZ referenceXYZ;
    CVXYZ trialXYZ;
    // Both views write to the same two vectors. The correction must therefore be computed after
    // the first view and before the second overwrites them.
    const auto viewUnder = [&](const CVMeasureConditions& light) {
        return GetVector_CIEXYZ(reference, light, referenceXYZ) && GetVector_CIEXYZ(trial, light, trialXYZ);
    };
    if (!viewUnder(conditions)) {
        return kDeltaEFailure;
    }
    CVXYZ correction;
    for (std::size_t axis = 0; axis < Weightfactors::kNrOfAxes; ++axis) {
        // The factor makes the trial match the reference under the first light. With X of 40 and
        // 50 it is 0.8, so a trial X of 45 under the test light becomes 36. An axis where the
        // trial is 0 has no ratio and is left as it is.
        correction[axis] = trialXYZ[axis] == 0.0f ? 1.0f : referenceXYZ[axis] / trialXYZ[axis];
    }
    if (!viewUnder(testConditions)) {
        return kDeltaEFailure;
    }
    trialXYZ *= correction;

    CVLab referenceLab;
    CVLab trialLab;
    GetVector_CIELab(referenceXYZ, referenceLab);
    GetVector_CIELab(trialXYZ, trialLab);
    return GetDeltaE_CIELAB(referenceLab, trialLab);
}
OPERATION_BOUNDARY("OstralCalculator")

float OstralCalculator::GetMetamery(const CVSpectrum& reference, const CVSpectrum& trial,
                                    const CVMeasureConditions& conditions,
                                    const CVIllumination& testIllumination) {
    // The other overload reads nothing but the illumination from these conditions, so the
    // remaining defaults have no effect.
    CVMeasureConditions testLight;
    testLight.SetIllumination(testIllumination);
    return GetMetamery(reference, trial, conditions, testLight);
}

}  // namespace Corvane::Ostral::Internals

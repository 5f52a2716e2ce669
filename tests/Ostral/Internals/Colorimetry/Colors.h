/*
 * Shared groundwork for the colorimetry tests: a fixture that owns the paper white, short builders
 * for measuring conditions, and synthetic spectra. A test typically builds conditions with Under,
 * OnPaper, In or By, puts them on a Ramp or Flat spectrum, and compares the outcome of ColorOf
 * through IsNear. SpectrumOf goes the other way and finds a spectrum for a given colour.
 */
#pragma once

#include <gmock/gmock.h>

#include "Ostral/Internals/Colorimetry/BaseCalculator.h"
#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"
#include "Ostral/OstralException.h"
#include "Ostral/OstralService.h"
#include "Support/Expect.h"

// Matches calculations that were attempted and gave nothing. Unsupported spaces and formulas fail
// with other texts and need EXPECT_FAILURE.
#define EXPECT_NO_RESULT(expression) EXPECT_FAILURE(expression, OstralException, "OstralCalculator")

namespace Corvane::Ostral::Internals {

/// Leaves no paper white behind.
class Colorimetry : public testing::Test {
protected:
    ~Colorimetry() override { BaseCalculator::SetPaperWhitePointer({}); }

    static void SetPaper(const CVSpectrum& paper) {
        const auto sample = std::make_shared<CVSample>();
        sample->SetSpectrum(paper);
        BaseCalculator::SetPaperWhitePointer(sample);
    }
};

inline CVMeasureConditions Under(std::string_view illumination, CVObserverTYPE observer = ObserverTwoDegree) {
    CVMeasureConditions conditions;
    conditions.SetMeasureCondition(agIlluminationKey, illumination);
    conditions.SetObserver(observer);
    return conditions;
}

inline CVMeasureConditions OnPaper() {
    CVMeasureConditions conditions;
    conditions.SetWhiteBase(WhiteBasePaper);
    return conditions;
}

// Takes the conditions by value, so the caller's object keeps its own colour space.
inline CVMeasureConditions In(ColorSpace space, CVMeasureConditions conditions = {}) {
    conditions.SetColorSpace(space);
    return conditions;
}

inline CVMeasureConditions By(DeltaEFormula formula, CVMeasureConditions conditions = {}) {
    conditions.SetDeltaEFormula(formula);
    return conditions;
}

inline CVSpectrum Ramp(float first = 0.1f, float step = 0.02f, const CVMeasureConditions& conditions = {}) {
    SpectralValues values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = first + step * static_cast<float>(i);
    }
    return {values, conditions};
}

inline CVSpectrum Flat(float value, const CVMeasureConditions& conditions = {}) {
    return Ramp(value, 0.0f, conditions);
}

inline Components ColorOf(const CVSpectrum& spectrum, ColorSpace space,
                          const CVMeasureConditions& conditions = {}) {
    return ComponentsOf(OstralService::GetVector(spectrum, In(space, conditions)));
}

/// Three bands, not always positive, that have exactly this colour under D65. By Cramer's rule.
inline CVSpectrum SpectrumOf(const CVColorVector& color) {
    constexpr std::size_t kBands[] = {7, 16, 23};
    const Weightfactors weights(Under("D65"));
    const CVColorVector xyz = OstralService::GetVector(color, ColorSpace::CIEXYZ);
    // Gives the determinant of the weights with one column replaced by the target XYZ. No column
    // has the index 3, so determinant(3) is that of the weights alone, the divisor in Cramer's
    // rule.
    const auto determinant = [&](std::size_t replaced) {
        const auto at = [&](std::size_t axis, std::size_t column) -> double {
            return column % 3 == replaced ? xyz[axis] : weights[axis][kBands[column % 3]];
        };
        double sum = 0.0;
        for (std::size_t i = 0; i < 3; ++i) {
            // Expands along the first row. The columns wrap around modulo 3, and this cyclic order
            // yields the right signs without alternating them.
            sum += at(0, i) * (at(1, i + 1) * at(2, i + 2) - at(1, i + 2) * at(2, i + 1));
        }
        return sum;
    };
    CVSpectrum spectrum;
    for (std::size_t i = 0; i < 3; ++i) {
        spectrum[kBands[i]] = static_cast<float>(determinant(i) / determinant(3));
    }
    return spectrum;
}

// The tolerance is absolute and applies to each component separately.
inline auto IsNear(const Components& expected, float tolerance = 0.01f) {
    return testing::Pointwise(testing::FloatNear(tolerance), expected);
}

}  // namespace Corvane::Ostral::Internals

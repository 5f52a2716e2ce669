#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Ostral/CVMeasureConditions.h"
#include "Ostral/Internals/Weights/StandardFilter.h"
#include "Ostral/SpectralGrid.h"

namespace Corvane::Ostral::Internals {

/// Tristimulus weights for an instrument's points, after ASTM E2022 and E308. Axes 0, 1 and 2 are X, Y and Z.
/// A flat spectrum of 1 gives Y = 100, except under "Emission", where the weights are 0.683 times the
/// colour-matching functions.
class Weightfactors {
public:
    static constexpr std::size_t kNrOfAxes = 3;

    // Illuminant and observer are multiplied at every nm of this range.
    static constexpr int kMinCalcWavelength = 360;
    static constexpr int kMaxCalcWavelength = 780;

    /// Throws `OstralException` for an illumination or observer without a table, for an illuminant without
    /// light, and for a grid that does not fit the calculation range.
    explicit Weightfactors(const CVMeasureConditions& conditions, SpectralGrid grid = {});

    /// One weight for each point. Throws `OstralException` for an axis above 2.
    const float* operator[](std::size_t axis) const {
        if (axis >= kNrOfAxes) {
            ThrowInvalidAxis();
        }
        return mWeights[axis].data();
    }

    /// The white point: the colour of a flat spectrum, scaled to Y = 100. 0 for an axis above 2.
    float GetFilterSum(std::size_t axis) const { return axis < kNrOfAxes ? mFilterSum[axis] : 0.0f; }

    /// What takes a sum of weights to the scale of the white point. Exactly 1 except under "Emission".
    float GetWhiteScale() const { return mWhiteScale; }

    // Optional refinements of the weights, which the library's own results do without. The white point stays.

    /// Corrects for a triangular band-pass as wide as the step (ASTM E308, after Stearns and Stearns).
    void BandpassCorrection();

    /// To three decimals, as in printed tables.
    void Round();

    /// A row for each node, an entry for each nm of one interval.
    using Coefficients = std::vector<std::vector<float>>;

    // Lagrange coefficients for three and four nodes `step` nm apart, starting `offset` nm after the first.
    static Coefficients GetLagrange2Coeff(std::uint16_t step, std::uint16_t offset);
    static Coefficients GetLagrange3Coeff(std::uint16_t step, std::uint16_t offset);

    /// The table over the calculation range at its own step, its end values repeated where it falls short.
    /// Throws `OstralException` for an empty table.
    static std::vector<float> AdjustIlluminationVector(const StandardFilter& table);

    /// A 1 nm table over the calculation range, 0 where it falls short.
    static std::vector<float> AdjustObserverVector(const StandardFilter& table);

private:
    [[noreturn]] static void ThrowInvalidAxis();

    void SetInstrumentData(const CVMeasureConditions& conditions, SpectralGrid grid);
    void SetObserver(CVObserverTYPE observer);
    void InterpolateIllumination(const CVMeasureConditions& conditions);
    void SetKFactor();
    void CalculateWeightfactors();
    void CalculateSum();

    std::array<std::vector<float>, kNrOfAxes> mWeights;
    std::array<float, kNrOfAxes> mFilterSum{};
    float mWhiteScale = 1.0f;

    // At every nm of the calculation range. Under "Emission" there is no illuminant.
    std::vector<float> mIllumination;
    std::array<std::vector<float>, kNrOfAxes> mObserver;

    float mKFactor = 0.0f;
    SpectralGrid mGrid;
    std::uint16_t mStepSize = 0;
    bool mEmission = false;
};

}  // namespace Corvane::Ostral::Internals

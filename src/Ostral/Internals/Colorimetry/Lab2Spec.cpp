/*
 * Turns a CIELab colour into a reflectance spectrum by correcting a flat grey one band at a time.
 * `Descent` first records the XYZ that each band contributes alone and the XYZ of the target. A
 * step then picks a band, shifts it and recalculates the candidate's colour from the whole
 * spectrum. `Converge` drives the steps and decides between success, stall and the iteration
 * limit. `Start` has to succeed before `Step`, which relies on the basis and the remaining way set
 * up there.
 */
#include "Ostral/Internals/Colorimetry/Lab2Spec.h"

#include <algorithm>

#include "Ostral/Internals/Colorimetry/Components.h"
#include "Ostral/Internals/Colorimetry/OstralCalculator.h"
#include "Ostral/Internals/Weights/LinAlg.h"

namespace Corvane::Ostral::Internals {
namespace {

// Squared distances in XYZ.
constexpr double kWorthComparingBelow = 0.001;
constexpr double kLeastProgress = 1e-15;

/// A candidate spectrum on its way towards a colour. An operation returns false when it finds no colour.
class Descent {
public:
    explicit Descent(const CVColorVector& lab) : mTargetLab(lab) { mCandidate.fill(0.5f); }

    bool Start() { return BuildBasis() && SetTarget() && Evaluate(); }

    /// Moves the band whose colour points most nearly along the remaining way, as far as it helps.
    bool Step() {
        const float distance = LinAlg::BetragV(mRemaining.data(), 3);
        const auto [band, cosine] = BestBand(distance);
        if (band < kNrOfDataPoints && mBasisLength[band] > 0.0f) {
            // The projection of the remaining way onto the band's colour, in units of that colour.
            // With a cosine of 0.5, a distance of 4 and a band length of 10 the change is 0.2, so
            // a band at 0.9 stops at 1.
            const float change = static_cast<float>(cosine) * distance / mBasisLength[band];
            mCandidate[band] = std::clamp(mCandidate[band] + change, 0.0f, 1.0f);
        }
        return Evaluate();
    }

    float Error() const { return LinAlg::DotProd(mRemaining.data(), mRemaining.data(), 3); }

    float ColorDifference(bool useCie94) const {
        CVLab lab;
        OstralCalculator::GetVector_CIELab(mCurrent, lab);
        return useCie94 ? OstralCalculator::GetDeltaE_94(lab, mTargetLab, 1.0f, 1.0f, 1.0f)
                        : OstralCalculator::GetDeltaE_CIELAB(lab, mTargetLab);
    }

    CVSpectrum Candidate() const { return {mCandidate, mTargetLab.GetMeasureConditions()}; }

private:
    bool ColorOf(const SpectralValues& values, CVXYZ& xyz) const {
        const CVMeasureConditions& conditions = mTargetLab.GetMeasureConditions();
        return OstralCalculator::GetVector_CIEXYZ(CVSpectrum(values, conditions), conditions, xyz);
    }

    bool BuildBasis() {
        for (std::size_t band = 0; band < kNrOfDataPoints; ++band) {
            SpectralValues unit{};
            unit[band] = 1.0f;
            CVXYZ xyz;
            if (!ColorOf(unit, xyz)) {
                return false;
            }
            mBasis[band] = ComponentsOf(xyz);
            mBasisLength[band] = LinAlg::BetragV(mBasis[band].data(), 3);
        }
        return true;
    }

    bool SetTarget() {
        CVXYZ xyz;
        const bool converted = OstralCalculator::GetVector_CIEXYZ(mTargetLab, xyz);
        // Extreme Lab values can convert to a negative XYZ; the floor moves such a target closer
        // to what reflectances can reach.
        mTarget = {std::max(xyz[0], 0.0f), std::max(xyz[1], 0.0f), std::max(xyz[2], 0.0f)};
        return converted;
    }

    bool Evaluate() {
        if (!ColorOf(mCandidate, mCurrent)) {
            return false;
        }
        mRemaining = {mTarget[0] - mCurrent[0], mTarget[1] - mCurrent[1], mTarget[2] - mCurrent[2]};
        // A NaN error would slip through the progress test in `Converge`, since comparisons with
        // NaN are false.
        return std::isfinite(Error());
    }

    /// With the cosine of its angle to the remaining way. Past the last band when none is free to move.
    std::pair<std::size_t, double> BestBand(float distance) const {
        std::pair<std::size_t, double> best{kNrOfDataPoints, 0.0};
        for (std::size_t band = 0; band < kNrOfDataPoints; ++band) {
            const float projection = LinAlg::DotProd(mBasis[band].data(), mRemaining.data(), 3);
            // A band already at its limit in the wanted direction is passed over; otherwise it
            // could win again and again without moving, and the descent would stall.
            const bool canMove = projection >= 0.0f ? mCandidate[band] < 1.0f : mCandidate[band] > 0.0f;
            const double lengths = double{mBasisLength[band]} * distance;
            const double cosine = lengths > 0.0 ? std::clamp(projection / lengths, -1.0, 1.0) : 0.0;
            if (canMove && std::abs(cosine) > std::abs(best.second)) {
                best = {band, cosine};
            }
        }
        return best;
    }

    CVLab mTargetLab;
    Components mTarget{};

    // The colour of each band alone, at reflectance 1.
    std::array<Components, kNrOfDataPoints> mBasis{};
    SpectralValues mBasisLength{};

    SpectralValues mCandidate{};
    CVXYZ mCurrent;
    Components mRemaining{};
};

bool Converge(Descent& descent, double tolerance, bool useCie94, int maxIterations) {
    float previousError = 1e38f;
    // The step comes before the count: with a limit of 2, a third step still changes the candidate
    // but is not judged.
    for (int stepsBefore = 0; descent.Step() && stepsBefore < maxIterations; ++stepsBefore) {
        const float error = descent.Error();
        if (previousError - error < kLeastProgress) {
            return false;
        }
        // The cheap test on XYZ spares most steps the conversion to Lab. It also means that a
        // generous tolerance accepts nothing further away than about 0.032, the root of 0.001.
        if (error < kWorthComparingBelow && descent.ColorDifference(useCie94) < tolerance) {
            return true;
        }
        previousError = error;
    }
    return false;
}

}  // namespace

bool Lab2Spec::GetSpectrum(const CVColorVector& lab, CVSpectrum& spectrum, double tolerance, bool useCie94,
                           int maxIterations) try {
    Descent descent(lab);
    const bool found = descent.Start() && Converge(descent, tolerance, useCie94, maxIterations);
    // When `Start` fails, this is still the flat spectrum of 0.5.
    spectrum = descent.Candidate();
    return found;
}
OPERATION_BOUNDARY("Lab2Spec")

}  // namespace Corvane::Ostral::Internals

/*
 * Turns an illuminant and an observer into tristimulus weights, so that a colour becomes a
 * weighted sum over an instrument's points. The constructor brings both tables to one sample per
 * nm from 360 to 780 nm, scales their product, spreads it onto nodes at the instrument's step and
 * folds the nodes outside its range onto the end points. Its steps hand data on through members,
 * so their order matters: grid and emission flag, observer, illuminant, scale factor, weights,
 * sums. Bandpass correction and rounding change the finished weights in place and leave the white
 * point alone.
 */
#include "Ostral/Internals/Weights/Weightfactors.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Ostral/Internals/Weights/LinAlg.h"
#include "Ostral/Internals/Weights/OstralFilter.h"
#include "Ostral/OstralException.h"

namespace Corvane::Ostral::Internals {
namespace {

constexpr const char* kScope = "Weightfactors";

constexpr int kCalcRange = Weightfactors::kMaxCalcWavelength - Weightfactors::kMinCalcWavelength;
constexpr int kNrOfSamples = kCalcRange + 1;

constexpr float kWhiteY = 100.0f;

/// 683 lm/W, for spectra in mW.
constexpr float kLuminousEfficacy = 0.683f;

/// Each basis polynomial as the quotient of two exact products.
Weightfactors::Coefficients LagrangeCoefficients(int nrOfNodes, int step, int offset) {
    Weightfactors::Coefficients rows(nrOfNodes, std::vector<float>(step));
    for (int node = 0; node < nrOfNodes; ++node) {
        for (int position = 0; position < step; ++position) {
            std::int64_t numerator = 1;
            std::int64_t denominator = 1;
            for (int other = 0; other < nrOfNodes; ++other) {
                if (other != node) {
                    // For step 10, offset 10 and position 5, node 1 of four gets 15 * -5 * -15 =
                    // 1125 over 10 * -10 * -20 = 2000, or 0.5625.
                    numerator *= offset + position - other * step;
                    denominator *= (node - other) * step;
                }
            }
            rows[node][position] = static_cast<float>(numerator) / static_cast<float>(denominator);
        }
    }
    return rows;
}

/// The interpolation of ASTM E2022 between nodes `step` nm apart: quadratic in the first and the last
/// interval of the calculation range, cubic in the others. Calls `visit(node, firstSample, coefficients)` for
/// each node that bears on each interval, both in ascending order.
template <typename Visit>
void ForEachNodeOfEachInterval(std::uint16_t step, Visit visit) {
    // `step` must divide 420 and leave at least two intervals, since the quadratic rows need three
    // nodes. An offset of `step` makes the rows start at the second node.
    const auto first = Weightfactors::GetLagrange2Coeff(step, 0);
    const auto inner = Weightfactors::GetLagrange3Coeff(step, step);
    const auto last = Weightfactors::GetLagrange2Coeff(step, step);
    const int lastInterval = kCalcRange / step - 1;
    for (int interval = 0; interval <= lastInterval; ++interval) {
        const auto& rows = interval == 0 ? first : (interval == lastInterval ? last : inner);
        // Inner intervals begin with the node to their left: at step 10, interval 1 uses nodes 0
        // to 3, and interval 41, the last, nodes 40 to 42.
        int node = std::max(interval - 1, 0);
        for (const auto& coefficients : rows) {
            visit(node++, interval * step, coefficients);
        }
    }
}

/// From the values at the nodes to one for every nm.
std::vector<float> Interpolate(const std::vector<float>& nodes, std::uint16_t step) {
    std::vector<float> samples(kNrOfSamples);
    ForEachNodeOfEachInterval(step, [&](int node, int firstSample, const std::vector<float>& coefficients) {
        for (int i = 0; i < step; ++i) {
            samples[firstSample + i] += coefficients[i] * nodes[node];
        }
    });
    // Intervals exclude their right end, so the loop leaves 780 nm at 0, and the last node
    // supplies it unchanged.
    samples.back() = nodes.back();
    return samples;
}

/// The transpose of `Interpolate`: weighting the nodes with the result equals weighting their interpolation
/// with the samples.
std::vector<float> DistributeOntoNodes(const std::vector<float>& samples, std::uint16_t step) {
    std::vector<float> nodes(kCalcRange / step + 1);
    ForEachNodeOfEachInterval(step, [&](int node, int firstSample, const std::vector<float>& coefficients) {
        nodes[node] += LinAlg::DotProd(coefficients.data(), &samples[firstSample], step);
    });
    nodes.back() += samples.back();
    return nodes;
}

/// The weights of nodes beyond the instrument's range go to its first and last point (ASTM E308).
std::vector<float> FoldOntoPoints(const std::vector<float>& nodes, SpectralGrid grid, int step) {
    // For 400 to 700 nm at 10 nm this is 4: nodes 0 to 4 add up in point 0 and nodes 34 to 42 in
    // point 30. A grid that starts below 360 nm makes it negative, and the points before node 0
    // keep a weight of 0.
    const int nodeOfFirstPoint = (grid.minWavelength - Weightfactors::kMinCalcWavelength) / step;
    std::vector<float> points(grid.nrOfDataPoints);
    for (int node = 0; node < std::ssize(nodes); ++node) {
        points[std::clamp(node - nodeOfFirstPoint, 0, grid.nrOfDataPoints - 1)] += nodes[node];
    }
    return points;
}

int StepOf(SpectralGrid grid) {
    return (grid.maxWavelength - grid.minWavelength) / (grid.nrOfDataPoints - 1);
}

/// Why the grid cannot be weighted, or null.
const char* FindFault(SpectralGrid grid) {
    constexpr int kStart = Weightfactors::kMinCalcWavelength;
    // Has to come before `StepOf`, which divides by the number of points less one.
    if (grid.nrOfDataPoints <= 3) {
        return "Measure conditions: Too few measure data";
    }
    const int step = StepOf(grid);
    // A single interval has too few nodes to interpolate.
    if (grid.maxWavelength <= grid.minWavelength || grid.maxWavelength <= kStart ||
        grid.minWavelength >= Weightfactors::kMaxCalcWavelength || step == kCalcRange) {
        return "Measure conditions: Check bandwidth of measure data";
    }
    if (step == 0 || kCalcRange % step != 0) {
        return "Measure conditions: measure data bandwith conflicts Step size is not a integer.";
    }
    // Both ends must fall on nodes counted from 360 nm. At a step of 20 nm, 380 passes and 370
    // leaves a remainder of 10.
    if ((grid.minWavelength - kStart) % step != 0 || (grid.maxWavelength - kStart) % step != 0) {
        return "Measure conditions: measure data bandwith conflicts with internal calculation bandwith.";
    }
    return nullptr;
}

StandardFilter IlluminantOf(const CVMeasureConditions& conditions) {
    StandardFilter table;
    switch (conditions.GetIllumination().GetIlluminationType()) {
    case IlluminationUserdefined:
        table.SetUserIllumination(conditions);
        return table;
    case IlluminationDxx:
        table.SetDxxIllumination(conditions);
        return table;
    default:
        return OstralFilter::GetIlluFilter(conditions.GetIllumination());
    }
}

float Sum(const std::vector<float>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

}  // namespace

Weightfactors::Weightfactors(const CVMeasureConditions& conditions, SpectralGrid grid) try {
    SetInstrumentData(conditions, grid);
    SetObserver(conditions.GetObserver());
    if (!mEmission) {
        InterpolateIllumination(conditions);
    }
    SetKFactor();
    CalculateWeightfactors();
    CalculateSum();
}
// The handlers of a constructor's function try block rethrow at their end, so a failed step leaves
// no object behind.
OPERATION_BOUNDARY(kScope)

void Weightfactors::ThrowInvalidAxis() try {
    throw OstralException("Invalid Axis", Here(kScope, "operator []"));
}
OPERATION_BOUNDARY(kScope, "operator []")

void Weightfactors::SetInstrumentData(const CVMeasureConditions& conditions, SpectralGrid grid) try {
    if (const char* fault = FindFault(grid)) {
        throw OstralException(fault, Here(kScope));
    }
    mGrid = grid;
    mStepSize = static_cast<std::uint16_t>(StepOf(grid));
    mEmission = conditions.GetIllumination().GetIlluminationType() == IlluminationEmission;
}
OPERATION_BOUNDARY(kScope)

void Weightfactors::SetObserver(CVObserverTYPE observer) try {
    for (std::size_t axis = 0; axis < kNrOfAxes; ++axis) {
        mObserver[axis] = AdjustObserverVector(OstralFilter::GetObserverFilter(observer, axis));
    }
}
OPERATION_BOUNDARY(kScope)

void Weightfactors::InterpolateIllumination(const CVMeasureConditions& conditions) try {
    const StandardFilter table = IlluminantOf(conditions);
    // The illuminant is interpolated at its own step, which need not be the instrument's: daylight
    // at 5 nm has 85 nodes here and yields 421 samples.
    mIllumination = Interpolate(AdjustIlluminationVector(table), table.GetStepSize());
}
OPERATION_BOUNDARY(kScope)

void Weightfactors::SetKFactor() try {
    if (mEmission) {
        mKFactor = kLuminousEfficacy;
        return;
    }
    // Axis 1 is Y, so this factor brings a flat spectrum of 1 to Y = 100: a sum of 2000 gives
    // 0.05.
    const float luminance = LinAlg::DotProd(mIllumination.data(), mObserver[1].data(), kNrOfSamples);
    if (!std::isfinite(luminance) || luminance <= 0.0f) {
        throw OstralException(kUnsupportedIllumination, Here(kScope));
    }
    mKFactor = kWhiteY / luminance;
}
OPERATION_BOUNDARY(kScope)

void Weightfactors::CalculateWeightfactors() try {
    std::vector<float> products(kNrOfSamples);
    for (std::size_t axis = 0; axis < kNrOfAxes; ++axis) {
        for (int i = 0; i < kNrOfSamples; ++i) {
            // Under emission `mIllumination` is empty, so it must not be read.
            products[i] = (mEmission ? 1.0f : mIllumination[i]) * mObserver[axis][i] * mKFactor;
        }
        mWeights[axis] = FoldOntoPoints(DistributeOntoNodes(products, mStepSize), mGrid, mStepSize);

        // A user-defined light can be too faint or too bright for single precision.
        if (!std::isfinite(Sum(mWeights[axis]))) {
            throw OstralException(kUnsupportedIllumination, Here(kScope));
        }
    }
}
OPERATION_BOUNDARY(kScope)

void Weightfactors::CalculateSum() {
    // Emission weights are absolute, so their white, equal energy, has yet to be brought to Y = 100.
    mWhiteScale = mEmission ? kWhiteY / Sum(mWeights[1]) : 1.0f;
    // Y is set to 100 outright instead of summed, which keeps rounding errors out of it. If
    // emission weights added up to 80 in Y, the scale would be 1.25.
    mFilterSum = {Sum(mWeights[0]) * mWhiteScale, kWhiteY, Sum(mWeights[2]) * mWhiteScale};
}

// The shares in which a weight is spread over itself and its neighbours add up to 1, so apart from
// rounding the total is kept and the white point needs no update. A second call would correct
// again.
void Weightfactors::BandpassCorrection() try {
    constexpr float kNeighbour = 0.083f;
    constexpr float kEnd = 1.083f;
    constexpr float kInner = 1.166f;
    for (std::vector<float>& corrected : mWeights) {
        // The copy keeps the neighbours' uncorrected values available while the results are
        // written.
        const std::vector<float> w = corrected;
        const std::size_t last = w.size() - 1;
        corrected[0] = kEnd * w[0] - kNeighbour * w[1];
        for (std::size_t i = 1; i < last; ++i) {
            corrected[i] = kInner * w[i] - kNeighbour * w[i - 1] - kNeighbour * w[i + 1];
        }
        corrected[last] = kEnd * w[last] - kNeighbour * w[last - 1];
    }
}
OPERATION_BOUNDARY(kScope)

void Weightfactors::Round() {
    for (std::vector<float>& weights : mWeights) {
        for (float& weight : weights) {
            // Adds a half and rounds down, so 0.1236 becomes floor(124.1) / 1000 = 0.124. The sums
            // are not taken again and may differ slightly from those of the rounded weights.
            weight = std::floor(1000.0f * weight + 0.5f) / 1000.0f;
        }
    }
}

Weightfactors::Coefficients Weightfactors::GetLagrange2Coeff(std::uint16_t step, std::uint16_t offset) try {
    return LagrangeCoefficients(3, step, offset);
}
OPERATION_BOUNDARY(kScope)

Weightfactors::Coefficients Weightfactors::GetLagrange3Coeff(std::uint16_t step, std::uint16_t offset) try {
    return LagrangeCoefficients(4, step, offset);
}
OPERATION_BOUNDARY(kScope)

std::vector<float> Weightfactors::AdjustIlluminationVector(const StandardFilter& table) try {
    const int step = table.GetStepSize();
    if (table.IsEmpty() || step == 0) {
        throw OstralException(kUnsupportedIllumination, Here(kScope));
    }
    const std::span<const float> values = table.GetFilter();
    // A 5 nm table from 300 nm starts at index 12. A 10 nm table from 380 nm gives -2, and the
    // clamp repeats its first value at 360 and 370 nm.
    const int start = (kMinCalcWavelength - table.GetMinWavelength()) / step;
    std::vector<float> aligned(kCalcRange / step + 1);
    for (int i = 0; i < std::ssize(aligned); ++i) {
        aligned[i] = values[std::clamp(start + i, 0, static_cast<int>(values.size()) - 1)];
    }
    return aligned;
}
OPERATION_BOUNDARY(kScope)

std::vector<float> Weightfactors::AdjustObserverVector(const StandardFilter& table) try {
    const std::span<const float> values = table.GetFilter();
    const int start = kMinCalcWavelength - table.GetMinWavelength();
    std::vector<float> aligned(kNrOfSamples);
    // For a table from 380 nm, `start` is -20 and the loop begins at sample 20, which takes the
    // table's first value. An empty table leaves zeros throughout.
    for (int i = std::max(-start, 0); i < kNrOfSamples && start + i < std::ssize(values); ++i) {
        aligned[i] = values[start + i];
    }
    return aligned;
}
OPERATION_BOUNDARY(kScope)

}  // namespace Corvane::Ostral::Internals

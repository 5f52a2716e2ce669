#include "DeviceDriver/Generic/Calculation/PatchRecognition/FlashRecognition.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

/// Energies that spread less than this are steady light.
constexpr double kMinDeviation = 50.0;
/// Where the searches for the lowest and the highest energy start.
constexpr double kEnergyBound = 1000000.0;

/// The ambient light is the mean of this many readings outside flashes...
constexpr std::size_t kAmbientReadings = 6;
/// ...from this far before the flash on.
constexpr std::size_t kAmbientLead = 3;

double calculateEnergy(const SpectrumData& scan) try {
    const std::vector<float>& values = scan.LoadData();
    return std::accumulate(values.begin(), values.end(), 0.0);
}
OPERATION_BOUNDARY("FlashRecognition")

void requireSameSize(const std::vector<float>& first, const std::vector<float>& second) {
    if (first.size() != second.size()) {
        throw CalculationException("Different vector size", Here("FlashRecognition"));
    }
}

void vectorSum(std::vector<float>& sum, const std::vector<float>& addend) {
    requireSameSize(sum, addend);
    std::ranges::transform(sum, addend, sum.begin(), std::plus());
}

std::vector<float> vectorDifference(const std::vector<float>& first, const std::vector<float>& second) {
    requireSameSize(first, second);
    std::vector<float> difference(first.size());
    std::ranges::transform(first, second, difference.begin(), std::minus());
    return difference;
}

void vectorDivide(std::vector<float>& values, std::size_t divisor) {
    if (divisor == 0) {
        throw CalculationException("Division by zero", Here("FlashRecognition"));
    }
    for (float& value : values) {
        value /= static_cast<float>(divisor);
    }
}

void normalizeTimeBase(std::vector<float>& values, float integrationTime) {
    for (float& value : values) {
        value *= integrationTime;
    }
}

}  // namespace

bool FlashRecognition::Execute(const std::vector<SpectrumData>& scans,
                               std::vector<SpectrumData>& patches) try {
    mFlashFlags.assign(scans.size(), false);
    mEnergies.assign(scans.size(), 0.0);
    mFlashStarts.clear();
    try {
        findFlashes(scans, patches);
        return true;
    } catch (...) {
        RethrowIfThreadIsEnding();
        return false;
    }
}
OPERATION_BOUNDARY("FlashRecognition")

void FlashRecognition::findFlashes(const std::vector<SpectrumData>& scans,
                                   std::vector<SpectrumData>& patches) {
    const double deviation = standardDeviation(analyzeEnergies(scans));
    patches.clear();
    if (deviation < kMinDeviation) {
        return;
    }
    determinFlashArea();
    for (std::size_t flash = 0; flash < numberOfFlashes(); ++flash) {
        std::vector<float> exposure = createFlash(scans, createAmbientLight(scans, flash), flash);
        normalizeTimeBase(exposure, scans.front().GetIntegrationTime());
        // A time that is not finite, or sums beyond the range of a float.
        if (!std::ranges::all_of(exposure, [](float value) { return std::isfinite(value); })) {
            throw CalculationException("Data is not valid", Here("FlashRecognition"));
        }
        patches.emplace_back(std::move(exposure), scans.front().GetIntegrationTime(),
                             scans.front().GetGain());
    }
}

double FlashRecognition::analyzeEnergies(const std::vector<SpectrumData>& scans) try {
    double highest = -kEnergyBound;
    double lowest = kEnergyBound;
    double mean = 0.0;
    for (std::size_t i = 0; i < scans.size(); ++i) {
        mEnergies[i] = calculateEnergy(scans[i]);
        // A value that is not finite would pass into every flash next to it.
        if (!std::isfinite(mEnergies[i])) {
            throw CalculationException("Data is not valid", Here("FlashRecognition"));
        }
        highest = std::max(highest, mEnergies[i]);
        lowest = std::min(lowest, mEnergies[i]);
        mean += mEnergies[i] / static_cast<double>(scans.size());
    }
    mEnergyThreshold = (highest - lowest) / 3.0 + lowest;
    return mean;
}
OPERATION_BOUNDARY("FlashRecognition")

double FlashRecognition::standardDeviation(double mean) const {
    if (mEnergies.size() < 2) {
        // Undefined, so the light does not count as steady and the threshold alone decides.
        return std::numeric_limits<double>::quiet_NaN();
    }
    double squares = 0.0;
    for (const double energy : mEnergies) {
        squares += (energy - mean) * (energy - mean);
    }
    return std::sqrt(squares / static_cast<double>(mEnergies.size() - 1));
}

void FlashRecognition::determinFlashArea() try {
    determinFlashBoundries(Direction::Forward);
    determinFlashBoundries(Direction::Backward);
    for (std::size_t i = 0; i < mFlashFlags.size(); ++i) {
        mFlashFlags[i] = mFlashFlags[i] || isSeed(i);
        if (mFlashFlags[i] && (i == 0 || !mFlashFlags[i - 1])) {
            mFlashStarts.push_back(i);
        }
    }
}
OPERATION_BOUNDARY("FlashRecognition")

// From each seed a flash grows over the peak and down to the next valley. A growth that is still rising
// reaches at least as far as any that has begun to fall, so one sweep that restarts at each seed serves all
// seeds.
void FlashRecognition::determinFlashBoundries(Direction direction) {
    enum class Phase { Outside, Rising, Falling } phase = Phase::Outside;
    const bool forward = direction == Direction::Forward;
    const std::size_t count = mEnergies.size();
    // No growth takes in the first reading.
    const std::size_t end = forward || count == 0 ? count : count - 1;
    for (std::size_t step = 1; step < end; ++step) {
        const std::size_t scan = forward ? step : count - 1 - step;
        const std::size_t previous = forward ? scan - 1 : scan + 1;
        if (isSeed(previous)) {
            phase = Phase::Rising;
        }
        if (phase == Phase::Rising && mEnergies[scan] < mEnergies[previous]) {
            phase = Phase::Falling;
        } else if (phase == Phase::Falling && mEnergies[scan] >= mEnergies[previous]) {
            phase = Phase::Outside;
        }
        mFlashFlags[scan] = mFlashFlags[scan] || phase != Phase::Outside;
    }
}

std::size_t FlashRecognition::getFlashStartPosition(std::size_t flash) const {
    if (flash >= mFlashStarts.size()) {
        throw CalculationException("Flash position not found", Here("FlashRecognition"));
    }
    return mFlashStarts[flash];
}

std::vector<float> FlashRecognition::createAmbientLight(const std::vector<SpectrumData>& scans,
                                                        std::size_t flash) const try {
    const std::size_t start = getFlashStartPosition(flash);
    const std::size_t first = start - std::min(start, kAmbientLead);
    std::vector<float> ambient(scans[first].LoadData().size());
    std::size_t added = 0;
    for (std::size_t i = first; i < scans.size() && added < kAmbientReadings; ++i) {
        if (!mFlashFlags[i]) {
            vectorSum(ambient, scans[i].LoadData());
            ++added;
        }
    }
    vectorDivide(ambient, added);
    return ambient;
}
OPERATION_BOUNDARY("FlashRecognition")

std::vector<float> FlashRecognition::createFlash(const std::vector<SpectrumData>& scans,
                                                 const std::vector<float>& ambient, std::size_t flash) const
    try {
    const std::size_t start = getFlashStartPosition(flash);
    std::vector<float> sum(scans[start].LoadData().size());
    for (std::size_t i = start; i < scans.size() && mFlashFlags[i]; ++i) {
        vectorSum(sum, vectorDifference(scans[i].LoadData(), ambient));
    }
    return sum;
}
OPERATION_BOUNDARY("FlashRecognition")

}  // namespace Corvane::DeviceDriver::Generic::Calculation

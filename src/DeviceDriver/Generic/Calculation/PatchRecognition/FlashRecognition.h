#pragma once

#include <cstddef>
#include <vector>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/Recognition.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// Finds the flashes in a scan of ambient light. A reading's energy is the sum of its values. A flash reaches
/// from the valley before a peak of energy to the valley after it; flashes that share a valley count as one.
class FlashRecognition final : public Recognition {
public:
    /// Gives each flash's exposure: its readings less the ambient light next to it, summed, times the first
    /// reading's integration time. True with an empty list when the light is steady. False when a reading is
    /// unusable or a flash has no ambient light next to it. Takes linear time and reports no progress.
    bool Execute(const std::vector<SpectrumData>& scans, std::vector<SpectrumData>& patches) override;

private:
    enum class Direction { Forward, Backward };

    void findFlashes(const std::vector<SpectrumData>& scans, std::vector<SpectrumData>& patches);

    /// Fills the energies and sets the threshold. Returns the mean energy.
    double analyzeEnergies(const std::vector<SpectrumData>& scans);
    double standardDeviation(double mean) const;

    bool isSeed(std::size_t scan) const { return mEnergies[scan] > mEnergyThreshold; }
    void determinFlashArea();
    void determinFlashBoundries(Direction direction);

    std::size_t numberOfFlashes() const { return mFlashStarts.size(); }
    std::size_t getFlashStartPosition(std::size_t flash) const;

    std::vector<float> createAmbientLight(const std::vector<SpectrumData>& scans, std::size_t flash) const;
    std::vector<float> createFlash(const std::vector<SpectrumData>& scans, const std::vector<float>& ambient,
                                   std::size_t flash) const;

    // The working state of one call.
    std::vector<bool> mFlashFlags;
    std::vector<double> mEnergies;
    std::vector<std::size_t> mFlashStarts;
    double mEnergyThreshold = 0.0;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation

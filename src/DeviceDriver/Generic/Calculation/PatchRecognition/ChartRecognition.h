#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/Recognition.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// What is known about one step, the pair of readings i and i + 1.
struct RecognitionElement {
    /// The step lies inside a patch, not on an edge.
    bool mPatch = false;
    /// The step lies in the useful range and is steady enough to be trusted.
    bool mValid = false;
};

/// Cuts the scan of a reflectance strip into its patches. Neighbouring readings inside a patch have nearly
/// the same colour, and those across an edge differ clearly. Whatever lies before the first and after the
/// last strong edge is paper.
class ChartRecognition final : public Recognition {
public:
    /// False when the scan has fewer than two strong edges, a reading is unusable or a progress callback
    /// throws. True with an empty list when nothing between the edges is steady enough. Takes linear time.
    bool Execute(const std::vector<SpectrumData>& scans, std::vector<SpectrumData>& patches) override;

    // The stages, in the order in which they run. Every list but the scans and the patches has one entry for
    // each step.

    /// The CIEDE2000 difference of each step, and the L* of its first reading.
    static void CreateDifferences(const std::vector<SpectrumData>& scans, std::vector<float>& differences,
                                  std::vector<float>& lightness);

    /// Marks the first and the last strong edge as valid: the ends of the useful range.
    static void EliminateUselessDataAtTheBorder(const std::vector<float>& differences,
                                                std::vector<RecognitionElement>& elements);

    /// The difference above which a step is an edge: a share of the local mean, but no less than noise.
    static void CreateEdgeLevels(const std::vector<float>& differences, const std::vector<float>& lightness,
                                 const std::vector<RecognitionElement>& elements, std::vector<float>& levels);

    /// Marks the useful range as valid, and the runs of steps that have an edge on both sides as patches.
    static void DetectEdges(const std::vector<float>& differences, const std::vector<float>& levels,
                            std::vector<RecognitionElement>& elements);

    /// Drops runs that are much shorter than both their neighbours.
    static void EliminateWrongPatches(std::vector<RecognitionElement>& elements);

    /// Marks the steps of patches that differ by more than noise as not valid.
    static void EliminateInstablePatches(const std::vector<float>& differences,
                                         const std::vector<float>& lightness,
                                         std::vector<RecognitionElement>& elements);

    /// Replaces `patches` with the mean of the quietest readings of each run.
    static void ExtractPatches(const std::vector<float>& differences,
                               const std::vector<RecognitionElement>& elements,
                               const std::vector<SpectrumData>& scans, std::vector<SpectrumData>& patches);

    /// The mean of both readings of each of the steps whose difference is at most the threshold. A reading
    /// between two such steps counts twice.
    static SpectrumData ExtractCurrentValley(const std::vector<float>& differences, float threshold,
                                             std::size_t start, std::size_t count,
                                             const std::vector<SpectrumData>& scans);

    /// Takes its length, gain and integration time from the first reading.
    static SpectrumData CreateMeanValue(std::span<const SpectrumData* const> readings);

    // The first and the last valid step. Both throw `CalculationException` when there is none.
    static std::size_t GetStartPosition(const std::vector<RecognitionElement>& elements);
    static std::size_t GetEndPosition(const std::vector<RecognitionElement>& elements);

private:
    /// The difference that noise alone may cause at this L*.
    static float GetLightnessFloor(float lightness);
    /// The same floor for the edge levels, rounded in the order of their own formula, which a level may
    /// differ from in its last bit.
    static float GetEdgeLevelFloor(float lightness);

    /// The highest difference among a run's quietest stable steps, given in any order.
    static float GetValleyThreshold(std::vector<float>& stable);

    /// A difference above this is a strong edge.
    static constexpr float mEdgeThreshold = 2.0f;
    /// The window of the local mean, as a share of the useful range.
    static constexpr float mWindowRatio = 0.2f;
    /// The share of the local mean that makes an edge.
    static constexpr float mLevelFactor = 0.6f;
    /// The difference that noise may cause on white.
    static constexpr float mLevelOffset = 0.2f;
    /// How much more it may cause on black.
    static constexpr float mLightnessFactor = 1.8f;
    /// A run is spurious when both neighbours are this many times as long...
    static constexpr std::size_t mNeighbourRatio = 4;
    /// ...and it has no more steps than this.
    static constexpr std::size_t mMaxShortRun = 3;
    /// The quietest share of a run's steps, whose readings are averaged.
    static constexpr float mQuantile = 0.5f;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation

#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Densitometry/CVDensity.h"

namespace Corvane::Ostral::Internals {

/// The kind of a field in a colour bar. Recognition goes by the densities alone, so no kinds are defined.
enum class FieldTYPE : std::int32_t {};

/// One entry of a dot-gain table.
struct AutoTableTYPE {
    /// The measured dot area less the nominal tone value, in percentage points.
    float fDotGain = 0.0f;
    std::int32_t bValid = 0;
};

/// Densities and print measures of reflectance spectra. Every white base but `WhiteBaseAbsolute` is relative
/// to the process-wide paper white, and gives false without a valid one. Expects one calling thread.
class DensityCalculator {
public:
    static constexpr std::size_t kNrOfPhysicalFilters = PhysicalFilterND0 + 1;
    static constexpr std::size_t kNrOfStandards = DensityStdUser + 1;
    static constexpr std::size_t kNrOfTintSteps = 3;

    DensityCalculator() = delete;

    // Densities. A channel or band without a positive, finite reflectance gets `kFailedDensity`, which alone
    // does not make the result false.

    /// Leaves the absolute densities when the paper white is missing.
    static bool GetDensityVector(const CVSpectrum& spectrum, CVDensityStdTYPE standard,
                                 CVWhiteBaseTYPE whiteBase, CVDensity& densities);

    /// Also applies the calibration of the spectrum's physical filter. Offsets cancel out of relative
    /// densities.
    static bool GetDensityVectorWithSlope(const CVSpectrum& spectrum, CVDensityStdTYPE standard,
                                          CVWhiteBaseTYPE whiteBase, CVDensity& densities);

    /// The channel of the highest density, but the visual one for a grey, black or nearly white sample.
    static CVDensFilterTYPE GetDensityFilter(const CVDensity& densities);

    /// Cyan, magenta and yellow, the highest first.
    static std::array<float, 3> SortColorDensities(const CVDensity& densities);

    /// The calibrated density of the given channel or, if automatic, of the one that it chooses and writes
    /// back. A failure gives `kFailedDensity` and `DensFilterUndefined`.
    static bool GetDensity(const CVSpectrum& spectrum, CVDensityStdTYPE standard, CVWhiteBaseTYPE whiteBase,
                           float& density, CVDensFilterTYPE& channel, bool automatic);

    /// The density of each band. A failure leaves `densities` alone.
    static bool GetDensitySpectrum(const CVSpectrum& spectrum, CVWhiteBaseTYPE whiteBase,
                                   SpectralValues& densities);

    /// The highest band density from 410 to 700 nm; of equal ones, that nearest 550 nm. A failure gives
    /// `kFailedDensity` at 0 nm.
    static bool GetMaxDensity(const CVSpectrum& spectrum, CVWhiteBaseTYPE whiteBase, float& density,
                              std::uint16_t& wavelength);

    // Calibration: a slope and an offset for each physical filter, standard and channel, at first 1 and 0. A
    // filter or standard outside the table is refused with `OstralException`.

    static void InitializeDensityCalibration();
    static void ResetDensityCalibration(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard);

    static ChannelValues GetDensitySlope(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard);
    static void SetDensitySlope(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard,
                                const ChannelValues& slopes);
    static ChannelValues GetDensityOffset(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard);
    static void SetDensityOffset(CVPhysicalFilterTYPE filter, CVDensityStdTYPE standard,
                                 const ChannelValues& offsets);

    // Print measures, as fractions that are not clamped. Each gives false, with its result unchanged, for an
    // undefined filter mode, when a density that it needs has failed, or when it would not be finite.

    /// Murray-Davies, relative to the paper and uncalibrated. 0 when the solid hardly differs from the paper.
    /// A solid that reflects nothing is no failure. In Auto, solid and tint each take their own channel.
    static bool GetDotArea(const CVSpectrum& solid, const CVSpectrum& tint, CVDensityStdTYPE standard,
                           DensityFilterModeTYPE mode, float& area);

    /// The same after Yule and Nielsen, whose factor `n` must not be 0.
    static bool GetDotArea(const CVSpectrum& solid, const CVSpectrum& tint, CVDensityStdTYPE standard,
                           DensityFilterModeTYPE mode, float n, float& area);

    /// (solid - tint) / solid, calibrated. In Max it is uncalibrated, and the solid always relative to the
    /// paper.
    static bool GetContrast(const CVSpectrum& solid, const CVSpectrum& tint, CVDensityStdTYPE standard,
                            CVWhiteBaseTYPE whiteBase, DensityFilterModeTYPE mode, float& contrast);

    /// Preucil's (overprint - first) / second, relative to the paper and uncalibrated. In Auto and Max the
    /// second ink decides where all three are read.
    static bool GetTrapping(const CVSpectrum& first, const CVSpectrum& second, const CVSpectrum& overprint,
                            CVDensityStdTYPE standard, DensityFilterModeTYPE mode, float& trapping);

    /// False in Max, which needs spectra.
    static bool GetTrapping(const CVDensity& first, const CVDensity& second, const CVDensity& overprint,
                            DensityFilterModeTYPE mode, float& trapping);

    /// The lowest colour density over the highest.
    static bool GetGreyness(const CVSpectrum& sample, CVDensityStdTYPE standard, CVWhiteBaseTYPE whiteBase,
                            float& greyness, bool calibrated);

    /// (middle - lowest) / (highest - lowest) of the colour densities; 0 for a neutral sample.
    static bool GetHueError(const CVSpectrum& sample, CVDensityStdTYPE standard, CVWhiteBaseTYPE whiteBase,
                            float& hueError, bool calibrated);

    /// Records the dot gain of a neutral field or a single ink's tint in the table, at 4 * (step - 1) +
    /// channel. Any other field is passed over with a true result. `solids[c]` is the reference for channel
    /// c, and `nominals[1]` to `nominals[3]` are the tone values of the steps in per cent. The field type and
    /// the channel are not read. `densities` receives the sample's own, relative to the paper and
    /// uncalibrated.
    static bool RecognizeColorField(std::span<const CVDensity, kNrOfChannels> solids,
                                    const CVSpectrum& sample, CVDensityStdTYPE standard,
                                    std::span<const float, kNrOfTintSteps + 1> nominals, FieldTYPE fieldType,
                                    CVDensFilterTYPE channel, CVDensity& densities,
                                    std::span<AutoTableTYPE, kNrOfTintSteps * kNrOfChannels> table);
};

}  // namespace Corvane::Ostral::Internals

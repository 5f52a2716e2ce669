/*
 * Gives the densitometry tests a known starting point and inputs whose results can be worked out
 * by hand. The fixture clears the process-wide paper white, density calibration and user filter
 * before and after a test, so no test inherits another's settings. The builders make spectra from
 * flat values or block dyes, and wrap densities and measure conditions for the calls under test. A
 * derived fixture that overrides SetUp has to run this one first, since it would wipe whatever was
 * set earlier.
 */
#pragma once

#include <cmath>

#include <gmock/gmock.h>

#include "Ostral/DensityService.h"
#include "Ostral/Internals/Colorimetry/BaseCalculator.h"
#include "Ostral/Internals/Densitometry/DensityCalculator.h"
#include "Ostral/OstralException.h"
#include "Support/Expect.h"

namespace Corvane::Ostral::Internals {

/// Every test starts and ends with the process-wide state as it is in a new process.
class DensityFixture : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        BaseCalculator::SetPaperWhitePointer({});
        DensityCalculator::InitializeDensityCalibration();
        DensityService::SetUserdefinedFilter(std::vector<CVSpectrum>(4));
    }
};

inline CVSpectrum Flat(float reflectance) {
    return CVSpectrum(std::vector(kNrOfDataPoints, reflectance));
}

// Integer division finds the band: 620 nm is (620 - 380) / 10 = 24. The wavelength has to lie on
// that grid; 625 would silently change band 24 too.
inline CVSpectrum With(CVSpectrum spectrum, std::uint16_t wavelength, float reflectance) {
    spectrum[(wavelength - 380) / 10] = reflectance;
    return spectrum;
}

/// Block dyes on a flat base: under both DIN standards their densities against that base are exactly these.
inline CVSpectrum Inks(float cyan, float magenta, float yellow, float base = 1.0f) {
    CVSpectrum spectrum;
    for (std::size_t band = 0; band < kNrOfDataPoints; ++band) {
        const std::size_t wavelength = 380 + 10 * band;
        // A density d leaves 10^-d of the base, so 1.0 on a base of 0.9 reflects 0.09.
        spectrum[band] = base * std::pow(10.0f, -(wavelength < 490   ? yellow
                                                  : wavelength < 580 ? magenta
                                                                     : cyan));
    }
    return spectrum;
}

inline CVDensity Densities(float visual, float cyan, float magenta, float yellow) {
    return {visual, cyan, magenta, yellow, {}, DensityStdDIN, {}};
}

inline CVMeasureConditions Conditions(CVWhiteBaseTYPE whiteBase, DensityFilterModeTYPE mode,
                                      CVDensityStdTYPE standard = DensityStdDIN) {
    CVMeasureConditions conditions;
    conditions.SetWhiteBase(whiteBase);
    conditions.SetDensityFilterMode(mode);
    conditions.SetDensityStandard(standard);
    return conditions;
}

inline constexpr std::array kAllModes = {DensityFilterModeBlack,   DensityFilterModeCyan,
                                         DensityFilterModeMagenta, DensityFilterModeYellow,
                                         DensityFilterModeMax,     DensityFilterModeAuto};

}  // namespace Corvane::Ostral::Internals

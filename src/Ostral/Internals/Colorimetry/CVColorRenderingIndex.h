#pragma once

#include <string>
#include <vector>

#include "Ostral/CVColorVector.h"
#include "Ostral/CVSpectrum.h"

namespace Corvane::Ostral::Internals {

/// The general colour rendering index Ra, by the test-colour method of CIE 13.3. From 5000 K up the reference
/// is the nearest of D50, D55, D65 and D75, where the standard has daylight of the light's own temperature.
class CVColorRenderingIndex {
public:
    /// A whole number. `valid` tells whether the light lies within 0.0054 of its reference in the 1960 UCS
    /// diagram; `referenceName` is empty unless that is a daylight. A light without an index gives 0,
    /// invalid.
    static double CalcCRI(const CVSpectrum& test, bool& valid, std::string& referenceName);

    // The steps of the method. A UCS vector is (Y, u, v), a uniform vector (W*, U*, V*) of 1964.

    /// CIEXYZ of a light for the 2° observer.
    static CVMeasureConditions standardMeasureConditions();

    /// Replaces the first `count` spectra by daylights or test colours. Throws `std::out_of_range` when the
    /// vector or the table holds fewer.
    static void ReadSamples(std::vector<CVSpectrum>& spectra, int count, bool daylights);

    static void CalcBlackbodySpectrum(double temperature, CVSpectrum& spectrum);

    /// The stored daylight nearest to the test light in chromaticity, whatever the temperature.
    static void CalcDaylightSpectrum(double temperature, CVSpectrum& spectrum, const CVSpectrum& test,
                                     std::string& name);

    // Of a light, or of a sample under a light that gives the perfect white Y = 100.
    static void CalcXYZ(const CVSpectrum& light, CVColorVector& xyz);
    static void CalcXYZ(const CVSpectrum& sample, const CVSpectrum& light, CVColorVector& xyz);
    static void CalcUCS(const CVSpectrum& light, CVColorVector& ucs);
    static void CalcUCS(const CVSpectrum& sample, const CVSpectrum& light, CVColorVector& ucs);

    static void CalcUCS(const CVColorVector& xyz, CVColorVector& ucs);

    /// (Y, c, d) of the von Kries transform.
    static void CalcAdaptationFactors(const CVColorVector& ucs, CVColorVector& factors);

    /// Shifts a sample's chromaticity to what it looks like to an eye adapted to the reference.
    static void CalcAdaptation(CVColorVector& sample, const CVColorVector& testLight,
                               const CVColorVector& reference);

    static void CalcUniformNormalize(const CVColorVector& sample, const CVColorVector& white,
                                     CVColorVector& uniform);

    /// Between uniform vectors.
    static double CalcDeltaE(const CVColorVector& a, const CVColorVector& b);

    /// Between the chromaticities of UCS vectors.
    static double CalcUVDifference(const CVColorVector& a, const CVColorVector& b);

    static constexpr double sqr(double x) { return x * x; }

private:
    /// A light with its UCS vector.
    struct Light {
        explicit Light(const CVSpectrum& emission) : spectrum(emission) { CalcUCS(spectrum, ucs); }

        CVSpectrum spectrum;
        CVColorVector ucs;
    };

    static Light ChooseReference(float temperature, const CVSpectrum& test, std::string& name);
    static double SpecialIndex(const CVSpectrum& sample, const Light& test, const Light& reference);
    static double MeanIndex(const Light& test, const Light& reference);
};

}  // namespace Corvane::Ostral::Internals

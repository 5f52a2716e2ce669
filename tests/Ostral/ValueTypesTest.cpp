/*
 * Checks the values that carry measure conditions along with their numbers: spectra, color vectors
 * and samples, which hold a list of spectra. The helpers give most of them conditions other than
 * the initial ones, so that a result which lost its conditions compares unequal. The numbers are
 * small enough to follow by hand.
 */
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "Ostral/CVColorVector.h"
#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/CVSample.h"
#include "Ostral/OstralException.h"
#include "Support/Expect.h"

namespace Corvane::Ostral {
namespace {

using Internals::CVSample;

CVMeasureConditions Through(CVPhysicalFilterTYPE filter, CVObserverTYPE observer = ObserverTwoDegree) {
    CVMeasureConditions conditions;
    conditions.SetPhysicalFilter(filter);
    conditions.SetObserver(observer);
    return conditions;
}

CVSpectrum Flat(float level) {
    return CVSpectrum(std::vector(36, level), Through(PhysicalFilterPol));
}

TEST(CVSpectrum, TakesTheFirst36ValuesAndRefusesFewer) {
    std::vector<float> values(40);
    std::iota(values.begin(), values.end(), 1.0f);
    const CVSpectrum spectrum(values);

    values.resize(36);
    EXPECT_EQ(spectrum.GetValues(), values);
    EXPECT_EQ(spectrum, CVSpectrum(values, {}));
    EXPECT_NE(spectrum, CVSpectrum(values, Through(PhysicalFilterPol)));

    values.resize(35);
    EXPECT_FAILURE(CVSpectrum(values), OstralException, "Too few values for a spectrum");
}

TEST(CVSpectrum, IsValidWithOneValueAboveZero) {
    EXPECT_FALSE(CVSpectrum().IsValid());
    // NaN compares false with everything, so it does not count as above zero.
    EXPECT_FALSE(Flat(NAN).IsValid());

    CVSpectrum spectrum = Flat(-1.0f);
    EXPECT_FALSE(spectrum.IsValid());
    spectrum[35] = 0.001f;
    EXPECT_TRUE(spectrum.IsValid());
}

TEST(CVSpectrum, ConvertsBetweenIndexAndWavelength) {
    // The index is (wavelength - 380) / 10 without its remainder, so 389 gives 0 and 739 gives 35.
    // Anything outside 380 to 739 also gives 0, which a caller cannot tell from a true first
    // index.
    const std::pair<std::uint16_t, int> indices[] = {{0, 0},    {379, 0},  {389, 0}, {390, 1},
                                                     {700, 32}, {739, 35}, {740, 0}, {65535, 0}};
    for (const auto& [wavelength, index] : indices) {
        EXPECT_EQ(CVSpectrum::GetArrayIndex(wavelength), index) << wavelength;
    }
    EXPECT_EQ(CVSpectrum::GetWaveLength(0), 380);
    EXPECT_EQ(CVSpectrum::GetWaveLength(35), 730);
    EXPECT_EQ(CVSpectrum::GetWaveLength(36), 0);
}

TEST(CVColorVector, HoldsUpToFourComponents) {
    // Components that are not given are zero, and -0.0f equals 0.0f, so values are compared and
    // not their bits.
    EXPECT_EQ(CVColorVector(std::vector{1.0f, 2.0f}, {}), CVColorVector(1.0f, 2.0f, -0.0f, {}));
    EXPECT_NE(CVColorVector(std::vector(4, 1.0f), {}), CVColorVector(1.0f, 1.0f, 1.0f, {}));
    EXPECT_FAILURE(CVColorVector(std::vector(5, 1.0f), {}), OstralException,
                   "Too many values for a color vector");
}

TEST(CVColorVector, CalculatesOnAllFourComponentsAndKeepsItsConditions) {
    const CVMeasureConditions own = Through(PhysicalFilterUVCut);
    const CVColorVector other(std::vector{1.0f, 2.0f, 3.0f, 4.0f}, {});
    CVColorVector vector(std::vector{2.0f, 4.0f, 7.0f, 14.0f}, own);

    vector -= other;
    // The difference is (1, 2, 4, 10), and the root of 1 + 4 + 16 + 100 is 11. Without the fourth
    // component it would be the root of 21.
    EXPECT_EQ(vector.Length(), 11.0f);
    vector *= other;
    EXPECT_EQ(vector, CVColorVector(std::vector{1.0f, 4.0f, 12.0f, 40.0f}, own));
}

TEST(CVColorVector, TakesThePhysicalFilterFromAnotherSetEvenItsOwn) {
    CVColorVector vector;
    vector.SetMeasureConditions(Through(PhysicalFilterPol, ObserverUndefined), Through(PhysicalFilterUVCut));
    EXPECT_EQ(vector.GetMeasureConditions(), Through(PhysicalFilterPol));

    // The first argument supplies the filter and the second all the rest. Here the first is the
    // vector's own set, so its filter must be read before it is overwritten.
    vector.SetMeasureConditions(vector.GetMeasureConditions(), Through(PhysicalFilterNo, ObserverTenDegree));
    EXPECT_EQ(vector.GetMeasureConditions(), Through(PhysicalFilterPol, ObserverTenDegree));
}

TEST(CVSample, ItsValueIsItsFirstSpectrum) {
    CVSample sample;
    CVSpectrum value = Flat(0.5f);
    EXPECT_FALSE(sample.GetSpectrum({}, value));
    EXPECT_EQ(value, Flat(0.5f));
    EXPECT_EQ(sample, CVSample());

    sample.SetSpectrum(Flat(0.1f));
    const CVSample single = sample;
    sample.SetSpectrum(Flat(0.2f));
    EXPECT_TRUE(sample.GetSpectrum({}, value));
    EXPECT_EQ(value, Flat(0.1f));
    // One sample holds two spectra and the other one, yet they are equal because the first
    // spectrum alone is compared.
    EXPECT_EQ(sample, single);
    EXPECT_NE(sample, CVSample());
    EXPECT_NE(CVSample(), sample);
}

TEST(CVSample, AppendsAnotherSampleOrItselfOnce) {
    CVSample sample;
    sample.SetSpectrum(Flat(0.1f));
    CVSample other;
    other.SetSpectrum(Flat(0.2f));
    other.SetSpectrum(Flat(0.3f));

    EXPECT_EQ(sample.AddSample(other), 3);
    // Three spectra become six: appending a sample to itself must stop at the count it had at the
    // start.
    EXPECT_EQ(sample.AddSample(sample), 6);
    EXPECT_EQ(*sample.FindSpectrum(), Flat(0.1f));
    EXPECT_NE(sample, other);
}

}  // namespace
}  // namespace Corvane::Ostral

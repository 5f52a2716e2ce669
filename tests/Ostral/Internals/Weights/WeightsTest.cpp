/*
 * Checks the weights that turn a reflectance spectrum into X, Y and Z, from the illuminant and
 * observer tables through interpolation to the finished sums. Conditions built by small helpers go
 * into Weightfactors, whose results are compared with known white points, a sum in steps of one
 * nanometre, or values worked out by hand. The later tests cover the daylight formula, the cache
 * that holds the weights for the current light and observer, and the filter and matrix helpers. A
 * wrong light, observer or grid has to end in an exception, not in unusable weights.
 */
#include <cmath>
#include <numeric>

#include <gmock/gmock.h>

#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Tables/CieIlluminants.h"
#include "Ostral/Internals/Tables/CieObservers.h"
#include "Ostral/Internals/Weights/Filter.h"
#include "Ostral/Internals/Weights/OstralFilter.h"
#include "Ostral/OstralException.h"
#include "Support/Expect.h"

namespace Corvane::Ostral::Internals {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Not;
using testing::Pointwise;
using Utilities::Exceptions::NullPointerException;
using Xyz = std::array<float, 3>;

// Goes through the text form of the illumination, so parsing the name is part of what these tests
// exercise.
CVMeasureConditions Under(std::string_view illumination, CVObserverTYPE observer = ObserverTwoDegree) {
    CVMeasureConditions conditions;
    conditions.SetMeasureCondition(agIlluminationKey, illumination);
    conditions.SetObserver(observer);
    return conditions;
}

CVMeasureConditions LitBy(const std::vector<float>& light) {
    CVMeasureConditions conditions;
    conditions.SetUserdefinedIllumination(CVSpectrum(light));
    return conditions;
}

/// Past the checks that a text would meet.
CVMeasureConditions Unchecked(CVIlluminationTYPE type, std::uint8_t lamp, std::int16_t kelvins) {
    CVIllumination illumination(type);
    illumination.SetFluorescence(lamp);
    illumination.SetColorTemperature(kelvins);
    CVMeasureConditions conditions;
    conditions.SetIllumination(illumination);
    return conditions;
}

Xyz Weigh(const Weightfactors& weights, const std::vector<float>& spectrum) {
    Xyz xyz{};
    for (std::size_t axis = 0; axis < xyz.size(); ++axis) {
        // Reads as many weights as the spectrum has values, so the spectrum has to match the grid
        // the weights were built for.
        xyz[axis] = std::inner_product(spectrum.begin(), spectrum.end(), weights[axis], 0.0f);
    }
    return xyz;
}

// Takes both Weightfactors and OstralFilter, which share GetFilterSum.
Xyz WhiteOf(const auto& weights) {
    return {weights.GetFilterSum(0), weights.GetFilterSum(1), weights.GetFilterSum(2)};
}

auto IsNear(const Xyz& expected, float tolerance = 0.01f) {
    return Pointwise(FloatNear(tolerance), expected);
}

// A perfect white on the default grid of 36 bands, 380 to 730 nm in steps of 10.
const std::vector<float> kFlat(36, 1.0f);
constexpr Xyz kWhiteD65 = {95.047f, 100.0f, 108.883f};
constexpr Xyz kWhiteA = {109.850f, 100.0f, 35.585f};

TEST(Weightfactors, GiveThePublishedWhitePoints) {
    const std::pair<CVMeasureConditions, Xyz> cases[] = {
        {Under("D65"), kWhiteD65},
        {Under("D65", ObserverTenDegree), {94.811f, 100.0f, 107.305f}},
        {Under("D50"), {96.422f, 100.0f, 82.522f}},
        {Under("A"), kWhiteA},
        {Under("C"), {98.073f, 100.0f, 118.232f}},
        {Under("F2"), {99.186f, 100.0f, 67.397f}},
        {Under("F11"), {100.963f, 100.0f, 64.353f}},
    };
    for (const auto& [conditions, white] : cases) {
        SCOPED_TRACE(conditions.GetMeasureCondition(agIlluminationKey));
        const Weightfactors weights(conditions);
        EXPECT_THAT(WhiteOf(weights), IsNear(white));
        // A perfect reflector has to have the colour of the light itself, so weighing it and
        // asking for the sums must agree.
        EXPECT_THAT(Weigh(weights, kFlat), IsNear(white));
    }
}

// The figures of CIE 15, which prints four decimals for the lamps.
TEST(Weightfactors, GiveThePublishedChromaticitiesOfTheOtherIlluminants) {
    const std::tuple<const char*, float, float> cases[] = {
        {"B", 0.3484f, 0.3516f},   {"D55", 0.3324f, 0.3474f}, {"D75", 0.2990f, 0.3149f},
        {"F1", 0.3131f, 0.3371f},  {"F3", 0.4091f, 0.3941f},  {"F4", 0.4402f, 0.4031f},
        {"F5", 0.3138f, 0.3452f},  {"F6", 0.3779f, 0.3882f},  {"F7", 0.3129f, 0.3292f},
        {"F8", 0.3458f, 0.3586f},  {"F9", 0.3741f, 0.3727f},  {"F10", 0.3458f, 0.3588f},
        {"F12", 0.4370f, 0.4042f},
    };
    for (const auto& [name, x, y] : cases) {
        const Xyz white = WhiteOf(Weightfactors(Under(name)));
        // Dividing by X + Y + Z removes the scale, which leaves the chromaticities x and y to
        // compare.
        const float sum = white[0] + white[1] + white[2];
        EXPECT_NEAR(white[0] / sum, x, 1.5e-4f) << name;
        EXPECT_NEAR(white[1] / sum, y, 1.5e-4f) << name;
    }
}

TEST(Weightfactors, UnderEmissionAreAbsoluteWithEqualEnergyAsTheirWhite) {
    const Weightfactors weights(Under("Emission"));
    // Without scaling to Y = 100, the flat spectrum gives the plain sums. The white is these times
    // the white scale: 72.989 * 1.3702 = 100.008.
    EXPECT_THAT(Weigh(weights, kFlat), IsNear({72.989f, 72.983f, 73.007f}));
    EXPECT_THAT(WhiteOf(weights), IsNear({100.008f, 100.0f, 100.033f}));
    EXPECT_NEAR(weights.GetWhiteScale(), 100.0f / 72.983f, 1e-4f);
    EXPECT_EQ(Weightfactors(Under("D65")).GetWhiteScale(), 1.0f);
}

TEST(Weightfactors, GiveTheColourOfARamp) {
    std::vector<float> ramp;
    for (int i = 0; i < 36; ++i) {
        // Rises from 0.1 to 0.8, so weights assigned to the wrong bands show up, which a flat
        // spectrum would hide.
        ramp.push_back(0.1f + 0.02f * static_cast<float>(i));
    }
    EXPECT_THAT(Weigh(Weightfactors(Under("D65")), ramp), IsNear({45.006f, 45.356f, 27.349f}));
}

TEST(Weightfactors, AgreeOnAnyGridWithASumOverEveryNanometre) {
    // Smooth on purpose: the weights interpolate between grid points and can match the fine sum
    // only if the curve has no detail narrower than the grid.
    const auto reflectance = [](int nm) { return 0.1 + 0.8 * std::exp(-std::pow((nm - 520) / 70.0, 2)); };
    const auto sum = [&](const auto& matching, int lastNm, bool ofWhite) {
        double total = 0.0;
        for (int nm = 360; nm <= lastNm; ++nm) {
            total += (ofWhite ? 1.0 : reflectance(nm)) * psCIE_Illum_D65.At(nm) * matching.At(nm);
        }
        return static_cast<float>(total);
    };
    // Scales the perfect white to Y = 100; the same factor then applies to all three axes.
    const float k = 100.0f / sum(psCIE_Observ_y2, 780, true);
    const Xyz expected = {k * sum(psCIE_Observ_x2, 780, false), k * sum(psCIE_Observ_y2, 780, false),
                          k * sum(psCIE_Observ_z2, 650, false)};

    // The steps are 10, 5 and 10 nm. The second grid covers exactly the summed range, 360 to 780
    // nm, and the third extends beyond it at both ends.
    for (const SpectralGrid grid : {SpectralGrid{}, {85, 360, 780}, {51, 320, 820}}) {
        const int step = (grid.maxWavelength - grid.minWavelength) / (grid.nrOfDataPoints - 1);
        std::vector<float> spectrum;
        for (int nm = grid.minWavelength; nm <= grid.maxWavelength; nm += step) {
            spectrum.push_back(static_cast<float>(reflectance(nm)));
        }
        EXPECT_THAT(Weigh(Weightfactors(Under("D65"), grid), spectrum), IsNear(expected))
            << grid.nrOfDataPoints;
    }
}

TEST(Weightfactors, TakeAUserLightAtAnyScale) {
    std::vector<float> light;
    for (int nm = 380; nm <= 730; nm += 10) {
        // The factor 0.003 has to cancel out when the weights are scaled to Y = 100.
        light.push_back(0.003f * psCIE_Illum_A.At(nm));
    }
    EXPECT_THAT(WhiteOf(Weightfactors(LitBy(light))), IsNear(kWhiteA));
}

TEST(Weightfactors, RefuseConditionsWithoutUsableLight) {
    // The lamps run from 1 to 12, so 0 and 13 lie just outside, and 1999 K is just below the 2000
    // K used further down. A light of 1e38 overflows a float when summed; one of 1e-42 is so small
    // that the factor bringing it to 100 overflows.
    const CVMeasureConditions cases[] = {
        Under("Undefined"),
        Unchecked(IlluminationFxx, 0, 0),
        Unchecked(IlluminationFxx, 13, 0),
        Unchecked(IlluminationDxx, 0, 0),
        Unchecked(IlluminationDxx, 0, 1999),
        LitBy(std::vector(36, 0.0f)),
        LitBy(std::vector(36, -1.0f)),
        LitBy(std::vector(36, NAN)),
        LitBy(std::vector(36, 1e38f)),
        LitBy(std::vector(36, 1e-42f)),
    };
    for (const CVMeasureConditions& conditions : cases) {
        // The pointer difference is the index of the row, since the rows have no names.
        EXPECT_FAILURE(Weightfactors(conditions), OstralException, "Unsupported Illumination type")
            << "case " << &conditions - cases;
    }
    // Asks for a user light without supplying its spectrum, which is reported by a different
    // exception type from an unusable light.
    EXPECT_THROW(Weightfactors(Under("Userdefined")), NullPointerException);
    EXPECT_FAILURE(Weightfactors(Under("A", ObserverUndefined)), OstralException,
                   "Unsupported Observer type");
}

TEST(Weightfactors, RefuseAGridThatDoesNotFit) {
    // The third row has enough points and fails for its range. The fifth has a step of 350 / 15
    // and the sixth one of 10 / 35, neither of them whole. The last has a whole step of 10 nm, but
    // its points fall on 385, 395 and so on, between the tens.
    const std::pair<SpectralGrid, std::string> cases[] = {
        {{3, 380, 400}, "Too few measure data"},
        {{36, 730, 380}, "Check bandwidth of measure data"},
        {{4, 780, 810}, "Check bandwidth of measure data"},
        {{4, 360, 1620}, "Check bandwidth of measure data"},
        {{16, 380, 730}, "measure data bandwith conflicts Step size is not a integer."},
        {{36, 380, 390}, "measure data bandwith conflicts Step size is not a integer."},
        {{36, 385, 735}, "measure data bandwith conflicts with internal calculation bandwith."},
    };
    for (const auto& row : cases) {
        EXPECT_FAILURE(Weightfactors({}, row.first), OstralException, "Measure conditions: " + row.second);
    }
}

TEST(Weightfactors, BandpassCorrectionUndoesTheBlurOfATriangularSlit) {
    // Such a slit adds a twelfth of the second difference to what is measured.
    const auto truth = [](int i) { return 0.5f + 0.4f * std::sin(0.5f * static_cast<float>(i)); };
    std::vector<float> sharp;
    std::vector<float> blurred;
    for (int i = 0; i < 36; ++i) {
        sharp.push_back(truth(i));
        blurred.push_back(truth(i) + (truth(i - 1) - 2.0f * truth(i) + truth(i + 1)) / 12.0f);
    }
    Weightfactors weights(Under("D65"));
    // Taken before the correction, which changes the weights in place.
    const Xyz expected = Weigh(weights, sharp);
    // Makes sure the blur matters: if it shifted the result by less than the tolerance, the check
    // after the correction would prove nothing.
    EXPECT_THAT(Weigh(weights, blurred), Not(IsNear(expected, 0.2f)));

    weights.BandpassCorrection();
    EXPECT_THAT(Weigh(weights, blurred), IsNear(expected, 0.02f));
    // A flat spectrum has no second difference, so the correction has to leave the white point
    // alone.
    EXPECT_THAT(Weigh(weights, kFlat), IsNear(kWhiteD65));
}

TEST(Weightfactors, RoundToTheNearestThousandth) {
    const Weightfactors exact(Under("F11"));
    Weightfactors rounded = exact;
    rounded.Round();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < 36; ++i) {
            // Compares with the unrounded copy, because Round overwrites the weights it is called
            // on.
            EXPECT_FLOAT_EQ(rounded[axis][i], std::round(1000.0f * exact[axis][i]) / 1000.0f);
        }
    }
}

TEST(Weightfactors, InterpolateWithLagrangePolynomials) {
    // Collects the weights of all nodes for one position within the interval; they add up to 1.
    const auto at = [](const Weightfactors::Coefficients& rows, int position) {
        std::vector<float> column;
        for (const auto& row : rows) {
            column.push_back(row.at(position));
        }
        return column;
    };
    // Position 1 of 5 is x = 0.2 on the nodes 0, 1 and 2: 0.8 * 1.8 / 2 = 0.72, 0.2 * 1.8 = 0.36
    // and 0.2 * -0.8 / 2 = -0.08.
    EXPECT_THAT(at(Weightfactors::GetLagrange2Coeff(5, 0), 1), ElementsAre(0.72f, 0.36f, -0.08f));
    // The second argument shifts the position: (5 + 10) / 10 puts x at 1.5, in the second
    // interval. In the cubic case below, (1 + 5) / 5 = 1.2.
    EXPECT_THAT(at(Weightfactors::GetLagrange2Coeff(10, 10), 5), ElementsAre(-0.125f, 0.75f, 0.375f));
    EXPECT_THAT(at(Weightfactors::GetLagrange3Coeff(5, 5), 1), ElementsAre(-0.048f, 0.864f, 0.216f, -0.032f));
}

TEST(Weightfactors, ExtendAnIlluminantWithItsEndsAndAnObserverWithZeros) {
    const float values[] = {1.0f, 2.0f, 3.0f};
    // The table starts at 480 nm in steps of 60, and the result covers 360 to 780 nm in the same
    // step: two values are added in front and three behind.
    EXPECT_THAT(Weightfactors::AdjustIlluminationVector({480, 60, values}),
                ElementsAre(1, 1, 1, 2, 3, 3, 3, 3));
    // A table that starts too early is cut: of 150, 360 and 570 nm the last two stay, and 780 nm
    // repeats the end.
    EXPECT_THAT(Weightfactors::AdjustIlluminationVector({150, 210, values}), ElementsAre(2, 3, 3));

    // One value per nanometre from 360 to 780 makes 421, so a table starting at 362 nm lands at
    // index 2.
    std::vector<float> expected(421);
    std::copy_n(values, 3, &expected[2]);
    EXPECT_EQ(Weightfactors::AdjustObserverVector({362, 1, values}), expected);
}

TEST(StandardFilter, DaylightOfANominalTemperatureIsTheTabulatedIlluminant) {
    StandardFilter daylight;
    // 7500 K takes the upper formula.
    for (const auto& [kelvins, name] : {std::pair{"5000", "D50"}, {"5500", "D55"}, {"7500", "D75"}}) {
        daylight.SetDxxIllumination(Under(std::string("Dxx, Temperature:") + kelvins));
        const StandardFilter table = OstralFilter::GetIlluFilter(Under(name).GetIllumination());
        EXPECT_THAT(daylight.GetFilter(), Pointwise(FloatNear(0.011f), table.GetFilter())) << name;
        EXPECT_EQ(daylight.GetMaxWavelength(), 830);
    }

    daylight.SetDxxIllumination(Under("Dxx, Temperature:6500"));
    // 107 points in steps of 5 nm run from 300 to 830 nm.
    for (int i = 0; i < 107; ++i) {
        EXPECT_NEAR(daylight.GetFilter()[i], psCIE_Illum_D65.At(300 + 5 * i), 0.002f);
    }
    // Between those points the table of D65 runs straight where the weights take curves.
    EXPECT_THAT(WhiteOf(Weightfactors(Under("Dxx, Temperature:6500"))), IsNear(kWhiteD65, 0.02f));
    // So low a temperature leaves little blue in the light, yet the Z weights must still add up to
    // more than zero.
    EXPECT_GT(Weightfactors(Under("Dxx, Temperature:2000")).GetFilterSum(2), 0.0f);
}

TEST(StandardFilter, IsEmptyForALampOrAnAxisThatDoesNotExist) {
    StandardFilter table = OstralFilter::GetObserverFilter(ObserverTenDegree, 2);
    EXPECT_EQ(table.GetMaxWavelength(), 560);

    // Axes count from 0 to 2. An axis or lamp out of range gives an empty filter, not an
    // exception, so the caller has to ask IsEmpty.
    table = OstralFilter::GetObserverFilter(ObserverTenDegree, 3);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.GetMaxWavelength(), 0);
    EXPECT_TRUE(OstralFilter::GetIlluFilter(Unchecked(IlluminationFxx, 13, 0).GetIllumination()).IsEmpty());
}

TEST(OstralFilter, HasNoWeightsUntilItIsGivenConditions) {
    OstralFilter cache;
    // A new cache already names D65 but holds no weights. Setting the default conditions, which
    // are D65 as well, must therefore build them even though the light seems unchanged.
    EXPECT_EQ(cache.GetIllumination(), CVIllumination(IlluminationD65));
    EXPECT_THAT(WhiteOf(cache), ElementsAre(0, 0, 0));
    EXPECT_THROW(cache[0], NullPointerException);

    cache.SetMeasuringConditions({});
    EXPECT_THAT(WhiteOf(cache), IsNear(kWhiteD65));
    // For an axis that does not exist, the sum is 0 while access to the weights throws.
    EXPECT_EQ(cache.GetFilterSum(3), 0.0f);
    EXPECT_FAILURE(cache[3], OstralException, "Invalid Axis");
}

TEST(OstralFilter, RebuildsOnlyForAnotherLightOrObserver) {
    // Copies of these conditions share one user light. A separate light with the same values
    // counts as another and causes a rebuild, as the third row below shows.
    const CVMeasureConditions lit = LitBy(kFlat);
    CVMeasureConditions otherwiseChanged = lit;
    otherwiseChanged.SetMeasureConditions({{"Colorimetric.WhiteBase", "Paper"},
                                           {"ColorSpaceDescription.Type", "RGB"},
                                           {"Physical.SpectrumType", "Flash"}});
    const std::tuple<CVMeasureConditions, CVMeasureConditions, bool> cases[] = {
        {Under("D65"), Under("D65"), false},
        {lit, otherwiseChanged, false},
        {lit, LitBy(kFlat), true},
        {Under("D65"), Under("D50"), true},
        {Under("D65"), Under("D65", ObserverTenDegree), true},
        {Under("F3"), Under("F4"), true},
        {Under("Dxx, Temperature:6000"), Under("Dxx, Temperature:6001"), true},
    };
    for (const auto& [before, after, rebuilds] : cases) {
        OstralFilter cache;
        cache.SetMeasuringConditions(before);
        // The copy refers to the same weights and keeps them alive, so new weights cannot turn up
        // at the old address and pass for the old ones.
        const OstralFilter previous = cache;
        cache.SetMeasuringConditions(after);
        // Compares where the weights are stored, not their values.
        EXPECT_EQ(cache[0] != previous[0], rebuilds) << after.GetMeasureCondition(agIlluminationKey);
    }
}

TEST(OstralFilter, KeepsItsWeightsAndRefusesAgainAfterAFailure) {
    OstralFilter cache;
    cache.SetMeasuringConditions(Under("A"));
    // The second attempt matters: had the failed call recorded its conditions as current, the same
    // call would find nothing to do and return without an exception.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(cache.SetMeasuringConditions(Under("D65", ObserverUndefined)), OstralException);
    }
    EXPECT_THAT(WhiteOf(cache), IsNear(kWhiteA));
    EXPECT_EQ(cache.GetObserver(), ObserverTwoDegree);
}

TEST(Filter, WeightsASpectrumOrAnotherFilter) {
    SpectralValues counting{};
    std::iota(counting.begin(), counting.end(), 1.0f);
    const Filter filter(counting.data());
    // The sum of the squares from 1 to 36 is 16206, small enough for a float to hold exactly,
    // hence the comparisons without tolerance.
    constexpr float kSumOfSquares = 36.0f * 37.0f * 73.0f / 6.0f;

    EXPECT_FALSE(Filter().IsValid());
    EXPECT_TRUE(filter.IsValid());
    EXPECT_EQ(filter.GetSum(), 666.0f);
    EXPECT_EQ(filter * CVSpectrum(counting), kSumOfSquares);
    EXPECT_EQ(filter.FilterXFilter(filter).GetSum(), kSumOfSquares);
}

TEST(LinAlg, AMatrixMayHavePaddedRows) {
    // Two rows of two values, each padded to three. Reading a pad would turn the product into NaN;
    // skipping it gives 1 * 10 + 2 * 1 = 12 and 3 * 10 + 4 * 1 = 34.
    const float matrix[] = {1, 2, NAN, 3, 4, NAN};
    const float vector[] = {10, 1};
    float product[2] = {};
    LinAlg::MxV(product, matrix, vector, 2, 2, 3);
    EXPECT_THAT(product, ElementsAre(12, 34));
}

}  // namespace
}  // namespace Corvane::Ostral::Internals

/*
 * Tests the colour difference formulas, the polar delta vectors and the metamerism index.
 * Differences are taken between colours, where the reference names the formula, or between
 * spectra, where separate conditions name it. Expected values come from known constants, from
 * Little CMS on random colours, or from arithmetic shown beside the case. The paper white in
 * BaseCalculator is shared state here as well, and the tests of the fast difference depend on the
 * order in which it is set.
 */
#include <random>

#include <lcms2.h>

#include "Colors.h"

namespace Corvane::Ostral::Internals {
namespace {

using enum DeltaEFormula;

// With kOtherBlue this is the first pair of the CIEDE2000 table below. Equal lightness leaves
// chroma and hue to make up the difference.
constexpr Components kBlue = {50, 2.6772f, -79.7751f};
constexpr Components kOtherBlue = {50, 0, -82.7485f};

// Puts the formula into the reference's conditions, since a comparison of two colours has no
// separate argument for it. Factors left at 0 count as not given, and the formula then uses its
// defaults.
float Difference(DeltaEFormula formula, const Components& reference, const Components& sample,
                 const Components& factors = {}) {
    return OstralService::GetDeltaE(CVColorVector(reference, By(formula)), CVColorVector(sample, {}),
                                    factors[0], factors[1], factors[2]);
}

CVSpectrum SpectrumIn(ColorSpace space, const Components& color) {
    return SpectrumOf(CVColorVector(color, In(space)));
}

TEST_F(Colorimetry, DifferencesOfColorsAndOfSpectraHaveTheirKnownValues) {
    // The two CIE94 rows with the blues swapped differ, 1.3950 against 1.3653, because the weights
    // come from the chroma of the reference. In the rows with factors 2, 3 and 4 the terms are 6 /
    // 2 = 3, 5.7 / (3 · 1.9) = 1 and 40 / (4 · 1.3) = 40 / 5.2. For CMC, 1.022 / (2 · 0.511) is 1,
    // and l = 1 doubles it.
    const std::tuple<DeltaEFormula, Components, Components, Components, float> cases[] = {
        {CIELab, kBlue, kOtherBlue, {}, 4.0011f},
        {CMC, kBlue, kOtherBlue, {0, 0, 5}, 1.7387f},
        {CIE94, kBlue, kOtherBlue, {}, 1.3950f},
        {CIE94, kOtherBlue, kBlue, {}, 1.3653f},
        // Each factor divides its own term: S_C is 1.9 and S_H 1.3 at a chroma of 20.
        {CIE94, {50, 20, 0}, {56, 20, 0}, {2, 3, 4}, 3.0f},
        {CIE94, {50, 20, 0}, {50, 25.7f, 0}, {2, 3, 4}, 1.0f},
        {CIE94, {50, 20, 0}, {50, -20, 0}, {2, 3, 4}, 40 / 5.2f},
        // S_L is 0.511 below L* = 16, and l is 2 unless given.
        {CMC, {10, 0, 0}, {11.022f, 0, 0}, {}, 1.0f},
        {CMC, {10, 0, 0}, {11.022f, 0, 0}, {1, 0, 0}, 2.0f},
        {CIE2000, kBlue, kOtherBlue, {}, 2.0425f},
    };
    for (const auto& [formula, reference, sample, factors, expected] : cases) {
        EXPECT_NEAR(Difference(formula, reference, sample, factors), expected, 0.001);
        // The same pair as spectra must give the same difference, which also runs the way from
        // spectrum to Lab.
        EXPECT_NEAR(OstralService::GetDeltaE(SpectrumIn(ColorSpace::CIELab, reference),
                                             SpectrumIn(ColorSpace::CIELab, sample), By(formula), factors[0],
                                             factors[1], factors[2]),
                    expected, 0.001);
    }
}

TEST_F(Colorimetry, Ciede2000MeetsItsPublishedTestData) {
    // Sharma, Wu and Dalal (2005), table 1. Little CMS checks the typing.
    const std::tuple<Components, Components, double> pairs[] = {
        {{50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}, 2.0425},
        {{50, 3.1571f, -77.2803f}, {50, 0, -82.7485f}, 2.8615},
        {{50, 2.8361f, -74.0200f}, {50, 0, -82.7485f}, 3.4412},
        {{50, -1.3802f, -84.2814f}, {50, 0, -82.7485f}, 1.0000},
        {{50, -1.1848f, -84.8006f}, {50, 0, -82.7485f}, 1.0000},
        {{50, -0.9009f, -85.5211f}, {50, 0, -82.7485f}, 1.0000},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, -1, 2}, {50, 0, 0}, 2.3669},
        {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, 7.1792},
        {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0010f}, 7.1792},
        {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0011f}, 7.2195},
        {{50, 2.49f, -0.001f}, {50, -2.49f, 0.0012f}, 7.2195},
        {{50, -0.001f, 2.49f}, {50, 0.0009f, -2.49f}, 4.8045},
        {{50, -0.001f, 2.49f}, {50, 0.0010f, -2.49f}, 4.8045},
        {{50, -0.001f, 2.49f}, {50, 0.0011f, -2.49f}, 4.7461},
        {{50, 2.5f, 0}, {50, 0, -2.5f}, 4.3065},
        {{50, 2.5f, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5f, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5f, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5f, 0}, {58, 24, 15}, 19.4535},
        {{50, 2.5f, 0}, {50, 3.1736f, 0.5854f}, 1.0000},
        {{50, 2.5f, 0}, {50, 3.2972f, 0}, 1.0000},
        {{50, 2.5f, 0}, {50, 1.8634f, 0.5757f}, 1.0000},
        {{50, 2.5f, 0}, {50, 3.2592f, 0.3350f}, 1.0000},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
        {{63.0109f, -31.0961f, -5.8663f}, {62.8187f, -29.7946f, -4.0864f}, 1.2630},
        {{61.2901f, 3.7196f, -5.3901f}, {61.4292f, 2.2480f, -4.9620f}, 1.8731},
        {{35.0831f, -44.1164f, 3.7933f}, {35.0232f, -40.0716f, 1.5901f}, 1.8645},
        {{22.7233f, 20.0904f, -46.6940f}, {23.0331f, 14.9730f, -42.5619f}, 2.0373},
        {{36.4612f, 47.8580f, 18.3852f}, {36.2715f, 50.5065f, 21.2231f}, 1.4146},
        {{90.8027f, -2.0831f, 1.4410f}, {91.1528f, -1.6435f, 0.0447f}, 1.4441},
        {{90.9257f, -0.5406f, -0.9208f}, {88.6381f, -0.8985f, -0.7239f}, 1.5381},
        {{6.7747f, -0.2908f, -2.4247f}, {5.8714f, -0.0985f, -2.2286f}, 0.6377},
        {{2.0776f, 0.0795f, -1.1350f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082},
    };
    // Little CMS is compared with the table first, so a mistyped row shows up there and not just
    // as a fault of the code under test. The formula is symmetric, hence both orders.
    for (const auto& [first, second, expected] : pairs) {
        SCOPED_TRACE(testing::Message() << first[0] << ' ' << first[1] << ' ' << first[2] << " against "
                                        << second[0] << ' ' << second[1] << ' ' << second[2]);
        const cmsCIELab theirFirst{first[0], first[1], first[2]};
        const cmsCIELab theirSecond{second[0], second[1], second[2]};
        EXPECT_NEAR(cmsCIE2000DeltaE(&theirFirst, &theirSecond, 1, 1, 1), expected, 1e-4);
        EXPECT_NEAR(Difference(CIE2000, first, second), expected, 1e-4);
        EXPECT_NEAR(Difference(CIE2000, second, first), expected, 1e-4);
    }
}

TEST_F(Colorimetry, Ciede2000TakesOppositeHuesAsExactly180DegreesApart) {
    // Each sample is its reference times -2 or -1/2, exactly opposite, and of another chroma. Their mean hue
    // is near 270°, where the rotation term is strong, so the sign of ΔH' counts as well as the mean hue.
    const std::tuple<Components, Components, float> pairs[] = {
        {{50, 30, -1}, {50, -15, 0.5f}, 34.2461f},
        {{50, 50, -4}, {50, -100, 8}, 80.7965f},
        {{50, -50, 4}, {50, 100, -8}, 62.9092f},
    };
    // Scaling by −2 or −1/2 is exact in binary floating point, so no rounding tips the hue
    // difference to one side of 180°. Both orders must then settle on the same mean hue and the
    // same value.
    for (const auto& [first, second, expected] : pairs) {
        EXPECT_NEAR(Difference(CIE2000, first, second), expected, 1e-4);
        EXPECT_NEAR(Difference(CIE2000, second, first), expected, 1e-4);
    }
}

TEST_F(Colorimetry, DifferencesAgreeWithLittleCms) {
    std::mt19937 random(1);
    const auto next = [&](float least, float most) {
        return std::uniform_real_distribution<float>(least, most)(random);
    };
    for (int i = 0; i < 2000; ++i) {
        // Even rounds keep a and b within 3 of the reference and odd rounds within 100, so both
        // close and distant colours are covered.
        const float reach = i % 2 == 0 ? 3.0f : 100.0f;
        const Components a = {next(0, 100), next(-100, 100), next(-100, 100)};
        const Components b = {next(0, 100), a[1] + next(-reach, reach), a[2] + next(-reach, reach)};
        // The factors start at 1 because 0 would select the defaults and break the comparison with
        // Little CMS.
        const Components k = {next(1, 2), next(1, 2), next(1, 2)};
        const cmsCIELab theirA{a[0], a[1], a[2]};
        const cmsCIELab theirB{b[0], b[1], b[2]};
        ASSERT_NEAR(Difference(CIELab, a, b), cmsDeltaE(&theirA, &theirB), 0.001);
        // CMC has just the two factors l and c, so the third is passed to our side without a
        // counterpart.
        ASSERT_NEAR(Difference(CMC, a, b, k), cmsCMCdeltaE(&theirA, &theirB, k[0], k[1]), 0.01);
        ASSERT_NEAR(Difference(CIE2000, a, b, k), cmsCIE2000DeltaE(&theirA, &theirB, k[0], k[1], k[2]),
                    0.001);
    }
}

TEST_F(Colorimetry, ThreeFormulasTakeSpectraOnly) {
    const auto fmc = [](const Components& sample) {
        // The spectra are built to have these XYZ values under D65, as FMCII gives no result for
        // plain colours.
        return OstralService::GetDeltaE(SpectrumIn(ColorSpace::CIEXYZ, {50, 50, 50}),
                                        SpectrumIn(ColorSpace::CIEXYZ, sample), By(FMCII));
    };
    EXPECT_NEAR(fmc({50, 50, 51}), 2.2013, 0.001);
    EXPECT_NEAR(fmc({51, 50, 50}), 7.7721, 0.001);

    // From grey, with u', v' at (0.19783, 0.46834), to the ramp, which is as light.
    EXPECT_NEAR(OstralService::GetDeltaE(Flat(0.45356f), Ramp(), By(CIELuv)), 0.0449, 0.0005);
    // From L* = 100 to 50.
    EXPECT_NEAR(OstralService::GetDeltaE(Flat(1), Flat(0.184187f), By(LABcv)), 112.2186 - 73.7647, 0.001);

    // For colours Undefined is refused like the three others, while for spectra it has a message
    // of its own.
    for (const DeltaEFormula formula : {FMCII, CIELuv, LABcv, Undefined}) {
        EXPECT_NO_RESULT(Difference(formula, kBlue, kOtherBlue));
    }
}

TEST_F(Colorimetry, ColorsAreComparedInLabUnderTheirOwnConditions) {
    const CVColorVector whiteA(109.850f, 100, 35.585f, In(ColorSpace::CIEXYZ, Under("A")));
    // Under its own illuminant A the first colour is the white, Lab (100, 0, 0), and its distance
    // to (100, 3, 4) is 5. Taken against the white of D65 it would be far from neutral.
    EXPECT_NEAR(OstralService::GetDeltaE(whiteA, CVColorVector(100, 3, 4, {})), 5, 0.01);
    EXPECT_FAILURE(OstralService::GetDeltaE(whiteA, CVColorVector(1, 2, 3, In(ColorSpace::RGB))),
                   OstralException, "Conversion not supported from ColorSpace RGB to ColorSpace CIELab");
}

TEST_F(Colorimetry, DifferencesThatCannotBeCalculatedAreRefused) {
    for (const DeltaEFormula formula : {CIELab, CIELuv, LABcv, FMCII, CMC, CIE94, CIE2000}) {
        // Here the paper is asked for but not set; the lines below let the sample overflow, first
        // as a spectrum and then as a Lab colour.
        EXPECT_NO_RESULT(OstralService::GetDeltaE(Ramp(), Flat(1), By(formula, OnPaper())));
        EXPECT_NO_RESULT(OstralService::GetDeltaE(Ramp(), Flat(1e38f), By(formula)));
        EXPECT_NO_RESULT(Difference(formula, kBlue, {50, 1e38f, 0}));
    }
    EXPECT_NO_RESULT(OstralService::GetDeltaE(Flat(0), Ramp(), By(FMCII)));
    EXPECT_FAILURE(OstralService::GetDeltaE(Ramp(), Ramp(), By(Undefined)), OstralException,
                   "GetDeltaE not supported for DeltaEFormula Undefined");
    // The calculator reports failure as a return value and does not throw. A factor of 0 is a
    // failure at this level, where it would divide by zero, whereas the service reads 0 as not
    // given.
    EXPECT_EQ(OstralCalculator::GetDeltaE_94(CVLab(), CVLab(), 1, 0, 1), kDeltaEFailure);
    EXPECT_EQ(OstralCalculator::GetDeltaE_2000(CVLab(), CVLab(), 1, 1, 0), kDeltaEFailure);
}

// The sample is a bare array without conditions, so illuminant, observer and white base have to
// come from the reference. The switch from A to D65 below shows that weights from an earlier call
// are not kept for a reference with other conditions.
TEST_F(Colorimetry, TheFastDifferenceUsesTheLatestWeightsAndNeedsItsPaper) {
    const auto difference = [](const CVLab& reference, const CVSpectrum& sample) {
        return OstralCalculator::GetDeltaE_CIELAB_SpeedOptimized(reference, sample.Values().data());
    };
    CVLab reference(OstralService::GetVector(Ramp(), Under("A")));
    // Shifts a by 2, so the ramp itself must come out at a distance of 2 if it was weighted under
    // A.
    reference[1] += 2;
    EXPECT_NEAR(difference(reference, Ramp()), 2, 0.001);
    EXPECT_EQ(difference(reference, Flat(1e38f)), kDeltaEFailure);

    const CVLab white(100, 0, 0, OnPaper());
    EXPECT_EQ(difference(white, Ramp()), kDeltaEFailure);
    // The sample now equals its paper, which makes it a perfect white.
    SetPaper(Ramp());
    EXPECT_NEAR(difference(white, Ramp()), 0, 0.001);
    // This paper is 0 in its first band, where the division 0.1 / 0 has no finite result.
    SetPaper(Ramp(0.0f));
    EXPECT_EQ(difference(white, Ramp()), kDeltaEFailure);
}

TEST_F(Colorimetry, DeltaVectorsArePolarAndNeedOneRectangularSpace) {
    const std::pair<ColorSpace, ColorSpace> spaces[] = {{ColorSpace::CIELab, ColorSpace::CIELCh},
                                                        {ColorSpace::CIELuv, ColorSpace::CIELChuv},
                                                        {ColorSpace::LABcv, ColorSpace::LCHcv}};
    for (const auto& [space, polar] : spaces) {
        const CVColorVector red(60, 20, 0, In(space, Under("A")));
        const CVColorVector yellow(50, 0, 10, In(space));
        // ΔH = 2 · √(C₁C₂) · sin(Δh / 2)
        const CVColorVector delta = OstralService::GetDeltaVector(red, yellow);
        EXPECT_THAT(ComponentsOf(delta), IsNear({10, 10, -20}, 1e-4f));
        // The conditions come from the first colour, with the polar counterpart as the space.
        EXPECT_EQ(delta.GetMeasureConditions(), In(polar, Under("A")));
        EXPECT_THAT(ComponentsOf(OstralService::GetDeltaVector(yellow, red)), IsNear({-10, -10, 20}, 1e-4f));

        const CVColorVector other(50, 10, 90, In(polar));
        const CVColorVector huge(50, 1e38f, 0, In(space));
        // Refused in turn: a rectangular colour with a polar one, two polar colours, and a chroma
        // too large for a float.
        EXPECT_NO_RESULT(OstralService::GetDeltaVector(red, other));
        EXPECT_NO_RESULT(OstralService::GetDeltaVector(other, other));
        EXPECT_NO_RESULT(OstralService::GetDeltaVector(red, huge));
    }
}

TEST_F(Colorimetry, MetamerismIsWhatAChangeOfLightAddsToADifference) {
    // A metamer of the ramp under D65, whose being darker must not count.
    const CVSpectrum metamer = SpectrumOf(OstralService::GetVector(Ramp(), {}));
    // Half the ramp has half its XYZ, so this spectrum matches the ramp's chromaticity under D65
    // but not its lightness.
    const CVSpectrum darker = SpectrumOf(OstralService::GetVector(Ramp(0.05f, 0.01f), {}));
    CVMeasureConditions bluish;
    // Falls from 100 in the first band to 12.5 at band 35, so it stays positive while favouring
    // the short wavelengths.
    bluish.SetUserdefinedIllumination(Ramp(100, -2.5f));

    for (const CVMeasureConditions& light : {Under("A"), bluish}) {
        // The metamer matches the ramp under D65, so its whole difference under the other light is
        // metamerism. The darker spectrum must reach the same value once its lightness has been
        // evened out.
        const float expected = OstralService::GetDeltaE(Ramp(), metamer, light);
        EXPECT_GT(expected, 1);
        CVMeasureConditions test = light;
        // The expected value was found with the two-degree observer, so a match shows that the
        // observer of the test conditions has no influence.
        test.SetObserver(ObserverTenDegree);
        EXPECT_NEAR(OstralService::GetMetamery(Ramp(), darker, {}, test), expected, 0.001);
    }
    // With A as both reference and test light nothing changes, so nothing is added, even though
    // the pair does not match under A.
    EXPECT_NEAR(OstralCalculator::GetMetamery(Ramp(), darker, Under("A"), CVIllumination(IlluminationA)), 0,
                0.001);
    // No scaling can raise black to the reference, so the full lightness difference of 100
    // remains.
    EXPECT_NEAR(OstralService::GetMetamery(Flat(1), Flat(0), {}, Under("A")), 100, 0.001);
    EXPECT_NO_RESULT(OstralService::GetMetamery(Ramp(), darker, OnPaper(), Under("A")));
    EXPECT_NO_RESULT(OstralService::GetMetamery(Ramp(), Flat(1e38f), {}, Under("A")));
}

}  // namespace
}  // namespace Corvane::Ostral::Internals

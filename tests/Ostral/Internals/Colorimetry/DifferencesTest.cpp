#include <random>

#include <lcms2.h>

#include "Colors.h"

namespace Corvane::Ostral::Internals {
namespace {

using enum DeltaEFormula;

constexpr Components kBlue = {50, 2.6772f, -79.7751f};
constexpr Components kOtherBlue = {50, 0, -82.7485f};

float Difference(DeltaEFormula formula, const Components& reference, const Components& sample,
                 const Components& factors = {}) {
    return OstralService::GetDeltaE(CVColorVector(reference, By(formula)), CVColorVector(sample, {}),
                                    factors[0], factors[1], factors[2]);
}

CVSpectrum SpectrumIn(ColorSpace space, const Components& color) {
    return SpectrumOf(CVColorVector(color, In(space)));
}

TEST_F(Colorimetry, DifferencesOfColorsAndOfSpectraHaveTheirKnownValues) {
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
        // Sharma, Wu and Dalal's test data: a blue, a neutral, and hues either side of opposite.
        {CIE2000, kBlue, kOtherBlue, {}, 2.0425f},
        {CIE2000, {50, 0, 0}, {50, -1, 2}, {}, 2.3669f},
        {CIE2000, {50, 2.49f, -0.001f}, {50, -2.49f, 0.0009f}, {}, 7.1792f},
        {CIE2000, {50, 2.49f, -0.001f}, {50, -2.49f, 0.0012f}, {}, 7.2195f},
    };
    for (const auto& [formula, reference, sample, factors, expected] : cases) {
        EXPECT_NEAR(Difference(formula, reference, sample, factors), expected, 0.001);
        EXPECT_NEAR(OstralService::GetDeltaE(SpectrumIn(ColorSpace::CIELab, reference),
                                             SpectrumIn(ColorSpace::CIELab, sample), By(formula), factors[0],
                                             factors[1], factors[2]),
                    expected, 0.001);
    }
}

TEST_F(Colorimetry, DifferencesAgreeWithLittleCms) {
    std::mt19937 random(1);
    const auto next = [&](float least, float most) {
        return std::uniform_real_distribution<float>(least, most)(random);
    };
    for (int i = 0; i < 2000; ++i) {
        const float reach = i % 2 == 0 ? 3.0f : 100.0f;
        const Components a = {next(0, 100), next(-100, 100), next(-100, 100)};
        const Components b = {next(0, 100), a[1] + next(-reach, reach), a[2] + next(-reach, reach)};
        const Components k = {next(1, 2), next(1, 2), next(1, 2)};
        const cmsCIELab theirA{a[0], a[1], a[2]};
        const cmsCIELab theirB{b[0], b[1], b[2]};
        ASSERT_NEAR(Difference(CIELab, a, b), cmsDeltaE(&theirA, &theirB), 0.001);
        ASSERT_NEAR(Difference(CMC, a, b, k), cmsCMCdeltaE(&theirA, &theirB, k[0], k[1]), 0.01);
        ASSERT_NEAR(Difference(CIE2000, a, b, k), cmsCIE2000DeltaE(&theirA, &theirB, k[0], k[1], k[2]),
                    0.001);
    }
}

TEST_F(Colorimetry, ThreeFormulasTakeSpectraOnly) {
    const auto fmc = [](const Components& sample) {
        return OstralService::GetDeltaE(SpectrumIn(ColorSpace::CIEXYZ, {50, 50, 50}),
                                        SpectrumIn(ColorSpace::CIEXYZ, sample), By(FMCII));
    };
    EXPECT_NEAR(fmc({50, 50, 51}), 2.2013, 0.001);
    EXPECT_NEAR(fmc({51, 50, 50}), 7.7721, 0.001);

    // From grey, with u', v' at (0.19783, 0.46834), to the ramp, which is as light.
    EXPECT_NEAR(OstralService::GetDeltaE(Flat(0.45356f), Ramp(), By(CIELuv)), 0.0449, 0.0005);
    // From L* = 100 to 50.
    EXPECT_NEAR(OstralService::GetDeltaE(Flat(1), Flat(0.184187f), By(LABcv)), 112.2186 - 73.7647, 0.001);

    for (const DeltaEFormula formula : {FMCII, CIELuv, LABcv, Undefined}) {
        EXPECT_NO_RESULT(Difference(formula, kBlue, kOtherBlue));
    }
}

TEST_F(Colorimetry, ColorsAreComparedInLabUnderTheirOwnConditions) {
    const CVColorVector whiteA(109.850f, 100, 35.585f, In(ColorSpace::CIEXYZ, Under("A")));
    EXPECT_NEAR(OstralService::GetDeltaE(whiteA, CVColorVector(100, 3, 4, {})), 5, 0.01);
    EXPECT_FAILURE(OstralService::GetDeltaE(whiteA, CVColorVector(1, 2, 3, In(ColorSpace::RGB))),
                   OstralException, "Conversion not supported from ColorSpace RGB to ColorSpace CIELab");
}

TEST_F(Colorimetry, DifferencesThatCannotBeCalculatedAreRefused) {
    for (const DeltaEFormula formula : {CIELab, CIELuv, LABcv, FMCII, CMC, CIE94, CIE2000}) {
        EXPECT_NO_RESULT(OstralService::GetDeltaE(Ramp(), Flat(1), By(formula, OnPaper())));
        EXPECT_NO_RESULT(OstralService::GetDeltaE(Ramp(), Flat(1e38f), By(formula)));
        EXPECT_NO_RESULT(Difference(formula, kBlue, {50, 1e38f, 0}));
    }
    EXPECT_NO_RESULT(OstralService::GetDeltaE(Flat(0), Ramp(), By(FMCII)));
    EXPECT_FAILURE(OstralService::GetDeltaE(Ramp(), Ramp(), By(Undefined)), OstralException,
                   "GetDeltaE not supported for DeltaEFormula Undefined");
    EXPECT_EQ(OstralCalculator::GetDeltaE_94(CVLab(), CVLab(), 1, 0, 1), kDeltaEFailure);
    EXPECT_EQ(OstralCalculator::GetDeltaE_2000(CVLab(), CVLab(), 1, 1, 0), kDeltaEFailure);
}

TEST_F(Colorimetry, TheFastDifferenceUsesTheLatestWeightsAndNeedsItsPaper) {
    const auto difference = [](const CVLab& reference, const CVSpectrum& sample) {
        return OstralCalculator::GetDeltaE_CIELAB_SpeedOptimized(reference, sample.Values().data());
    };
    CVLab reference(OstralService::GetVector(Ramp(), Under("A")));
    reference[1] += 2;
    EXPECT_NEAR(difference(reference, Ramp()), 2, 0.001);
    EXPECT_EQ(difference(reference, Flat(1e38f)), kDeltaEFailure);

    const CVLab white(100, 0, 0, OnPaper());
    EXPECT_EQ(difference(white, Ramp()), kDeltaEFailure);
    SetPaper(Ramp());
    EXPECT_NEAR(difference(white, Ramp()), 0, 0.001);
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
        EXPECT_EQ(delta.GetMeasureConditions(), In(polar, Under("A")));
        EXPECT_THAT(ComponentsOf(OstralService::GetDeltaVector(yellow, red)), IsNear({-10, -10, 20}, 1e-4f));

        const CVColorVector other(50, 10, 90, In(polar));
        const CVColorVector huge(50, 1e38f, 0, In(space));
        EXPECT_NO_RESULT(OstralService::GetDeltaVector(red, other));
        EXPECT_NO_RESULT(OstralService::GetDeltaVector(other, other));
        EXPECT_NO_RESULT(OstralService::GetDeltaVector(red, huge));
    }
}

TEST_F(Colorimetry, MetamerismIsWhatAChangeOfLightAddsToADifference) {
    // A metamer of the ramp under D65, whose being darker must not count.
    const CVSpectrum metamer = SpectrumOf(OstralService::GetVector(Ramp(), {}));
    const CVSpectrum darker = SpectrumOf(OstralService::GetVector(Ramp(0.05f, 0.01f), {}));
    CVMeasureConditions bluish;
    bluish.SetUserdefinedIllumination(Ramp(100, -2.5f));

    for (const CVMeasureConditions& light : {Under("A"), bluish}) {
        const float expected = OstralService::GetDeltaE(Ramp(), metamer, light);
        EXPECT_GT(expected, 1);
        CVMeasureConditions test = light;
        test.SetObserver(ObserverTenDegree);
        EXPECT_NEAR(OstralService::GetMetamery(Ramp(), darker, {}, test), expected, 0.001);
    }
    EXPECT_NEAR(OstralCalculator::GetMetamery(Ramp(), darker, Under("A"), CVIllumination(IlluminationA)), 0,
                0.001);
    EXPECT_NEAR(OstralService::GetMetamery(Flat(1), Flat(0), {}, Under("A")), 100, 0.001);
    EXPECT_NO_RESULT(OstralService::GetMetamery(Ramp(), darker, OnPaper(), Under("A")));
    EXPECT_NO_RESULT(OstralService::GetMetamery(Ramp(), Flat(1e38f), {}, Under("A")));
}

}  // namespace
}  // namespace Corvane::Ostral::Internals

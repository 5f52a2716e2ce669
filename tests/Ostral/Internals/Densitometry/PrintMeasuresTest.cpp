/*
 * Checks the print measures derived from densities, such as dot area, slur, contrast, trapping and
 * hue error, and the recognition of colour fields by their dot area. Spectra with known densities
 * on a grey paper go through small wrappers that turn the calculator's success flag and output
 * parameter into an optional, so that values and failures are matched in the same way. The paper
 * white is process-wide: SetUp provides it, and a test that needs it absent calls Reset halfway,
 * after which its remaining checks run without one.
 */
#include <optional>

#include "Ostral/Internals/Densitometry/Fixture.h"

namespace Corvane::Ostral::Internals {
namespace {

using Calculator = DensityCalculator;
using Result = std::optional<float>;

// Differs from 1 so that a density against the paper and an absolute one cannot be confused: bare
// paper has an absolute density of about 0.046.
constexpr float kPaper = 0.9f;
constexpr CVDensityStdTYPE kStandard = DensityStdDINNB;
constexpr auto kCyan = DensityFilterModeCyan;
constexpr auto kMagenta = DensityFilterModeMagenta;
constexpr auto kMax = DensityFilterModeMax;
constexpr auto kAuto = DensityFilterModeAuto;

class PrintMeasures : public DensityFixture {
protected:
    void SetUp() override {
        // Has to come first, because the reset removes the paper white set on the next line.
        DensityFixture::SetUp();
        DensityService::SetPaperWhite(Flat(kPaper));
    }
};

// Matches a successful result within the tolerance; an empty optional, meaning failure, does not
// match.
auto Is(float expected) {
    return testing::Optional(testing::FloatNear(expected, 1e-4f));
}

CVSpectrum Printed(float cyan, float magenta, float yellow) {
    return Inks(cyan, magenta, yellow, kPaper);
}

/// Dots of the solid that cover this share of the paper.
CVSpectrum Halftone(CVSpectrum solid, float area) {
    for (float& value : solid.Values()) {
        // Reflectances mix, not densities. With a solid of 0.09 on paper of 0.9, an area of 0.55
        // gives 0.0495 + 0.405 = 0.4545. A negative area is lighter than the paper.
        value = area * value + (1.0f - area) * kPaper;
    }
    return solid;
}

/// Also checks that a failure leaves the result alone.
template <typename Measure>
Result Outcome(Measure measure) {
    // A sentinel that no test here expects as a result, so an output written before a failure is
    // noticed.
    float result = -7.0f;
    if (measure(result)) {
        return result;
    }
    EXPECT_EQ(result, -7.0f);
    return std::nullopt;
}

Result DotArea(const CVSpectrum& solid, const CVSpectrum& tint, DensityFilterModeTYPE mode, float n = 1.0f) {
    return Outcome([&](float& out) { return Calculator::GetDotArea(solid, tint, kStandard, mode, n, out); });
}

Result Contrast(const CVSpectrum& solid, const CVSpectrum& tint, DensityFilterModeTYPE mode,
                CVWhiteBaseTYPE base = WhiteBasePaper) {
    return Outcome(
        [&](float& out) { return Calculator::GetContrast(solid, tint, kStandard, base, mode, out); });
}

Result Trapping(const CVSpectrum& first, const CVSpectrum& second, const CVSpectrum& both,
                DensityFilterModeTYPE mode) {
    return Outcome(
        [&](float& out) { return Calculator::GetTrapping(first, second, both, kStandard, mode, out); });
}

Result Greyness(const CVSpectrum& sample, bool calibrated = false) {
    return Outcome([&](float& out) {
        return Calculator::GetGreyness(sample, kStandard, WhiteBasePaper, out, calibrated);
    });
}

Result HueError(const CVSpectrum& sample, bool calibrated = false) {
    return Outcome([&](float& out) {
        return Calculator::GetHueError(sample, kStandard, WhiteBasePaper, out, calibrated);
    });
}

TEST_F(PrintMeasures, DotAreaIsTheCoveredShareOfThePaper) {
    const CVSpectrum solid = Printed(1.4f, 0.5f, 0.2f);
    for (const DensityFilterModeTYPE mode : kAllModes) {
        // An area of -0.1 has to come back as it is, not clamped to 0.
        for (const float area : {0.0f, 0.55f, 1.0f, -0.1f}) {
            if (mode != kAuto || area >= 0.0f) {
                EXPECT_THAT(DotArea(solid, Halftone(solid, area), mode), Is(area)) << mode;
            }
        }
        // A solid hardly darker than the paper gives 0. Dividing would give (1 - 10^-1.4) / (1 -
        // 10^-0.004), about 105, for the cyan filter.
        EXPECT_THAT(DotArea(Printed(0.004f, 0.004f, 0.004f), solid, mode), Is(0.0f)) << mode;
    }
    // With n = 2 the square roots of the reflectances mix: 0.55 is half-way between 1 and 0.1.
    EXPECT_THAT(DotArea(Flat(0.01f * kPaper), Flat(0.55f * 0.55f * kPaper), kCyan, 2.0f), Is(0.5f));
    // The exponent is 1 / n, so n = 0 has no result.
    EXPECT_EQ(DotArea(solid, solid, kCyan, 0.0f), std::nullopt);
}

TEST_F(PrintMeasures, DotGainAndSlurAreInPercentagePoints) {
    const CVSpectrum solid = Printed(0.2f, 1.4f, 0.5f);
    // The absolute white base makes no difference here: the dot areas still count from the paper,
    // as the failures after Reset confirm.
    const CVMeasureConditions conditions = Conditions(WhiteBaseAbsolute, kMagenta);
    const std::vector tints = {Halftone(solid, 0.45f), Halftone(solid, 0.50f), Halftone(solid, 0.40f)};
    EXPECT_NEAR(DensityService::GetDotGain(Halftone(solid, 0.55f), solid, conditions, 40.0f), 15.0f, 1e-3f);
    // Areas of 45, 50 and 40 % give 15, not the range of 10. The steps from one tint to the next,
    // 5 and 10, add up to it.
    EXPECT_NEAR(DensityService::GetSlur(tints, solid, conditions), 15.0f, 1e-3f);
    // A reflectance of 0 has no finite density. The number in the message is the zero-based
    // position in the list.
    EXPECT_FAILURE(DensityService::GetSlur({tints[0], tints[1], Flat(0.0f)}, solid, conditions),
                   OstralException, "Calculation of slur failed at Halftone 2");

    Reset();
    // A single tint has nothing to be compared with and gives 0 even without a paper white, where
    // the full list fails at its first tint.
    EXPECT_EQ(DensityService::GetSlur({tints[0]}, solid, conditions), 0.0f);
    EXPECT_FAILURE(DensityService::GetSlur(tints, solid, conditions), OstralException,
                   "Calculation of slur failed at Halftone 0");
    EXPECT_FAILURE(DensityService::GetDotGain(tints[0], solid, conditions, 40.0f), OstralException,
                   "Calculation of dot gain failed");
}

TEST_F(PrintMeasures, ContrastComparesATintWithItsSolid) {
    const CVSpectrum tint = Printed(0.3f, 0.9f, 0.0f);
    // The solid's lead over the tint as a share of the solid: (1.2 - 0.3) / 1.2 = 0.75.
    EXPECT_THAT(Contrast(Printed(1.2f, 0.0f, 0.0f), tint, kCyan), Is(0.75f));
    // Max takes the filter from the solid, not the tint: (1.5 - 0.3) / 1.5 = 0.8, although the
    // tint is strongest in magenta.
    EXPECT_THAT(Contrast(Printed(1.5f, 0.0f, 0.0f), tint, kMax), Is(0.8f));
    // A solid density close to zero gives 0, while the clearly negative one below is still
    // divided: (-0.1 - 0.3) / -0.1 = 4.
    EXPECT_THAT(Contrast(Printed(0.005f, 1.0f, 1.0f), tint, kCyan), Is(0.0f));
    EXPECT_THAT(Contrast(Printed(-0.1f, 1.0f, 1.0f), tint, kCyan), Is(4.0f));
    EXPECT_THAT(Contrast(Flat(0.01f), Flat(0.1f), kCyan, WhiteBaseAbsolute), Is(0.5f));
    // Here the solid's density of 2 counts from the paper and the tint's 1 is absolute: (2 - 1) /
    // 2. With both absolute, the result would be 1.046 / 2.046, or 0.511.
    EXPECT_THAT(Contrast(Flat(0.01f * kPaper), Flat(0.1f), kMax, WhiteBaseAbsolute), Is(0.5f));
}

TEST_F(PrintMeasures, TrappingReadsAllThreeWhereTheSecondInkAbsorbs) {
    const CVSpectrum cyan = Printed(1.5f, 1.0f, 0.1f);
    const CVSpectrum magenta = Printed(0.004f, 1.2f, 0.3f);
    for (const DensityFilterModeTYPE mode : {kMagenta, kAuto, kMax}) {
        // What the second ink adds on top of the first, relative to that ink alone: (1.9 - 1.0) /
        // 1.2 = 0.75 in magenta. Auto and Max have to arrive at the same filter.
        EXPECT_THAT(Trapping(cyan, magenta, Printed(2.0f, 1.9f, 0.3f), mode), Is(0.75f)) << mode;
        EXPECT_THAT(Trapping(cyan, magenta, Printed(1.504f, 2.2f, 0.4f), mode), Is(1.0f)) << mode;
    }
    // In cyan the second ink has a density of just 0.004, so the result is 1 instead of 0.5 /
    // 0.004 = 125.
    EXPECT_THAT(Trapping(cyan, magenta, Printed(2.0f, 1.9f, 0.3f), kCyan), Is(1.0f));

    const CVDensity any = Densities(1, 1, 1, 1);
    EXPECT_EQ(Outcome([&](float& out) { return Calculator::GetTrapping(any, any, any, kMax, out); }),
              std::nullopt);
}

TEST_F(PrintMeasures, GreynessAndHueErrorDescribeTheImpurityOfAnInk) {
    // Greyness is lowest over highest density, 0.3 / 1.2 = 0.25; hue error is (middle - lowest) /
    // (highest - lowest), 0.3 / 0.9 = 1/3. Equal densities would make that 0 / 0 and give 0. The
    // last row, with densities all below 0.01, counts as neutral too.
    const std::tuple<CVSpectrum, float, float> cases[] = {
        {Printed(1.2f, 0.6f, 0.3f), 0.25f, 1.0f / 3.0f},
        {Printed(0.3f, 1.2f, 0.6f), 0.25f, 1.0f / 3.0f},
        {Printed(0.8f, 0.8f, 0.8f), 1.0f, 0.0f},
        {Printed(0.009f, 0.005f, 0.0f), 1.0f, 0.0f},
    };
    for (const auto& [sample, greyness, hueError] : cases) {
        EXPECT_THAT(Greyness(sample), Is(greyness));
        EXPECT_THAT(HueError(sample), Is(hueError));
    }
}

TEST_F(PrintMeasures, OnlyContrastAndOnRequestImpurityAreCalibrated) {
    // The second entry belongs to cyan. Absolute densities of 2 and 1 become 5 and 3, so the
    // contrast below is (5 - 3) / 5 = 0.4.
    Calculator::SetDensitySlope(PhysicalFilterNo, kStandard, {1, 2, 1, 1});
    Calculator::SetDensityOffset(PhysicalFilterNo, kStandard, {0, 1, 0, 0});
    const CVSpectrum solid = Printed(1.2f, 0.6f, 0.3f);
    EXPECT_THAT(DotArea(solid, Halftone(solid, 0.55f), kCyan), Is(0.55f));
    EXPECT_THAT(Contrast(Flat(0.01f), Flat(0.1f), kCyan, WhiteBaseAbsolute), Is(0.4f));
    EXPECT_THAT(Greyness(solid, false), Is(0.25f));
    // Against the paper the offset cancels out and the slope remains: cyan goes from 1.2 to 2.4,
    // greyness is 0.3 / 2.4 and hue error 0.3 / 2.1.
    EXPECT_THAT(Greyness(solid, true), Is(0.125f));
    EXPECT_THAT(HueError(solid, true), Is(1.0f / 7.0f));
}

TEST_F(PrintMeasures, FailOnlyWhenADensityThatTheyReadHasFailed) {
    const CVSpectrum good = Printed(1.0f, 0.5f, 0.0f);
    const CVSpectrum noCyan = With(good, 620, 0.0f);
    // Makes 620 nm the single darkest band, 0.01 against 0.09 in the rest of the cyan block, so
    // that Max meets the unreadable band of noCyan too.
    const CVSpectrum darkestInCyan = With(good, 620, 0.01f);
    for (const DensityFilterModeTYPE mode : {kCyan, kMax}) {
        EXPECT_EQ(DotArea(darkestInCyan, noCyan, mode), std::nullopt);
        // A solid without a density does not fail here: it acts as one that reflects nothing, so a
        // tint at a tenth of the paper covers (1 - 0.1) / 1 = 0.9.
        EXPECT_THAT(DotArea(noCyan, good, mode), Is(0.9f));
        EXPECT_EQ(Contrast(darkestInCyan, noCyan, mode), std::nullopt);
        EXPECT_EQ(Contrast(noCyan, good, mode), std::nullopt);
        EXPECT_EQ(Trapping(noCyan, darkestInCyan, good, mode), std::nullopt);
        EXPECT_EQ(Trapping(good, noCyan, good, mode), std::nullopt);
        EXPECT_EQ(Trapping(good, darkestInCyan, noCyan, mode), std::nullopt);
    }
    EXPECT_EQ(Greyness(noCyan), std::nullopt);
    EXPECT_EQ(HueError(noCyan), std::nullopt);

    EXPECT_THAT(DotArea(good, noCyan, kMagenta), Is(1.0f));
    // Unlike darkestInCyan above, this solid does not have its minimum at 620 nm alone, and Max
    // gives a result despite the zero in the tint.
    EXPECT_THAT(DotArea(good, noCyan, kMax), Is(1.0f));
    EXPECT_THAT(Contrast(noCyan, noCyan, kMagenta), Is(0.0f));
    EXPECT_THAT(Trapping(noCyan, noCyan, noCyan, kMagenta), Is(0.0f));
}

TEST_F(PrintMeasures, FailWithoutAFilterModeOrAPaperWhite) {
    const CVSpectrum ink = Printed(1.0f, 0.5f, 0.0f);
    const auto expectFailure = [&](DensityFilterModeTYPE mode) {
        EXPECT_EQ(DotArea(ink, ink, mode), std::nullopt);
        EXPECT_EQ(Contrast(ink, ink, mode), std::nullopt);
        EXPECT_EQ(Trapping(ink, ink, ink, mode), std::nullopt);
    };
    expectFailure(DensityFilterModeUndefined);
    expectFailure(static_cast<DensityFilterModeTYPE>(6));
    // From here on the modes are valid, so the missing paper white is what makes the calls fail.
    Reset();
    std::ranges::for_each(kAllModes, expectFailure);
    EXPECT_EQ(Greyness(ink), std::nullopt);
    EXPECT_EQ(HueError(ink), std::nullopt);
}

class ColorField : public PrintMeasures {
protected:
    /// The entries written, as pairs of index and dot gain in tenths of a point.
    using Entries = std::vector<std::pair<int, std::int64_t>>;

    // Table entries run by step, then by channel in the order black, cyan, magenta, yellow: index
    // 5 is cyan at nominals[2]. The first nominal has no entries, which leaves 3 * 4 = 12. Gains
    // are rounded to tenths so that they compare exactly.
    Entries Recognize(const CVSpectrum& field, std::array<float, 4> nominals = {0, 25, 50, 75},
                      bool succeeds = true) {
        std::array<AutoTableTYPE, 12> table{};
        EXPECT_EQ(Calculator::RecognizeColorField(mSolids, field, kStandard, nominals, {},
                                                  DensFilterUndefined, mDensities, table),
                  succeeds);
        Entries entries;
        for (int i = 0; i < 12; ++i) {
            if (table[i].bValid != 0) {
                entries.emplace_back(i, std::lround(table[i].fDotGain * 10.0f));
            }
        }
        return entries;
    }

    static CVSpectrum Cyan(float percent) { return Halftone(Printed(1.4f, 0.0f, 0.0f), percent / 100.0f); }

    std::array<CVDensity, 4> mSolids = {Densities(1.7f, 0, 0, 0), Densities(0, 1.4f, 0, 0),
                                        Densities(0, 0, 1.5f, 0), Densities(0, 0, 0, 1.0f)};
    CVDensity mDensities;
};

TEST_F(ColorField, TintGoesToTheStepWhoseExpectedAreaIsNearest) {
    // 25, 50 and 75 % are expected to print as 38.5, 68 and 88.5 %.
    const std::pair<float, Entries> cases[] = {
        {19.2f, {}},         {19.3f, {{1, -57}}}, {53.2f, {{1, 282}}}, {53.3f, {{5, 33}}},
        {78.2f, {{5, 282}}}, {78.3f, {{9, 33}}},  {94.2f, {{9, 192}}}, {94.3f, {}},
    };
    for (const auto& [area, entries] : cases) {
        EXPECT_EQ(Recognize(Cyan(area)), entries) << area;
    }
    // The nominals need not ascend: 60 % goes to the 40 in the last place, with a gain of 20.
    EXPECT_EQ(Recognize(Cyan(60), {0, 75, 100, 40}), (Entries{{9, 200}}));
    EXPECT_EQ(Recognize(Cyan(20), {0, 75, 100, 40}), Entries{});
    // Of two equal steps, a tint below their expected 68 % goes to the later one and a tint above
    // it to the earlier one.
    EXPECT_EQ(Recognize(Cyan(60), {0, 50, 50, 75}), (Entries{{5, 100}}));
    EXPECT_EQ(Recognize(Cyan(70), {0, 50, 50, 75}), (Entries{{1, 200}}));
    EXPECT_EQ(Recognize(Cyan(40), {0, 0, 100, 120}), Entries{});
}

TEST_F(ColorField, InkDecidesTheChannelAndOverprintsArePassedOver) {
    EXPECT_EQ(Recognize(Halftone(Printed(1.7f, 1.7f, 1.7f), 0.3f)), (Entries{{0, 50}}));
    EXPECT_EQ(Recognize(Halftone(Printed(0.0f, 0.1f, 1.0f), 0.6f)), (Entries{{7, 100}}));
    EXPECT_EQ(Recognize(Printed(0.1f, 0.5f, 0.45f)), Entries{});  // red
    EXPECT_EQ(Recognize(Printed(0.2f, 0.5f, 0.2f)), Entries{});   // magenta and grey
    // The densities are delivered even when the field gets no entry.
    EXPECT_NEAR(mDensities[DensFilterMagenta], 0.5f, 1e-5f);

    for (const float faint : {0.0f, 0.004f}) {
        // The cyan density of the cyan solid. At or near zero it cannot serve as the reference for
        // a dot area, so the field is passed over without an error.
        mSolids[1][1] = faint;
        EXPECT_EQ(Recognize(Cyan(60)), Entries{});
    }
    mSolids[1][1] = 9.99f;
    // With so dark a solid, the area is practically 1 - 10^-0.39794 = 0.6, a gain of 10 over the
    // 50 % step.
    EXPECT_EQ(Recognize(Printed(0.39794f, 0.0f, 0.0f)), (Entries{{5, 100}}));
}

TEST_F(ColorField, FailureChangesNothing) {
    EXPECT_EQ(Recognize(With(Cyan(60), 430, 0.0f), {0, 25, 50, 75}, false), Entries{});
    EXPECT_EQ(Recognize(With(Flat(0.5f), 570, -10.0f), {0, 25, 50, 75}, false), Entries{});
    Reset();
    EXPECT_EQ(Recognize(Cyan(60), {0, 25, 50, 75}, false), Entries{});
    // The three calls before this all failed, so a density still at zero shows that none of them
    // wrote to the output.
    EXPECT_EQ(mDensities[DensFilterCyan], 0.0f);
}

}  // namespace
}  // namespace Corvane::Ostral::Internals

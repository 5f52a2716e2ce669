/*
 * Checks how densities are calculated from reflectance, related to a paper white, calibrated, and
 * assigned to a channel. Most tests go through the service, which throws when a density cannot be
 * had, or through the calculator, which returns false or marks the channel with 9.99. The four
 * channels stand in the order visual, cyan, magenta, yellow throughout. Paper white, calibration
 * and user filters are state shared between calls, so the order of the calls within a test
 * matters, and loops that need a clean start call Reset first.
 */
#include <limits>

#include "Ostral/Internals/Densitometry/DensityFilter.h"
#include "Ostral/Internals/Densitometry/Fixture.h"

namespace Corvane::Ostral::Internals {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;
using Density = DensityFixture;
using Calculator = DensityCalculator;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr const char* kFailed = "Calculation of Density failed";
constexpr const char* kNoCalibration = "No density calibration for this physical filter and density standard";

// Pointwise also compares the sizes, so a missing or surplus value fails as well.
auto Near(ChannelValues expected, float tolerance = 1e-4f) {
    return Pointwise(FloatNear(tolerance), expected);
}

ChannelValues VectorOf(const CVSpectrum& spectrum, CVDensityStdTYPE standard = DensityStdDIN,
                       CVWhiteBaseTYPE whiteBase = WhiteBaseAbsolute) {
    CVDensity densities;
    // Success does not mean that all channels are usable: a failed one comes back as 9.99 in the
    // result. Cases where the whole call returns false cannot use this helper.
    EXPECT_TRUE(Calculator::GetDensityVectorWithSlope(spectrum, standard, whiteBase, densities));
    return {densities[0], densities[1], densities[2], densities[3]};
}

// An empty pointer, written as {} in the calls below, is different from a list: it stands for the
// default values.
DensityService::CalibrationValues List(std::vector<float> values) {
    return std::make_shared<std::vector<float>>(std::move(values));
}

TEST_F(Density, OfAGreyIsItsNegativeLogarithmInEveryChannelOfEveryStandard) {
    // The weighted mean of a flat spectrum is its level, whatever the weights, so all standards
    // must agree: -log10(0.1) = 1 and -log10(0.01) = 2.
    for (int number = DensityStdDIN; number <= DensityStdSPI; ++number) {
        const auto standard = static_cast<CVDensityStdTYPE>(number);
        EXPECT_THAT(VectorOf(Flat(1.0f), standard), Each(FloatNear(0.0f, 1e-5f))) << number;
        EXPECT_THAT(VectorOf(Flat(0.1f), standard), Each(FloatNear(1.0f, 1e-5f))) << number;
        EXPECT_THAT(VectorOf(Flat(0.01f), standard), Each(FloatNear(2.0f, 1e-5f))) << number;
    }
}

TEST_F(Density, OfARampMatchesTheReferenceValues) {
    CVSpectrum ramp;
    for (std::size_t band = 0; band < kNrOfDataPoints; ++band) {
        // Band 5, at 430 nm, gets 0.05 + 5 * 0.025 = 0.175, and -log10(0.175) = 0.757 is the DIN
        // value for yellow below. ANSI T looks at 460 nm instead, where the ramp has reached 0.25,
        // hence the lower 0.601.
        ramp[band] = 0.05f + 0.025f * static_cast<float>(band);
    }
    EXPECT_THAT(VectorOf(ramp, DensityStdDIN), Near({0.2753f, 0.1871f, 0.3716f, 0.7570f}, 5e-4f));
    EXPECT_THAT(VectorOf(ramp, DensityStdANSIT), Near({0.2753f, 0.2039f, 0.3638f, 0.6013f}, 5e-4f));
}

TEST_F(Density, ResponsesPeakWhereTheirStandardsPutThem) {
    const std::pair<CVDensityStdTYPE, std::array<int, 4>> peaks[] = {
        {DensityStdDIN, {570, 620, 530, 430}},   {DensityStdDINNB, {570, 620, 530, 430}},
        {DensityStdANSIA, {570, 620, 530, 440}}, {DensityStdANSIE, {570, 600, 530, 440}},
        {DensityStdANSII, {570, 620, 530, 430}}, {DensityStdANSIT, {570, 600, 530, 460}},
        {DensityStdSPI, {570, 620, 540, 430}},
    };
    for (const auto& [standard, wavelengths] : peaks) {
        const DensityFilter filter(standard);
        for (std::size_t channel = 0; channel < 4; ++channel) {
            const SpectralValues& weights = filter[channel].Values();
            // Turns the index of the largest weight into its wavelength: index 19 is 570 nm. Among
            // equal weights max_element takes the first.
            EXPECT_EQ(380 + 10 * (std::ranges::max_element(weights) - weights.begin()), wavelengths[channel])
                << standard;
        }
    }
    // The sevens mark what is left alone: Init_VLambda must not touch the second row or the second
    // band of the first, while Init_Density clears the whole table.
    DensityTable table = {Flat(7.0f).Values(), Flat(7.0f).Values()};
    Init_VLambda(table);
    EXPECT_THAT((std::array{table[0][1], table[0][2], table[1][2]}), ElementsAre(7.0f, 0.0005454f, 7.0f));
    Init_Density(table);
    EXPECT_THAT(table, Each(Each(0.0f)));
}

TEST_F(Density, IsRelativeToTheLastPaperWhiteForEveryBaseButAbsolute) {
    DensityService::SetPaperWhite(Flat(0.5f));
    // Replaces the white set just before. Against a paper of 0.5, whose density is 0.3, cyan would
    // come out as 0.8 instead of 1.1 - 0.1 = 1.0.
    DensityService::SetPaperWhite(Inks(0.1f, 0.2f, 0.3f));
    const CVSpectrum sample = Inks(1.1f, 1.2f, 1.3f);
    for (const CVWhiteBaseTYPE base : {WhiteBasePaper, WhiteBaseAutomatic, WhiteBaseUndefined}) {
        for (const DensityFilterModeTYPE mode : kAllModes) {
            EXPECT_NEAR(DensityService::GetDensity(sample, Conditions(base, mode)), 1.0f, 1e-5f);
        }
    }
    EXPECT_NEAR(DensityService::GetDensity(sample, Conditions(WhiteBaseAbsolute, DensityFilterModeCyan)),
                1.1f, 1e-5f);
}

TEST_F(Density, TellsAMissingPaperWhiteFromAnUnusableOne) {
    const CVSpectrum grey = Flat(0.1f);
    for (const DensityFilterModeTYPE mode : kAllModes) {
        // Drops the paper white that the previous mode set further down; with it in place nothing
        // would be missing.
        Reset();
        for (const CVWhiteBaseTYPE base : {WhiteBasePaper, WhiteBaseAutomatic}) {
            const CVMeasureConditions conditions = Conditions(base, mode);
            EXPECT_FAILURE(DensityService::GetDensity(grey, conditions), OstralException,
                           "Missing WhiteReference");
            EXPECT_FAILURE(DensityService::GetDensityFilterName(grey, conditions), OstralException,
                           "Missing WhiteReference");
            EXPECT_FAILURE(DensityService::GetChannelDensities(grey, conditions), OstralException,
                           "Missing WhiteReference");
        }
        // With an undefined base the absent white is not named as the cause, and the general
        // message appears.
        EXPECT_FAILURE(DensityService::GetDensity(grey, Conditions(WhiteBaseUndefined, mode)),
                       OstralException, kFailed);

        // Now there is a white, but one that reflects nothing and cannot be divided by, so the
        // message has to change.
        DensityService::SetPaperWhite(Flat(0.0f));
        const CVMeasureConditions conditions = Conditions(WhiteBasePaper, mode);
        EXPECT_FAILURE(DensityService::GetDensity(grey, conditions), OstralException, kFailed);
        EXPECT_FAILURE(DensityService::GetDensityFilterName(grey, conditions), OstralException, kFailed);
        EXPECT_FAILURE(DensityService::GetChannelDensities(grey, conditions), OstralException, kFailed);
    }

    CVDensity densities;
    SpectralValues bands = grey.Values();
    // Depends on the black paper left by the last pass of the loop. The calculator returns false,
    // but the densities are filled in as if they were absolute: 1.0 for a reflectance of 0.1.
    EXPECT_FALSE(Calculator::GetDensityVectorWithSlope(grey, DensityStdDIN, WhiteBasePaper, densities));
    EXPECT_NEAR(densities[DensFilterCyan], 1.0f, 1e-5f);
    EXPECT_FALSE(Calculator::GetDensitySpectrum(grey, WhiteBasePaper, bands));
    // In contrast to the vector above, the band values stay as they were when the paper is of no
    // use.
    EXPECT_EQ(bands, grey.Values());
}

TEST_F(Density, FailsOnlyInTheChannelsAndBandsWithoutAUsableReflectance) {
    const CVSpectrum grey = Flat(0.1f);
    EXPECT_THAT(VectorOf(Flat(0.0f)), Each(9.99f));
    EXPECT_THAT(VectorOf(grey, DensityStdUndefined), Each(9.99f));
    // Valid standards run from 0 to 7, so 8 is the first number behind them.
    EXPECT_THAT(VectorOf(grey, static_cast<CVDensityStdTYPE>(8)), Each(9.99f));
    // One NaN spoils all the channels, even those with no weight at 380 nm, because zero times NaN
    // is NaN.
    EXPECT_THAT(VectorOf(With(grey, 380, kNaN)), Each(9.99f));
    // The visual channel overflows and is marked, while the colours still get -log10(1e38) = -38.
    EXPECT_THAT(VectorOf(Flat(1e38f)), Near({9.99f, -38.0f, -38.0f, -38.0f}));

    const CVSpectrum noisy = With(grey, 430, -0.001f);
    // Narrow-band yellow is centred on 430 nm, so the negative band there takes that channel with
    // it and hardly moves the rest.
    EXPECT_THAT(VectorOf(noisy, DensityStdDINNB), Near({1.0f, 1.0f, 1.0f, 9.99f}, 1e-3f));
    // The service hands over all four channels or none: yellow has failed, so the call is refused
    // although the mode asks for cyan.
    EXPECT_FAILURE(DensityService::GetChannelDensities(
                       noisy, Conditions(WhiteBaseAbsolute, DensityFilterModeCyan, DensityStdDINNB)),
                   OstralException, kFailed);

    // Takes away cyan as well, which is centred on 620 nm. A paper with one dead band is still
    // usable elsewhere, unlike a black one.
    DensityService::SetPaperWhite(With(Flat(1.0f), 620, 0.0f));
    EXPECT_THAT(VectorOf(noisy, DensityStdDINNB, WhiteBasePaper), Near({0.98f, 9.99f, 1.0f, 9.99f}, 0.01f));
    SpectralValues bands{};
    EXPECT_TRUE(Calculator::GetDensitySpectrum(noisy, WhiteBasePaper, bands));
    // The two bad bands are marked for different reasons: at 430 nm the sample is negative, at 620
    // nm the paper is zero. The others have 0.1 / 1.0, which is a density of 1.
    EXPECT_THAT(bands, Pointwise(FloatNear(1e-6f), With(With(Flat(1.0f), 430, 9.99f), 620, 9.99f).Values()));
}

TEST_F(Density, ChoosesTheDominantColourAndTheVisualChannelForNeutrals) {
    // Between the colours 1.00 and 0.70 the gap of 0.30 still counts as a hue, while 0.29 is
    // neutral. A highest colour of 0.009 is taken for paper, but 0.011 already names a channel. On
    // a tie cyan comes before magenta.
    const std::pair<CVDensity, CVDensFilterTYPE> cases[] = {
        {Densities(0.80f, 0.15f, 1.30f, 0.20f), DensFilterMagenta},
        {Densities(0.10f, 0.05f, 0.10f, 1.00f), DensFilterYellow},
        {Densities(0.50f, 0.90f, 0.90f, 0.10f), DensFilterCyan},      // a tie
        {Densities(0.80f, 1.00f, 0.70f, 0.80f), DensFilterCyan},      // just not neutral
        {Densities(0.80f, 1.00f, 0.71f, 0.80f), DensFilterBlack},     // just neutral
        {Densities(1.50f, 1.00f, 0.10f, 0.10f), DensFilterBlack},     // the visual density is the highest
        {Densities(0.00f, 0.009f, 0.00f, 0.00f), DensFilterBlack},    // paper
        {Densities(-0.3f, -0.20f, -0.3f, 0.011f), DensFilterYellow},  // lighter than paper elsewhere
        {Densities(-200.0f, -200.0f, -150.0f, -300.0f), DensFilterBlack},
    };
    for (const auto& [densities, channel] : cases) {
        EXPECT_EQ(Calculator::GetDensityFilter(densities), channel);
        // The index operator takes a filter mode as well as a channel number, and its automatic
        // mode must make the same choice as the calculator.
        EXPECT_EQ(densities[DensityFilterModeAuto], densities.GetDensity(channel));
    }
    // Starts in ascending order, because next_permutation stops after the last arrangement and
    // would otherwise miss some of the six. The visual density of 9.0 must not turn up among the
    // sorted colours.
    std::array colors = {0.1f, 0.2f, 0.3f};
    do {
        EXPECT_THAT(Calculator::SortColorDensities(Densities(9.0f, colors[0], colors[1], colors[2])),
                    ElementsAre(0.3f, 0.2f, 0.1f));
    } while (std::ranges::next_permutation(colors).found);
}

TEST_F(Density, AndItsNameFollowTheFilterMode) {
    // The dark band at 570 nm, with a density of 2.0, sets the maximum apart from the dominant
    // channel: the maximum mode reports 2.0 but keeps the name Magenta. An undefined mode behaves
    // like the automatic one.
    const CVSpectrum magenta = With(Inks(0.2f, 1.4f, 0.6f), 570, 0.01f);
    const std::tuple<DensityFilterModeTYPE, float, const char*> cases[] = {
        {DensityFilterModeCyan, 0.2f, "Cyan"},     {DensityFilterModeMagenta, 1.4f, "Magenta"},
        {DensityFilterModeYellow, 0.6f, "Yellow"}, {DensityFilterModeMax, 2.0f, "Magenta"},
        {DensityFilterModeAuto, 1.4f, "Magenta"},  {DensityFilterModeUndefined, 1.4f, "Magenta"},
    };
    for (const auto& [mode, density, name] : cases) {
        EXPECT_NEAR(DensityService::GetDensity(magenta, Conditions(WhiteBaseAbsolute, mode)), density, 1e-5f);
        EXPECT_EQ(DensityService::GetDensityFilterName(magenta, Conditions(WhiteBaseAbsolute, mode)), name);
    }
    const CVMeasureConditions black = Conditions(WhiteBaseAbsolute, DensityFilterModeBlack);
    const auto all = DensityService::GetChannelDensities(magenta, black);
    EXPECT_THAT(all.densities, Near({DensityService::GetDensity(magenta, black), 0.2f, 1.4f, 0.6f}));
    // The automatic channel is found from the sample alone and ignores that the conditions ask for
    // black.
    EXPECT_EQ(all.automaticChannel, DensFilterMagenta);
    EXPECT_EQ(DensityService::GetDensityFilterName(magenta, black), "Black");
}

TEST_F(Density, MaximumLiesAtTheDarkestBandNearestTheMiddle) {
    const CVSpectrum base = Flat(0.1f);
    // Only 410 to 700 nm are searched, so the dark bands at 400 and 710 nm do not count. Among
    // equal bands the one nearest to 550 nm wins: 560 before 450. At the same distance it is the
    // shorter wavelength: 500 before 600, and 540 when 550 is NaN. A negative band counts as
    // darkest with 9.99, whereas NaN and infinity are skipped.
    const std::tuple<CVSpectrum, bool, float, int> cases[] = {
        {With(With(base, 400, 0.001f), 710, 0.001f), true, 1.0f, 550},
        {With(base, 410, 0.01f), true, 2.0f, 410},
        {With(base, 700, 0.01f), true, 2.0f, 700},
        {With(With(base, 450, 0.01f), 560, 0.01f), true, 2.0f, 560},
        {With(With(base, 500, 0.01f), 600, 0.01f), true, 2.0f, 500},
        {With(base, 550, kNaN), true, 1.0f, 540},
        {With(base, 600, -0.01f), true, 9.99f, 600},
        {Flat(kNaN), false, 9.99f, 0},
        {Flat(kInfinity), false, 9.99f, 0},
    };
    for (const auto& [spectrum, found, expected, at] : cases) {
        // Start values that no case expects, so that a failing search is also seen to write its
        // 9.99 and 0.
        float density = -1.0f;
        std::uint16_t wavelength = 1;
        EXPECT_EQ(Calculator::GetMaxDensity(spectrum, WhiteBaseAbsolute, density, wavelength), found);
        EXPECT_NEAR(density, expected, 1e-6f);
        EXPECT_EQ(wavelength, at);
    }
}

TEST_F(Density, IsCalibratedByTheSamplesOwnFilterWithAnOffsetOnlyWhenAbsolute) {
    // The fifth slope is surplus and must be ignored. Visual becomes 1.0 * 2 + 0.1 = 2.1 when
    // absolute, and 2.0 relative to paper, where the offset is dropped.
    DensityService::SetDensityCalibration({}, List({2, 3, 4, 5, 99}), List({0.1f, 0.2f, 0.3f, 0.4f}));
    DensityService::SetPaperWhite(Flat(1.0f));
    const CVSpectrum grey = Flat(0.1f);
    CVMeasureConditions polarised = Conditions(WhiteBasePaper, DensityFilterModeBlack);
    polarised.SetPhysicalFilter(PhysicalFilterPol);

    EXPECT_THAT(VectorOf(grey), Near({2.1f, 3.2f, 4.3f, 5.4f}));
    EXPECT_THAT(VectorOf(grey, DensityStdDIN, WhiteBasePaper), Near({2, 3, 4, 5}));
    EXPECT_THAT(VectorOf(grey, DensityStdSPI), Near({1, 1, 1, 1}));
    EXPECT_THAT(VectorOf(CVSpectrum(grey.Values(), polarised)), Near({1, 1, 1, 1}));
    // The mark for a failed channel is not calibrated; otherwise visual would show 2 * 9.99 + 0.1
    // = 20.08 and pass for a density.
    EXPECT_THAT(VectorOf(Flat(0.0f)), Each(9.99f));
    // The conditions name the polarising filter, but the sample was measured without one, and that
    // decides: the slope of 2 applies.
    EXPECT_NEAR(DensityService::GetDensity(grey, polarised), 2.0f, 1e-4f);

    Calculator::ResetDensityCalibration(PhysicalFilterNo, DensityStdDIN);
    EXPECT_THAT(VectorOf(grey), Near({1, 1, 1, 1}));
}

TEST_F(Density, CalibrationOfAnUndefinedFilterOrStandardAddressesAll) {
    // 13 filters times 8 standards make 104 calibrations. An undefined standard reaches the 8 of
    // one filter, an undefined filter the 13 of one standard, and both together all of them.
    // Filter number 7 is treated like an undefined one.
    const std::tuple<CVPhysicalFilterTYPE, CVDensityStdTYPE, int> cases[] = {
        {PhysicalFilterND0, DensityStdUser, 1},
        {PhysicalFilterNo, DensityStdUndefined, 8},
        {PhysicalFilterUndefined, DensityStdSPI, 13},
        {static_cast<CVPhysicalFilterTYPE>(7), DensityStdSPI, 13},
        {PhysicalFilterUndefined, DensityStdUndefined, 104},
    };
    for (const auto& [filter, standard, expected] : cases) {
        // Without this the slopes set by the previous case would be counted again.
        Reset();
        CVMeasureConditions conditions = Conditions(WhiteBaseAbsolute, DensityFilterModeAuto, standard);
        conditions.SetPhysicalFilter(filter);
        DensityService::SetDensityCalibration(conditions, List({2, 2, 2, 2}), {});
        int changed = 0;
        for (int i = 0; i < 104; ++i) {
            // Takes i apart into filter and standard, eight standards to a filter: i = 13 is
            // filter 1 with standard 5. A slope of 2 in the last channel shows that the setting
            // arrived there.
            changed +=
                Calculator::GetDensitySlope(CVPhysicalFilterTYPE(i / 8), CVDensityStdTYPE(i % 8))[3] == 2.0f;
        }
        EXPECT_EQ(changed, expected);
    }
}

TEST_F(Density, CalibrationReadsBackAndSurvivesARefusedChange) {
    DensityService::CalibrationValues slope;
    DensityService::CalibrationValues offset;
    DensityService::SetDensityCalibration({}, List({5, 5, 5, 5}), {});
    // Passing no slope does not keep the 5 set before but puts the default of 1 back, as the
    // reading below confirms.
    DensityService::SetDensityCalibration({}, {}, List({1, 2, 3, 4}));
    // The slope is fine and the offset one value short. Both must be checked before either is
    // stored, or a slope of 2 would remain.
    EXPECT_FAILURE(DensityService::SetDensityCalibration({}, List({2, 2, 2, 2}), List({1, 2, 3})),
                   OstralException, "Four calibration values are needed");
    DensityService::GetDensityCalibration({}, slope, offset);
    EXPECT_THAT(*slope, ElementsAre(1, 1, 1, 1));
    EXPECT_THAT(*offset, ElementsAre(1, 2, 3, 4));

    const auto undefined = Conditions(WhiteBaseAbsolute, DensityFilterModeAuto, DensityStdUndefined);
    // Writing to an undefined standard addresses all of them, but reading needs exactly one and is
    // refused.
    EXPECT_FAILURE(DensityService::GetDensityCalibration(undefined, slope, offset), OstralException,
                   kNoCalibration);
    // Filters are numbered from 0 to 12, so 13 is one too many.
    EXPECT_FAILURE(Calculator::SetDensitySlope(CVPhysicalFilterTYPE(13), DensityStdDIN, {}), OstralException,
                   kNoCalibration);
}

TEST_F(Density, FollowsAChangeOfTheUserFiltersAtOnce) {
    const CVSpectrum sample = Inks(0.5f, 1.0f, 1.5f);
    const auto cyan = Conditions(WhiteBaseAbsolute, DensityFilterModeCyan, DensityStdUser);
    EXPECT_FAILURE(DensityService::GetDensity(sample, cyan), OstralException, kFailed);

    // The weights are not brought to a common sum. Yellow lets through 0.1 of a reflectance of
    // 0.1, which is 0.01 and a density of 2.0. The visual filter counts in percent, so its weight
    // of 100 stands for 1 and leaves the density at 1.0.
    const std::vector filters = {With({}, 550, 100.0f), With({}, 400, 1.0f), With({}, 700, 1.0f),
                                 With({}, 500, 0.1f)};
    DensityService::SetUserdefinedFilter(filters);
    EXPECT_THAT(VectorOf(sample, DensityStdUser), Near({1.0f, 1.5f, 0.5f, 2.0f}));

    EXPECT_FAILURE(DensityService::SetUserdefinedFilter(std::vector<CVSpectrum>(3)), OstralException,
                   "Four density filters are needed");
    // The refused list of three has not replaced any of the four filters in use.
    EXPECT_EQ(DensityService::GetUserdefinedFilter(), filters);

    DensityFilter::SetUserDensityStandardToDefault();
    // The default weights for cyan add up to 36, so a reflectance of 1/36 gives 36 / 36 = 1 and a
    // density of 0. The same conditions were refused at the start of the test and now use the
    // default at once.
    EXPECT_NEAR(DensityService::GetDensity(Flat(1.0f / 36.0f), cyan), 0.0f, 1e-5f);
}

TEST_F(Density, RefusesChannelsThatDoNotExist) {
    CVDensity densities;
    EXPECT_FAILURE(densities[4], OstralException, "4 is not a valid density channel");
    EXPECT_FAILURE(densities[DensityFilterModeUndefined], OstralException,
                   "-1 is not a valid density channel");
    EXPECT_THROW(densities.SetDensity(1.0f, DensFilterUndefined), OstralException);
    EXPECT_THROW(DensityFilter()[4], OstralException);
    EXPECT_THROW(DensityFilter::GetUserDefinedFilter(4), OstralException);
    EXPECT_THROW(DensityFilter::SetUserDefinedFilter({}, 4), OstralException);

    EXPECT_FAILURE(densities.SetAllDensities({1, 2, 3}), OstralException, "Four densities are needed");
    // The refused call must not have marked the densities as set.
    EXPECT_FALSE(densities.IsValid());
    // More than four are accepted and the fifth is dropped; yellow is the fourth value.
    densities.SetAllDensities({1, 2, 3, 4, 5});
    EXPECT_TRUE(densities.IsValid());
    EXPECT_EQ(densities[DensityFilterModeYellow], 4.0f);
    // The maximum comes from the bands of a spectrum, which four stored densities do not have, so
    // this mode gives 0.
    EXPECT_EQ(densities[DensityFilterModeMax], 0.0f);

    float density = 0.0f;
    auto channel = static_cast<CVDensFilterTYPE>(4);
    // Here a bad channel number is reported by the return value, not by an exception, and both
    // outputs are overwritten.
    EXPECT_FALSE(
        Calculator::GetDensity(Flat(0.1f), DensityStdDIN, WhiteBaseAbsolute, density, channel, false));
    EXPECT_EQ(density, 9.99f);
    EXPECT_EQ(channel, DensFilterUndefined);
}

// Runs the operation and accepts an OstralException as a refusal; any other exception fails the
// test. The check stands behind the try block, so it is reached only with a result that was
// returned.
template <typename Operation>
void ExpectFiniteOrRefused(Operation operation) {
    float result = 0.0f;
    try {
        result = operation();
    } catch (const OstralException&) {
        return;
    }
    EXPECT_TRUE(std::isfinite(result));
}

TEST_F(Density, ServiceNeverReturnsInfinityOrNaNForFiniteInput) {
    // As sample and paper, 1e38 and 1e-38 give a ratio of 1e76 or 1e-76, one beyond the float
    // range and the other rounded to zero.
    const CVSpectrum spectra[] = {
        Flat(0.0f), With(Flat(0.001f), 530, -0.01f), With(Flat(0.9f), 620, 0.0f), Flat(1e38f), Flat(1e-38f),
        Flat(0.88f)};
    // With this slope for magenta a density of 4 already passes the float maximum of about 3.4e38,
    // so the calibration can overflow where the density itself is finite.
    DensityService::SetDensityCalibration({}, List({1, 1, 1e38f, 1}), {});
    for (const CVSpectrum& paper : spectra) {
        // Shared by all relative calls of this pass, so it has to be set before the samples are
        // run.
        DensityService::SetPaperWhite(paper);
        for (const CVSpectrum& sample : spectra) {
            for (const DensityFilterModeTYPE mode : kAllModes) {
                const CVMeasureConditions relative = Conditions(WhiteBasePaper, mode);
                ExpectFiniteOrRefused([&] { return DensityService::GetDensity(sample, relative); });
                ExpectFiniteOrRefused(
                    [&] { return DensityService::GetDensity(sample, Conditions(WhiteBaseAbsolute, mode)); });
                // The solid takes the same extremes as sample and paper, so that tone values also
                // meet a solid no darker than its paper.
                for (const CVSpectrum& solid : spectra) {
                    ExpectFiniteOrRefused(
                        [&] { return DensityService::GetDotGain(sample, solid, relative, 40.0f); });
                    ExpectFiniteOrRefused([&] {
                        return DensityService::GetSlur({sample, paper}, solid, relative);
                    });
                }
            }
        }
    }
}

}  // namespace
}  // namespace Corvane::Ostral::Internals

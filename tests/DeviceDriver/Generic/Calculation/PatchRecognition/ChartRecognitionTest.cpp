/*
 * Checks how a scan across a printed strip becomes one spectrum for each patch. The first tests
 * run Execute on synthetic sweeps, and the later ones call single stages with hand-made input:
 * trimming the border, edge levels, edges, removal of wrong and unstable patches, and extraction.
 * The stages share two flags for each step, a step being the change between neighbouring readings,
 * so n readings give n - 1 steps. Progress goes through callbacks that are set globally, so the
 * fixture installs them before a test and removes them after it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <span>
#include <string>

#include <gmock/gmock.h>

#include "DeviceDriver/Generic/Calculation/PatchRecognition/ChartRecognition.h"
#include "DeviceDriver/Generic/Calculation/PatchRecognition/Readings.h"
#include "Ostral/OstralService.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

using enum RC_Key;
using Ostral::CVSpectrum;
using Ostral::OstralService;
using Scenes::AtBands;
using Scenes::ChartPatches;
using Scenes::Strip;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;
using testing::SizeIs;
using Floats = std::vector<float>;

// Expected values are compared with the reported ones, so these have to be the conditions that the
// recognition works under.
Ostral::CVMeasureConditions UnderD50() {
    Ostral::CVMeasureConditions conditions;
    conditions.SetMeasureCondition("Colorimetric.Illumination", "D50");
    conditions.SetMeasureCondition("ColorSpaceDescription.DeltaEFormula", "2000");
    return conditions;
}

float DeltaE(std::span<const float> first, std::span<const float> second) {
    return OstralService::GetDeltaE(CVSpectrum(first), CVSpectrum(second), UnderD50());
}

Floats Flat(float reflectance) {
    return Floats(36, reflectance);
}

auto Near(const Floats& expected, float tolerance = 1e-4f) {
    // Pointwise also fails when the lengths differ.
    return Pointwise(FloatNear(tolerance), expected);
}

/// One character for each step: ' ' outside the useful range, '|' an edge, '=' stable and '~' unstable.
std::vector<RecognitionElement> Steps(const std::string& picture) {
    std::vector<RecognitionElement> elements;
    for (const char step : picture) {
        elements.push_back({.mPatch = step == '=' || step == '~', .mValid = step == '=' || step == '|'});
    }
    return elements;
}

// The inverse of Steps, so that a failed comparison shows two readable pictures.
std::string PictureOf(const std::vector<RecognitionElement>& elements) {
    std::string picture;
    for (const RecognitionElement& element : elements) {
        picture += element.mPatch ? (element.mValid ? '=' : '~') : (element.mValid ? '|' : ' ');
    }
    return picture;
}

/// Records what the progress callbacks receive.
class Chart : public testing::Test {
protected:
    void SetUp() override {
        sKeys.clear();
        sValues.clear();
        // Calling an empty std::function would throw, so the default is one that does nothing.
        sOnDelivery = [](RC_Key) {};
        SetProgressCallbacks({Record<float>, Record<std::int32_t>});
    }

    void TearDown() override { SetProgressCallbacks({}); }

    template <typename Value>
    static void Record(RC_Key key, const Value* values, unsigned count) {
        sKeys.push_back(static_cast<int>(key));
        sValues[key].assign(values, values + count);
        // Comes after the recording, so the key is already noted when a test's hook throws or
        // removes the callbacks.
        sOnDelivery(key);
    }

    bool Recognise(const std::vector<SpectrumData>& scan) {
        sKeys.clear();
        return ChartRecognition().Execute(scan, mPatches);
    }

    bool Recognise(const Scenes::Sweep& strip) { return Recognise(AsScan(ReadingsOf(strip))); }

    /// Reading i is a flat 0.01 * i, with gain i.
    void Extract(const std::string& picture, Floats differences = {}) {
        differences.resize(picture.size(), 0.1f);
        std::vector<SpectrumData> scan;
        // One reading more than there are steps.
        for (int i = 0; i <= std::ssize(picture); ++i) {
            scan.emplace_back(Flat(0.01f * static_cast<float>(i)), 0.005f, i);
        }
        ChartRecognition::ExtractPatches(differences, Steps(picture), scan, mPatches);
    }

    // Static because the callbacks get no pointer to the fixture. The values would otherwise carry
    // over to the next test, hence the clearing in SetUp.
    static inline std::vector<int> sKeys;
    static inline std::map<RC_Key, Floats> sValues;
    static inline std::function<void(RC_Key)> sOnDelivery;

    /// Starts with a stale sample.
    std::vector<SpectrumData> mPatches{SpectrumData(Floats{7.0f})};
};

TEST_F(Chart, OfTheScenesHasDistinctNeighbours) {
    const auto patches = ChartPatches(27);
    for (std::size_t i = 0; i + 1 < patches.size(); ++i) {
        // Checks the scene itself: with colours too close to each other or to the paper, a missed
        // edge would say nothing about the recognition.
        EXPECT_GE(DeltaE(AtBands(patches[i]), AtBands(patches[i + 1])), 10.0f) << i;
        EXPECT_GE(DeltaE(AtBands(patches[i]), AtBands(Scenes::StripLayout().paper)), 10.0f) << i;
    }
}

TEST_F(Chart, FindsEveryPatchOfANoisyStripInEitherDirectionAndAtUnevenSpeed) {
    auto truth = ChartPatches(24);
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        // Reversing before each run alternates the direction, and `seed % 4` makes the speed
        // uneven in two runs out of four. Forty seeds therefore cover each of the four
        // combinations ten times.
        std::ranges::reverse(truth);
        const auto sweep = AtUnevenSpeed(Strip(truth), seed % 4 < 2 ? 0.0 : 0.4);
        ASSERT_TRUE(Recognise(AsScan(ReadingsOf(sweep, 0.0005f, seed))));
        ASSERT_THAT(mPatches, SizeIs(24));
        for (std::size_t i = 0; i < 24; ++i) {
            EXPECT_LT(DeltaE(AtBands(truth[i]), mPatches[i].LoadData()), 0.5f) << i;
        }
    }
}

TEST_F(Chart, FailsWithoutTwoEdgesOrWithAnUnusableReadingAndKeepsTheOutput) {
    const auto spoiltBy = [](const SpectrumData& reading) {
        auto scan = AsScan(ReadingsOf(Strip(ChartPatches(3))));
        // Only the last reading is bad, so the whole scan has to be looked at before the first
        // report.
        scan.back() = reading;
        return scan;
    };
    const std::pair<std::vector<SpectrumData>, std::vector<int>> cases[] = {
        {{}, {}},
        {AsScan({Flat(0.9f)}), {}},
        {AsScan(ReadingsOf(Strip({}), 0.0005f)), {0, 1, 2, 3}},
        {AsScan({Flat(0.9f), Flat(0.9f), Flat(0.2f), Flat(0.2f)}), {0, 1, 2, 3}},
        {spoiltBy({}), {}},
        {spoiltBy(SpectrumData(Floats(35, 0.5f))), {}},
        {spoiltBy(SpectrumData(Flat(std::nanf("")))), {}},
    };
    for (const auto& [scan, keys] : cases) {
        EXPECT_FALSE(Recognise(scan));
        EXPECT_EQ(sKeys, keys);
        ASSERT_THAT(mPatches, SizeIs(1));
        // The stale sample from the fixture is still there.
        EXPECT_THAT(mPatches[0].LoadData(), ElementsAre(7.0f));
    }
}

TEST_F(Chart, ReportsEachStageInOrder) {
    const auto patches = ChartPatches(3);
    const std::vector truth = {AtBands(patches[0]), AtBands(patches[1]), AtBands(patches[2])};
    const auto readings = ReadingsOf(Strip(patches));
    ASSERT_TRUE(Recognise(AsScan(readings)));
    // Delivery does not follow the numbers: 8 comes before 5 to 7, and 10 before 9.
    EXPECT_THAT(sKeys, ElementsAre(0, 1, 2, 3, 4, 8, 5, 6, 7, 10, 9));

    const auto componentOf = [](std::span<const Floats> spectra, std::size_t component) {
        Floats values;
        for (const Floats& spectrum : spectra) {
            values.push_back(OstralService::GetVector(CVSpectrum(spectrum), UnderD50())[component]);
        }
        return values;
    };
    const std::size_t steps = readings.size() - 1;
    for (int i = 0; i < 3; ++i) {
        // The curves have one value for each step, so the last reading, which starts no step, is
        // left out.
        EXPECT_THAT(sValues[RC_Key(i)], Near(componentOf(std::span(readings).first(steps), i)));
        // The tolerance is wider here, because these values belong to extracted patches and not to
        // single readings.
        EXPECT_THAT(sValues[RC_Key(5 + i)], Near(componentOf(truth, i), 1e-3f));
    }
    Floats differences;
    for (std::size_t step = 0; step < steps; ++step) {
        differences.push_back(DeltaE(readings[step], readings[step + 1]));
    }
    EXPECT_THAT(sValues[RC_ScanDeltaE], Near(differences));
    EXPECT_THAT(sValues[RC_EdgeLevel], SizeIs(steps));
    // After 30 readings of paper, each patch takes 3 for its edge and 15 for itself.
    EXPECT_THAT(sValues[RC_PatchPosition], ElementsAre(40, 58, 76));
}

TEST_F(Chart, OfOneOrTwoPatchesReportsUndefinedSpacingAsZero) {
    // Two patches are 18 readings apart and score 3 * (33 - 18) = 45. One patch has no spacing,
    // and a single spacing has no spread, so these come out as 0 instead of a division by zero.
    for (const auto& [count, score] : {std::pair{1, 0}, std::pair{2, 3 * (33 - 18)}}) {
        ASSERT_TRUE(Recognise(Strip(ChartPatches(count))));
        EXPECT_THAT(mPatches, SizeIs(count));
        EXPECT_THAT(sValues[RC_PatchSpacingScore], ElementsAre(score));
        EXPECT_THAT(sValues[RC_PatchSpacingDeviation], ElementsAre(0));
    }
}

TEST_F(Chart, WithEdgesButNoPatchSucceedsEmpty) {
    // Both edges are found, so this is no failure, but the single step between them is too short a
    // run to remain a patch.
    ASSERT_TRUE(Recognise(AsScan({Flat(0.9f), Flat(0.2f), Flat(0.2f), Flat(0.9f)})));
    EXPECT_THAT(mPatches, IsEmpty());
    EXPECT_THAT(sKeys, SizeIs(11));
    EXPECT_THAT(sValues[RC_PatchPosition], IsEmpty());
    EXPECT_THAT(sValues[RC_PatchLabL], IsEmpty());
    EXPECT_THAT(sValues[RC_PatchSpacingScore], ElementsAre(0));
    EXPECT_THAT(sValues[RC_PatchSpacingDeviation], ElementsAre(0));
}

TEST_F(Chart, ReportsOnlyWhileBothCallbacksAreSet) {
    const auto strip = Strip(ChartPatches(3));
    // Removes the callbacks during the first delivery. The recognition has to notice that before
    // the next one and still finish.
    sOnDelivery = [](RC_Key) { SetProgressCallbacks({}); };
    EXPECT_TRUE(Recognise(strip));
    EXPECT_THAT(sKeys, ElementsAre(0));

    for (const ProgressCallbacks one : {ProgressCallbacks{Record, nullptr}, {nullptr, Record}}) {
        SetProgressCallbacks(one);
        EXPECT_TRUE(Recognise(strip));
        EXPECT_THAT(sKeys, IsEmpty());
    }
}

TEST_F(Chart, FailsWhenACallbackThrowsAndKeepsWhatWasFinished) {
    // At the edge levels no patch has been extracted, so the one stale sample remains. By the time
    // the positions are reported, the three new samples are already in the output.
    for (const auto& [throwing, samples] : {std::pair{RC_EdgeLevel, 1}, std::pair{RC_PatchPosition, 3}}) {
        sOnDelivery = [at = throwing](RC_Key key) {
            if (key == at) {
                // Not derived from std::exception, so a handler for that type alone would let it
                // escape.
                throw 42;
            }
        };
        EXPECT_FALSE(Recognise(Strip(ChartPatches(3))));
        EXPECT_EQ(sKeys.back(), static_cast<int>(throwing));
        EXPECT_THAT(mPatches, SizeIs(samples));
    }
}

TEST_F(Chart, EdgesAreTheStepsAboveAShareOfTheLocalMean) {
    struct Case {
        Floats differences;
        Floats levels;
        std::string picture;
    };
    // At L* 50 no level but that of the last edge is below 1.1.
    const Case cases[] = {
        {{0.1f, 5, 0.3f, 0.2f, 0.4f, 6, 0.3f, 0.2f, 0.3f, 4, 0.1f},
         {3, 3, 1.1f, 1.1f, 1.1f, 3.6f, 1.1f, 1.1f, 1.1f, 2.4f, 2.4f},
         " |===|===| "},
        // A window of two covers a step and the one before it.
        {{10, 0, 0, 0, 20, 0, 0, 0, 0, 3}, {3, 3, 1.1f, 1.1f, 6, 6, 1.1f, 1.1f, 1.1f, 0}, "|===|====|"},
        // Runs that touch an end of the range have no edge there.
        {{3, 30, 0, 0, 0, 0, 0, 0, 30, 3}, {9.9f, 9.9f, 9, 1.1f, 1.1f, 1.1f, 1.1f, 1.1f, 9, 9}, "||======||"},
        // Too short for a fifth of it to hold a step; and exactly 2 is no strong edge.
        {{2, 5, 0.5f, 10, 2}, {3, 3, 1.1f, 6, 6}, " |=| "},
    };
    for (const auto& [differences, expectedLevels, picture] : cases) {
        std::vector<RecognitionElement> elements(differences.size());
        Floats levels(differences.size());
        // The order matters: the levels depend on the useful range marked here, and the edges on
        // both.
        ChartRecognition::EliminateUselessDataAtTheBorder(differences, elements);
        ChartRecognition::CreateEdgeLevels(differences, Floats(differences.size(), 50.0f), elements, levels);
        ChartRecognition::DetectEdges(differences, levels, elements);
        EXPECT_THAT(levels, Near(expectedLevels));
        EXPECT_EQ(sValues[RC_EdgeLevel], levels);
        EXPECT_EQ(PictureOf(elements), picture);
    }
    // Without a single useful step there is no end to return.
    EXPECT_FAILURE(ChartRecognition::GetEndPosition(Steps("  ")), CalculationException, "No useful data");
}

TEST_F(Chart, DropsShortRunsBetweenMuchLongerOnes) {
    // A run between two others goes when both are at least four times as long: 12 and 12 remove a
    // run of 3, but 11 and 12 do not. A run on its own needs four steps to stay. Dropped steps
    // turn into edges.
    const std::pair<std::string, std::string> cases[] = {
        {"|===|", "|||||"},
        {"|====|", "|====|"},
        {"|====|=|=====|", "|====|||=====|"},
        {"|===|=|==========|", "|===|=|==========|"},
        {"|============|===|============|", "|============|||||============|"},
        {"|===========|===|============|", "|===========|===|============|"},
        {"|====|=|=|====|", "|====|=|=|====|"},
    };
    for (const auto& [before, after] : cases) {
        auto elements = Steps(before);
        ChartRecognition::EliminateWrongPatches(elements);
        EXPECT_EQ(PictureOf(elements), after);
    }
}

TEST_F(Chart, AllowsDarkPatchesMoreNoise) {
    auto elements = Steps("|=====|");
    // The limit falls as L* rises: 1.2 is too much at 50 but allowed at 40, 0.21 is too much at
    // 100, and 1.99 still passes at 0. NaN counts as unstable.
    ChartRecognition::EliminateInstablePatches({9, 1.2f, 1.2f, 0.21f, 1.99f, std::nanf(""), 9},
                                               {50, 50, 40, 100, 0, 50, 50}, elements);
    EXPECT_EQ(PictureOf(elements), "|~=~=~|");
}

TEST_F(Chart, PatchIsTheMeanOfItsQuietestSteps) {
    // The lower median of the stable steps is 0.1. That selects steps 1, 3 and 4, although 4 is unstable, and
    // so readings 1, 2, 3, 4, 4 and 5.
    Extract("|===~=|", {9, 0.05f, 0.4f, 0.1f, 0.08f, 0.3f, 9});
    ASSERT_THAT(mPatches, SizeIs(1));
    // Step i joins readings i and i + 1, so reading 4 belongs to two steps and counts twice: (1 +
    // 2 + 3 + 4 + 4 + 5) / 6 hundredths.
    EXPECT_THAT(mPatches[0].LoadData(), Near(Flat(0.19f / 6.0f), 1e-6f));
    // Gain 1 is that of the first reading used.
    EXPECT_EQ(mPatches[0].GetGain(), 1);
    EXPECT_EQ(mPatches[0].GetIntegrationTime(), 0.005f);

    // A single stable step has to be very quiet.
    Extract("|~~|=|=|", {9, 0.1f, 0.1f, 9, 0.25f, 9, 0.2f, 9});
    ASSERT_THAT(mPatches, SizeIs(1));
    // The first run has no stable step, and 0.25 is too noisy for a single one. 0.2 passes, which
    // leaves the mean of readings 6 and 7. The patch of the previous call is gone.
    EXPECT_THAT(mPatches[0].LoadData(), Near(Flat(0.065f), 1e-6f));
}

TEST_F(Chart, ScoresTheSpeedAndTheEvennessOfTheScan) {
    // The score is 3 * (33 - spacing), not below 0: gaps of 10 and 15 average 12.5, cut to 12, and
    // give 63. The deviation is five times the standard deviation of the gaps, here 5 * 3.54,
    // rounded to 18 and capped at 99.
    const std::tuple<Floats, int, int> cases[] = {
        {{10, 30, 52}, 36, 7}, {{4, 14, 29}, 63, 18}, {{5, 9}, 87, 0}, {{2, 6, 90}, 0, 99}};
    for (const auto& [positions, score, deviation] : cases) {
        std::string picture(95, '|');
        for (const float position : positions) {
            // Three steps around the position, so that it is the middle of the run.
            picture.replace(static_cast<std::size_t>(position) - 1, 3, "===");
        }
        Extract(picture);
        EXPECT_EQ(sValues[RC_PatchPosition], positions);
        EXPECT_THAT(sValues[RC_PatchSpacingScore], ElementsAre(score));
        EXPECT_THAT(sValues[RC_PatchSpacingDeviation], ElementsAre(deviation));
    }
}

}  // namespace
}  // namespace Corvane::DeviceDriver::Generic::Calculation

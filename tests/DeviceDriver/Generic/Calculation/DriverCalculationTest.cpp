/*
 * Follows readings through the whole calculation, from darks, whites and references to samples,
 * and to the choice of the next integration time. Constants supplies a simple set of properties,
 * and Calculator hands over readings that hold a level known in advance, so expected values can be
 * worked out by hand. A dark has to be in place before a white or a reference, and those before a
 * Remission or Transmission sample. The calculator keeps all three between calls, which is why
 * many tests end with a sample: it shows which dark, white or reference survived a refusal.
 */
#include <cmath>
#include <numeric>

#include <gmock/gmock.h>

#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

using testing::Each;
using testing::FloatEq;
using Floats = std::vector<float>;
using Longs = std::vector<std::int32_t>;
using Rows = SensorData::RawRows;
using enum qx::LowLevel::PropertyIds::PropertyId;

constexpr int kBands = 36;
constexpr int kDark = 100;
constexpr float kTime = 0.5f;
constexpr float kTile = 0.5f;

/// Band k is pixel k + 1. At high gain a count is worth two.
Properties Constants(std::initializer_list<std::pair<std::uint16_t, Property>> changes = {},
                     std::uint16_t missing = 0) {
    Longs starts(kBands);
    std::iota(starts.begin(), starts.end(), 1);
    std::vector<std::pair<std::uint16_t, Property>> items{
        {LinearizationLowGain, Floats{0, 1}},
        {LinearizationHighGain, Floats{0, 2}},
        {MatrixStartPixels, starts},
        {MatrixPixelCounts, Longs(kBands, 1)},
        {MatrixCoefficients, Floats(kBands, 1)},
        {ReferenceWhite, Floats(kBands, kTile)},
        {EmissionCalibration, Floats(kBands, 2)},
        {AmbientLightCorrection, Floats(kBands, 3)},
        {TargetRawLevel, 1600},
        {DarkLimitOffset, 200},
        {SaturationLevelLowGain, 5000},
        {SaturationLevelHighGain, 4000},
        {HighGainFactor, 8.0f},
        {SaveIntegrationTime, 0.01f},
        {MaxIntegrationTime, 4.0f},
        {PhysicalFilter, 0},
    };
    // Placed after the defaults, so that the loop sets a changed property last and the change
    // wins.
    items.insert(items.end(), changes);
    Properties constants;
    for (const auto& [id, value] : items) {
        if (id != missing) {
            constants.SetProperty(id, value);
        }
    }
    return constants;
}

Longs Flat(int counts) {
    // One value more than there are bands, because the first value of a row belongs to no band.
    return Longs(kBands + 1, counts);
}

/// The raw row of a lamp that gives 1000 counts above the dark, but for violet and red.
Longs Lamp(int violet = 150, int red = 1500, int green = 1000) {
    Longs row = Flat(kDark + green);
    // Adding 1 turns a band into its pixel. Violet covers bands 0 and 1, red covers bands 22 to
    // 27, and the rest is green.
    std::fill_n(&row[1 + 0], 2, kDark + violet);
    std::fill_n(&row[1 + 22], 6, kDark + red);
    return row;
}

/// Takes readings by value, and starts with a dark for `kTime` at low gain.
class Calculator : public DriverCalculation {
public:
    explicit Calculator(const Properties& constants = Constants()) : DriverCalculation(constants) {
        TakeDark({{Flat(kDark)}, kTime, 1});
    }

    void TakeDark(SensorData reading) { Dark(reading); }

    /// The dark is 50 + 100 t at low gain, and twice that at high gain.
    void TakeBaseDarks() {
        SensorData darks[] = {
            {{Flat(75)}, 0.25f, 1}, {{Flat(150)}, 1.0f, 1}, {{Flat(150)}, 0.25f, 0}, {{Flat(300)}, 1.0f, 0}};
        // The order is low gain short and long, then high gain short and long.
        Dark(darks[0], darks[1], darks[2], darks[3]);
    }

    bool TakeWhite(Rows rows = {Lamp()}, bool average = true, float targetFactor = 1.0f) {
        // The time matches the dark of the constructor, so no interpolation is needed.
        SensorData reading(std::move(rows), kTime, 1);
        return White(reading, average, targetFactor);
    }

    bool TakeReference(Longs row) {
        SensorData reading({std::move(row)}, kTime, 1);
        return Reference(reading);
    }

    BasicData::DataSet Measure(std::string_view mode, Rows rows = {Lamp()}, float time = kTime,
                               std::int32_t gain = 1) {
        SensorData reading(std::move(rows), time, gain);
        SpectrumData result;
        Sample(reading, result, mode);
        // A result carries the time and gain of its own reading, not those of the dark or white.
        EXPECT_EQ(result.GetIntegrationTime(), time);
        EXPECT_EQ(result.GetGain(), gain);
        return result.LoadData();
    }
};

#define EXPECT_REFUSAL(expression, message) EXPECT_FAILURE(expression, CalculationException, message)

constexpr const char* kNoWhite = "Sample calculation: White data not valid";
constexpr const char* kNoReference = "Sample calculation: Reference data not valid";
constexpr const char* kNoDark = "Sample calculation: Data not valid";
constexpr const char* kNotFinite = "Sample calculation: Data is not valid";

TEST(DriverCalculation, AveragesBeforeItLinearises) {
    // Squares the counts, so that the order of averaging and linearising shows. The mean of 150
    // and 251 is cut to 200, and the dark is squared as well. Linearising first would give about
    // 42750 in place of 40000. The factor 4 is the calibration 2 divided by the time 0.5.
    Calculator calculator(Constants({{LinearizationLowGain, Floats{0, 0, 1}}}));
    EXPECT_THAT(calculator.Measure("Emission", {Flat(150), Flat(251)}), Each((200 * 200 - 100 * 100) * 4));
}

TEST(DriverCalculation, JudgesADarkByItsMeanAndKeepsTheLastGoodOne) {
    Calculator calculator;
    Longs hotPixel = Flat(50);
    // One pixel at 5000 among others at 50 gives a mean near 188, which is below the limit
    // although the peak is far above it.
    hotPixel[5] = 5000;
    calculator.TakeDark({{hotPixel}, 0.02f, 1});
    calculator.TakeDark({{Flat(217)}, 0.02f, 1});

    // The limit is the offset 200 plus 18 for a time of 0.02. 217 is the highest dark that passes,
    // and 218 is refused.
    EXPECT_REFUSAL(calculator.TakeDark({{Flat(218)}, 0.02f, 1}), "Dark calculation: Data is not valid");
    EXPECT_REFUSAL(calculator.TakeDark({}), "Dark calculation: Raw data is not valid");
    // The dark of 217 is still in use: (216 - 217) * 2 / 0.02 = -100. After ZeroDark nothing is
    // subtracted, and 216 * 100 = 21600.
    EXPECT_THAT(calculator.Measure("Emission", {Flat(216)}, 0.02f), Each(FloatEq(-100)));
    calculator.ZeroDark();
    EXPECT_THAT(calculator.Measure("Emission", {Flat(216)}, 0.02f), Each(FloatEq(21600)));
}

TEST(DriverCalculation, ScalesEmissionByTimeGainAndDiffuserOverAnInterpolatedDark) {
    Calculator calculator;
    // Needed because the cases below use several times and both gains.
    calculator.TakeBaseDarks();
    const struct {
        const char* mode;
        float time;
        std::int32_t gain, dark;
        float factor;
    } cases[] = {
        {"Emission", 0.5f, 1, 100, 4}, {"AmbientLight", 0.5f, 1, 100, 12},
        {"Emission", 2.0f, 1, 250, 1}, {"Emission", 0.5f, 2, 100, 4},
        {"Emission", 0.5f, 0, 200, 1}, {"AmbientLight", 1.0f, 0, 300, 1.5f},
    };
    for (const auto& [mode, time, gain, dark, factor] : cases) {
        EXPECT_THAT(calculator.Measure(mode, {Flat(dark + 1000)}, time, gain), Each(FloatEq(1000 * factor)));
    }

    // A single dark takes the place of the base darks. A sample at its own time could use it
    // directly, but time 1.0 asks for a pair that is gone.
    calculator.TakeDark({{Flat(kDark)}, kTime, 1});
    EXPECT_REFUSAL(calculator.Measure("Emission", {Flat(1)}, 1.0f), "Sample calculation: Division by zero");
}

TEST(DriverCalculation, GivesReflectanceRelativeToTheTile) {
    Calculator calculator;
    EXPECT_TRUE(calculator.TakeWhite());
    // The sample has a fifth of the white's counts in each band, so it gives a fifth of the tile.
    EXPECT_THAT(calculator.Measure("Remission", {Lamp(30, 300, 200)}), Each(FloatEq(kTile / 5)));

    // The peak of 700 misses the target of 1600, so the answer is false. The white is taken all
    // the same, because its shape is right: 60, 400 and 600 stand in the same ratio as 150, 1000
    // and 1500.
    EXPECT_FALSE(calculator.TakeWhite({Lamp(60, 600, 400)}));
    EXPECT_THAT(calculator.Measure("Remission", {Lamp(30, 300, 200)}), Each(FloatEq(kTile / 2)));

    // With base darks the sample gets a dark for time 1.0, so the refusal comes from the white,
    // which was taken at 0.5.
    calculator.TakeBaseDarks();
    EXPECT_REFUSAL(calculator.Measure("Remission", {Lamp()}, 1.0f),
                   "Sample calculation: Unable to calculate (different integration time)");
}

TEST(DriverCalculation, UsesAScanWhitesRowsInTurnAndThenTheLast) {
    Calculator calculator;
    // Passing false keeps the rows apart. They have to stay within five per cent of the first to
    // be accepted together.
    calculator.TakeWhite({Lamp(150, 1500, 1000), Lamp(150, 1500, 1020), Lamp(150, 1500, 1040)}, false);
    for (int scan = 0; scan < 2; ++scan) {
        // Returns to the first row. Without it the second scan would go on with the last one.
        calculator.ResetWhite();
        for (const float white : {1000.0f, 1020.0f, 1040.0f, 1040.0f}) {
            // Band 17 lies in the green part, which is the only part that differs between the
            // rows.
            EXPECT_FLOAT_EQ(calculator.Measure("Remission").at(17), kTile * 1000 / white);
        }
    }
}

TEST(DriverCalculation, LosesTheWhiteWhenANewOneIsRefused) {
    // The empty reading counts as not saturated and fails at the next step. A first row of zeros
    // cannot serve as the base of a comparison, and a white equal to the dark leaves zero to
    // divide by. Flat(1000) is bright enough but lacks the shape of the lamp.
    const std::pair<Rows, std::string> cases[] = {
        {{Flat(5001)}, "Sensor is saturated"},    {{}, "Unable to load raw data"},
        {{Lamp(), {1}}, "Raw data is not valid"}, {{Lamp(), Flat(100)}, "Data is not consistent"},
        {{Flat(0), Lamp()}, "Devision by zero"},  {{Flat(kDark)}, "Devision by zero"},
        {{Flat(1000)}, "White check failed"},
    };
    for (const auto& refused : cases) {
        Calculator calculator;
        calculator.TakeWhite();
        EXPECT_REFUSAL(calculator.TakeWhite(refused.first), "White calculation: " + refused.second);
        // The good white taken first is gone as well, so a sample cannot silently use an old one.
        EXPECT_REFUSAL(calculator.Measure("Remission"), kNoWhite);
    }
}

TEST(DriverCalculation, RefusesAWhiteWhoseConstantsDoNotFit) {
    // Bad values sit in a single band, to show that one is enough to refuse the white.
    Floats blackBand(kBands, kTile);
    blackBand[30] = 0;
    Floats unknownBand(kBands, kTile);
    unknownBand[30] = NAN;
    const std::pair<Properties, std::string> cases[] = {
        {Constants({{ReferenceWhite, Floats(35, kTile)}}), "Unable to calculate white correction"},
        {Constants({{ReferenceWhite, Floats(37, kTile)}}), "Unable to calculate white correction"},
        {Constants({{ReferenceWhite, blackBand}}), "Devision by zero"},
        {Constants({{ReferenceWhite, unknownBand}}), "Data is not valid"},
        {Constants({{MatrixStartPixels, Longs(27, 1)},
                    {MatrixPixelCounts, Longs(27, 1)},
                    {EmissionCalibration, Floats(27, 1)}}),
         "Unable to calculate (different vector size)"},
    };
    for (const auto& refused : cases) {
        EXPECT_REFUSAL(Calculator(refused.first).TakeWhite(), "White calculation: " + refused.second);
    }
}

TEST(DriverCalculation, NeverLeavesTheWhiteChecksEmissionFactorsAsTheWhite) {
    // Whichever property stops the calculation, a half-finished white must not stay valid, or
    // Remission would divide by it.
    for (const std::uint16_t id : {ReferenceWhite, PhysicalFilter, TargetRawLevel}) {
        Calculator calculator(Constants({}, id));
        EXPECT_THROW(calculator.TakeWhite(), ResourceException);
        EXPECT_REFUSAL(calculator.Measure("Remission"), kNoWhite);
    }

    Calculator calculator;
    calculator.TakeWhite();
    // The check only answers: a flat reading fails it, and one equal to the dark throws. The
    // sample below still gets the tile's own value, because the white taken before is untouched.
    EXPECT_FALSE(calculator.CheckWhite({{Flat(1000)}, kTime, 1}));
    EXPECT_REFUSAL(calculator.CheckWhite({{Flat(kDark)}, kTime, 1}), "Devision by zero");
    EXPECT_THAT(calculator.Measure("Remission"), Each(FloatEq(kTile)));
}

TEST(DriverCalculation, HoldsTheLampsShapeAgainstTheWindowsOfItsFilter) {
    const struct {
        std::int32_t filter, violet, red;
        bool passes;
    } cases[] = {
        {0, 110, 1351, true},   {0, 220, 1599, true},   {0, 109, 1500, false},  {0, 221, 1500, false},
        {0, 150, 1349, false},  {0, 150, 1601, false},  {130, 0, 1201, true},   {130, -50, 1759, true},
        {130, 51, 1500, false}, {130, 20, 1199, false}, {130, 20, 1761, false},
    };
    for (const auto& [filter, violet, red, passes] : cases) {
        Calculator calculator(Constants({{PhysicalFilter, filter}}));
        EXPECT_EQ(calculator.CheckWhite({{Lamp(violet, red)}, kTime, 1}), passes) << violet << ' ' << red;
    }
}

TEST(DriverCalculation, HoldsEveryRowWithinFivePerCentOfTheFirst) {
    // A single row has nothing to differ from, even when it is zero. 108 is close to the 104
    // before it but too far from the first row, so a slow drift is caught. The first value of a
    // row counts here too.
    const std::pair<Rows, bool> cases[] = {
        {{{0}}, true},           {{{100}, {105}, {95}}, true},   {{{100}, {94}}, false},
        {{{100}, {106}}, false}, {{{100}, {104}, {108}}, false}, {{{1000, 100}, {0, 100}}, false},
    };
    for (const auto& [rows, consistent] : cases) {
        EXPECT_EQ(DriverCalculation::CheckConsistency({rows, kTime, 1}), consistent)
            << testing::PrintToString(rows);
    }
}

TEST(DriverCalculation, DividesTransmissionByTheLastReferenceUnlessThatFailed) {
    Calculator calculator;
    EXPECT_TRUE(calculator.TakeReference(Flat(1600)));
    // Misses the target and returns false, yet replaces the reference before it. 250 / 1000 = 0.25
    // below proves that, as the old one would give 250 / 1500.
    EXPECT_FALSE(calculator.TakeReference(Flat(kDark + 1000)));
    EXPECT_THAT(calculator.Measure("Transmission", {Flat(kDark + 250)}), Each(0.25f));

    EXPECT_REFUSAL(calculator.TakeReference(Flat(5001)), "Reference calculation: Sensor is saturated");
    EXPECT_REFUSAL(calculator.Measure("Transmission"), kNoReference);
    // A reference needs a valid dark just as a sample does.
    calculator.InvalidateData("Dark");
    EXPECT_REFUSAL(calculator.TakeReference(Flat(1600)), "Reference calculation: Dark data not valid");
}

TEST(DriverCalculation, ForgetsWhatItIsToldTo) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"White", "Remission", kNoWhite},
        {"Reference", "Transmission", kNoReference},
        {"Dark", "Emission", kNoDark},
        {"All", "Emission", kNoDark}};
    for (const auto& forgotten : cases) {
        Calculator calculator;
        calculator.TakeBaseDarks();
        calculator.TakeWhite();
        calculator.TakeReference(Lamp());
        // Names are case-sensitive, so "all" forgets nothing and the sample still succeeds.
        calculator.InvalidateData("all");
        EXPECT_NO_THROW(calculator.Measure(std::get<1>(forgotten)));
        calculator.InvalidateData(std::get<0>(forgotten));
        EXPECT_REFUSAL(calculator.Measure(std::get<1>(forgotten)), std::get<2>(forgotten));
    }
}

TEST(DriverCalculation, EmptiesTheResultOfARefusedSample) {
    const auto expectRefusal = [](const Properties& constants, SensorData reading, const char* mode,
                                  const std::string& message) {
        Calculator calculator(constants);
        // Lets the readings at high gain and at time zero find a dark, so that they are refused
        // for the reason under test.
        calculator.TakeBaseDarks();
        // Starts out valid, so that an invalid result afterwards must come from the refusal.
        SpectrumData result(Floats(kBands, 1));
        EXPECT_REFUSAL(calculator.Sample(reading, result, mode), message);
        EXPECT_FALSE(result.DataIsValid());
    };
    const SensorData lamp({Lamp()}, kTime, 1);
    const std::string differentSize = "Sample calculation: Unable to calculate (different vector size)";
    // The mode is case-sensitive as well.
    expectRefusal(Constants(), lamp, "remission", "Sample calculation: Unknown measure mode");
    // 4001 is above the limit for high gain, though it would pass at low gain.
    expectRefusal(Constants(), {{Flat(4001)}, kTime, 0}, "Emission",
                  "Sample calculation: Sensor is saturated");
    expectRefusal(Constants({{EmissionCalibration, Floats(35, 1)}}), lamp, "Emission", differentSize);
    expectRefusal(Constants({{AmbientLightCorrection, Floats(35, 1)}}), lamp, "AmbientLight", differentSize);
    // Dividing by a time or a gain factor of zero gives infinity, which the final check on the
    // values catches.
    expectRefusal(Constants(), {{Lamp()}, 0.0f, 1}, "Emission", kNotFinite);
    expectRefusal(Constants({{HighGainFactor, 0.0f}}), {{Lamp()}, kTime, 0}, "Emission", kNotFinite);
    expectRefusal(Constants({{MatrixCoefficients, Floats(kBands, NAN)}}), lamp, "Emission", kNotFinite);
}

TEST(DriverCalculation, JudgesTheLevelOfAReading) {
    const Calculator calculator(Constants({{TargetRawLevel, 401}}));
    // The level aimed at is 401 * 0.25, about 100, and 96 to 104 are near enough. Factors that
    // give zero, an enormous level or NaN have to answer no, even where the reading is zero or
    // negative too.
    const std::tuple<int, float, bool> cases[] = {{95, 0.25f, false},  {96, 0.25f, true}, {104, 0.25f, true},
                                                  {105, 0.25f, false}, {0, 0.0f, false},  {-5, 1e30f, false},
                                                  {0, NAN, false}};
    for (const auto& [highest, factor, optimal] : cases) {
        EXPECT_EQ(calculator.SensorIsOptimal({{{0, highest}}, kTime, 1}, factor), optimal) << highest;
    }

    Rows rows(3, Flat(5000));
    // Three rows tolerate 30 values above 5000 in total, even if all are in one row, and 5000
    // itself is no excess.
    std::fill_n(rows[1].begin(), 30, 5001);
    EXPECT_FALSE(calculator.SensorIsSaturated({rows, kTime, 1}));
    // The 31st value tips the balance, although it is the first of its row and belongs to no band.
    rows[2][0] = 5001;
    EXPECT_TRUE(calculator.SensorIsSaturated({rows, kTime, 1}));
}

TEST(DriverCalculation, ChoosesTheTimeAndGainThatReachTheTarget) {
    const struct {
        std::int32_t highest, gain;
        float time, factor, newTime;
        bool highGain;
        const char* strictRefusal;
    } cases[] = {
        {100, 1, 0.25f, 1, 1.0f, false, nullptr},
        {50, 1, 0.25f, 1, 2.0f, false, nullptr},
        {40, 1, 0.25f, 1, 0.25f, true, nullptr},
        {40, 0, 0.25f, 1, 1.0f, true, nullptr},
        {200, 0, 0.25f, 1, 0.5f, true, nullptr},
        {20, 1, 0.25f, 1, 0.5f, true, "Too little light"},
        {40, 1, 0.25f, 2, 0.5f, true, nullptr},
        {0, 1, 0.25f, 1, 1.0f, true, "Too little light"},
        {-5, 1, 0.25f, 1, 1.0f, true, "No light"},
        {300, 1, 0.01f, 0.25f, 0.01f, false, nullptr},
        {500, 1, 0.01f, 0.25f, 0.01f, false, "Too much light"},
    };
    const Calculator calculator(Constants({{TargetRawLevel, 400}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const SensorData reading({{0, c.highest}}, c.time, c.gain);
        // Without `strict` a reading that is too dark or too bright still gets a limited time.
        // With it the call throws.
        for (const bool strict : {false, true}) {
            // Goes in as the current time and comes back as the new one, so each pass needs its
            // own copy.
            float time = c.time;
            if (strict && c.strictRefusal != nullptr) {
                EXPECT_REFUSAL(calculator.NewIntegrationTime(reading, time, c.factor, strict),
                               std::string("New integration time: ") + c.strictRefusal);
            } else {
                EXPECT_EQ(calculator.NewIntegrationTime(reading, time, c.factor, strict), c.highGain);
                EXPECT_FLOAT_EQ(time, c.newTime);
            }
        }
    }
}

TEST(DriverCalculation, ScalesTheTimeByLinearisedLevelsAndNeverGivesANonFiniteOne) {
    const auto newTime = [](std::uint16_t id, const Property& value) {
        float time = 0.25f;
        // Uses no dark at all: the time depends only on the reading and the constants.
        DriverCalculation(Constants({{id, value}})).NewIntegrationTime({{{0, 800}}, time, 1}, time, 1, false);
        return time;
    };
    constexpr const char* kRefusal = "New integration time: Data is not valid";
    // The target is twice the level, but squared counts make it four times: 0.25 * 4 = 1. Plain
    // counts would give 0.5.
    EXPECT_EQ(newTime(LinearizationLowGain, Floats{0, 0, 1}), 1.0f);
    EXPECT_REFUSAL(newTime(LinearizationLowGain, Floats{}), "New integration time: Unable to linearize");
    EXPECT_REFUSAL(newTime(LinearizationLowGain, Floats{0, NAN}), kRefusal);
    // Comparisons with NaN are false, so a limit that is NaN would not limit anything and has to
    // be caught in the result.
    EXPECT_REFUSAL(newTime(MaxIntegrationTime, NAN), kRefusal);
    EXPECT_REFUSAL(newTime(SaveIntegrationTime, INFINITY), kRefusal);
}

}  // namespace
}  // namespace Corvane::DeviceDriver::Generic::Calculation

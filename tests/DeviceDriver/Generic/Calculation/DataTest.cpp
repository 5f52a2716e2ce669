/*
 * Pins down the arithmetic of the classes that carry a reading from raw counts to spectra, darks
 * and whites. A test fills a holder through Raw or Holding, lets one method change it in place,
 * and reads it back with LoadData or SetsOf. A holder has a current position: the arithmetic
 * operators touch the set at that position, while linearising, the matrix and the white correction
 * work through all sets. Refusals are matched by exception type and message, often followed by a
 * look at what the refused call left behind.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/Generic/Calculation/DarkData.h"
#include "DeviceDriver/Generic/Calculation/SpectrumData.h"
#include "DeviceDriver/Generic/Calculation/WhiteData.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

using testing::ElementsAre;
using Floats = std::vector<float>;
using Longs = std::vector<std::int32_t>;
using Rows = SensorData::RawRows;
using Sets = std::vector<Floats>;

constexpr const char* kDifferentSize = "Unable to calculate (different vector size)";
constexpr const char* kBadRawData = "Raw data is not valid";

SensorData Raw(Rows rows) {
    return {std::move(rows), 0.02f, 1};
}

/// Positioned on its last set.
template <typename Data>
Data Holding(const Sets& sets, float time = 0.02f, std::int32_t gain = 1) {
    Data data;
    data.SetSize(sets.size());
    data.SetIntegrationTime(time);
    data.SetGain(gain);
    for (const Floats& set : sets) {
        data.StoreData(set);
        // After the last set there is nowhere to go, so the final step leaves the position where
        // it is.
        data++;
    }
    return data;
}

// Works on a copy, so the caller's position does not move.
Sets SetsOf(BasicData data) {
    Sets sets;
    // The number of sets collected ends the loop. The position cannot, because it stays on the
    // last set.
    for (data.Begin(); sets.size() < data.GetSize(); data++) {
        sets.push_back(data.LoadData());
    }
    return sets;
}

TEST(BasicData, WalksItsSetsAndStaysOnTheLast) {
    auto data = Holding<BasicData>({{1}, {2}, {3, 4}});
    data++;
    EXPECT_THAT(data.LoadData(), ElementsAre(3, 4));
    // Shrinking keeps the sets that remain and moves the position back to the first.
    data.SetSize(2);
    EXPECT_THAT(data.LoadData(), ElementsAre(1));
    EXPECT_EQ(SetsOf(data), (Sets{{1}, {2}}));

    data.Invalidate();
    EXPECT_FAILURE(data.LoadData(), DataException, "Data not valid");
    EXPECT_FAILURE(data.StoreData({1}), DataException, "Data not valid");
}

TEST(BasicData, CombinesTheCurrentSetsOnly) {
    auto data = Holding<BasicData>({{9, 9, 9}, {5, 6, 7}});
    // The last sets meet here: 5 - 1, 6 - 2 and 7 - 3 are 4 each, and doubling gives 8. The nines
    // of the first set stay as they are.
    data -= Holding<BasicData>({{0}, {1, 2, 3}});
    data *= SpectrumData({2, 2, 2}, 0.02f, 1);
    EXPECT_EQ(SetsOf(data), (Sets{{9, 9, 9}, {8, 8, 8}}));

    // Negative zero counts as zero. The division runs in place, so 8 / 2 = 4 is already stored
    // when the second value is refused.
    EXPECT_FAILURE(data /= SpectrumData({2, -0.0f, 4}, 0.02f, 1), CalculationException,
                   "Unable to divide (division by zero)");
    EXPECT_THAT(data.LoadData(), ElementsAre(4, 8, 8));
}

TEST(BasicData, RefusesAnotherLengthGainOrTimeInThatOrder) {
    constexpr const char* kDifferentTime = "Unable to calculate (different integration time)";
    SpectrumData data({5, 7}, 0.02f, 1);
    // The first misfit is wrong in all three respects and reports its length, the second is wrong
    // in two and reports its gain.
    const std::pair<SpectrumData, const char*> misfits[] = {
        {SpectrumData({1}, 0.5f, 0), kDifferentSize},
        {SpectrumData({1, 1}, 0.5f, 0), "Unable to calculate (different gain)"},
        {SpectrumData({1, 1}, 0.021f, 1), kDifferentTime},
        {SpectrumData({1, 1}, 0.0189f, 1), kDifferentTime},
    };
    for (const auto& misfit : misfits) {
        EXPECT_FAILURE(data -= misfit.first, CalculationException, misfit.second);
    }
    EXPECT_FAILURE(data -= SpectrumData(), DataException, "Data not valid");
    // A time that is off by 0.0009 still passes, while 0.001 and 0.0011 were refused above. The
    // result also shows that the refusals left 5 and 7 alone.
    data -= SpectrumData({1, 2}, 0.0209f, 1);
    EXPECT_THAT(data.LoadData(), ElementsAre(4, 5));
}

TEST(SensorData, TruncatesTheMeanTowardZeroWithoutOverflow) {
    // The columns add up to 11, -23 and three times INT32_MAX, which needs more than 32 bits.
    // Thirds of the first two are cut to 3 and -7. The first row sets the width, so the 99 is
    // dropped.
    SensorData reading = Raw({{3, -7, INT32_MAX}, {4, -8, INT32_MAX, 99}, {4, -8, INT32_MAX}});
    reading.CreateMeanValue();
    EXPECT_EQ(reading.LoadRawData(), (Rows{{3, -7, INT32_MAX}}));
}

TEST(SensorData, LinearisesEveryRowWithTheConstantTermFirst) {
    const std::pair<Floats, Sets> cases[] = {
        {{7}, {{10, -4}, {0, 5}}},
        {{3, 2}, {{23, -5}, {3, 13}}},
        {{1, 0, 0.5f}, {{51, 9}, {1, 13.5f}}},
    };
    SensorData reading = Raw({{10, -4}, {0, 5, 99}});
    for (const auto& [coefficients, sets] : cases) {
        // Each pass starts from the raw counts again, not from the previous result. With {3, 2}
        // the count 10 becomes 3 + 2 * 10 = 23.
        reading.Linearize(coefficients);
        EXPECT_EQ(SetsOf(reading), sets);
    }
    EXPECT_FAILURE(reading.Linearize({}), CalculationException, "Unable to linearize");
}

TEST(SensorData, RoundsEachStepOfThePolynomialOnceInDouble) {
    // (2^23 + 1)(2^31 - 1) needs 55 bits. A product that is rounded before the sum loses its last one.
    float result = 0;
    SensorData::LinearizeCore(INT32_MAX, result, {-0x1.000002p54f, 0x1.000002p23f});
    // The constant is -(2^54 + 2^31), so the exact sum is -(2^23 + 1) = -8388609, which a float
    // can hold. Rounding the product first would give -8388608.
    EXPECT_EQ(result, -0x1.000002p23f);
}

TEST(SensorData, MultipliesEverySetByTheBandedMatrix) {
    auto reading = Holding<SensorData>({{0, 1, 2, 3, 4, 5}, {0, 2, 2, 0x1p24f, 1, 1}});
    // Start pixels, pixel counts, coefficients. Bands take their coefficients one after another,
    // so band 0 is 0.5 * 1 + 0.5 * 2 = 1.5 in the first set. A band with a count of zero or less
    // gives 0, and its start is not checked. The surplus 99 is ignored.
    reading.DoMatrixMultiplication({1, -9, 99, 3}, {2, 0, -5, 3}, {0.5f, 0.5f, 1, 1, 1, 99});

    // A sum in float would drop both ones.
    EXPECT_THAT(reading.LoadData(), ElementsAre(2, 0, 0, 0x1p24f + 2));
    EXPECT_THAT(SetsOf(reading).front(), ElementsAre(1.5f, 0, 0, 12));
}

TEST(SensorData, RefusesAMatrixThatDoesNotFitEverySet) {
    const Sets sets{{1, 2, 3, 4, 5}, {1, 2, 3, 4}};
    auto reading = Holding<SensorData>(sets);
    // In turn: lists of unequal length, a negative start, a band that fits the five values but not
    // the four, two ends that would overflow 32 bits, and four coefficients wanted where three are
    // given.
    const std::pair<Longs, Longs> misfits[] = {
        {{0, 1}, {1}}, {{-1}, {1}}, {{3}, {2}}, {{1}, {INT32_MAX}}, {{INT32_MAX}, {1}}, {{0, 0}, {2, 2}},
    };
    for (const auto& misfit : misfits) {
        EXPECT_FAILURE(reading.DoMatrixMultiplication(misfit.first, misfit.second, {1, 1, 1}),
                       CalculationException, "Different vector length in matrix multiplication");
    }
    // The first set is unchanged too, although the third misfit would have fitted it.
    EXPECT_EQ(SetsOf(reading), sets);
    EXPECT_FAILURE(SensorData().DoMatrixMultiplication({0}, {1}, {1}), DataException,
                   "Invalid raw data for matrix multiplication");
}

TEST(SensorData, LeavesTheFirstValueOutOfEverythingButSaturation) {
    SensorData reading = Raw({{900, 1, 2}, {100, 3, 5}});
    EXPECT_EQ(reading.HighestRawValue(), 5);
    // 11 / 4 = 2.75 becomes 3.
    EXPECT_EQ(reading.MeanRawValue(), 3);
    // Two values exceed 5, namely 900 and 100, and three exceed 4. The allowance of 1 holds for
    // each row, so two rows tolerate two.
    EXPECT_FALSE(reading.SensorIsSaturated(5, 1));
    EXPECT_TRUE(reading.SensorIsSaturated(4, 1));
    // Twice this allowance would wrap to 0 in 32 bits and make the reading look saturated.
    EXPECT_FALSE(reading.SensorIsSaturated(4, 0x8000'0000));
    reading.CopyRawToSpectrum();
    // The first value of a row is replaced by its neighbour.
    EXPECT_EQ(SetsOf(reading), (Sets{{1, 1, 2}, {3, 3, 5}}));

    // The mean is -2.75, so a negative one is not rounded to the nearest.
    EXPECT_EQ(Raw({{0, -2, -3}, {0, -3, -3}}).MeanRawValue(), -2);
    EXPECT_EQ(Raw({{0, INT32_MAX, INT32_MAX}}).MeanRawValue(), INT32_MAX);
    // With nothing beside the first value, the result is this fixed number and not an error.
    EXPECT_EQ(Raw({{7}}).HighestRawValue(), -100000);
}

TEST(SensorData, RefusesMissingAndShortRows) {
    for (const Rows& rows : {Rows{}, Rows{{1, 2, 3}, {1, 2}}}) {
        EXPECT_FAILURE(Raw(rows).CreateMeanValue(), DataException, kBadRawData);
        EXPECT_FAILURE(Raw(rows).Linearize({0, 1}), DataException, kBadRawData);
        EXPECT_FAILURE(Raw(rows).HighestRawValue(), DataException, kBadRawData);
    }
    // A row of one value is enough for the calls above, but leaves these two nothing to average or
    // to copy.
    for (const Rows& rows : {Rows{{1}}, Rows{{1, 2, 3}, {1, 2}}}) {
        EXPECT_FAILURE(Raw(rows).MeanRawValue(), DataException, kBadRawData);
        EXPECT_FAILURE(Raw(rows).CopyRawToSpectrum(), DataException, kBadRawData);
    }
    EXPECT_FAILURE(Raw({{1, 2, 3}, {1}}).SensorIsSaturated(0, 1), DataException, kBadRawData);
    EXPECT_FAILURE(SensorData().LoadRawData(), DataException, "Unable to load raw data");
    // Without rows there is nothing above the limit, so the answer is no instead of an exception.
    EXPECT_FALSE(SensorData().SensorIsSaturated(0, 0));
}

TEST(InternalDarkData, IsValidBelowALimitThatGrowsWithTimeAndGain) {
    const struct {
        float time;
        std::int32_t gain, offset, limit;
    } cases[] = {
        {0.01f, 1, 0, 9}, {0.02f, 2, 100, 118}, {1.0f, 0, 100, 10000}, {1e30f, 1, -7, INT32_MAX - 7}};
    for (const auto& [time, gain, offset, limit] : cases) {
        auto dark = Holding<InternalDarkData>({{0}}, time, gain);
        dark.SetHighestSensorValue(limit - 1);
        EXPECT_TRUE(dark.DataIsValid(offset)) << time;
        dark.SetHighestSensorValue(limit);
        EXPECT_FALSE(dark.DataIsValid(offset)) << time;
    }
    // 9900 on top of INT32_MAX must not wrap to a negative limit.
    EXPECT_TRUE(Holding<InternalDarkData>({{0}}, 1.0f, 0).DataIsValid(INT32_MAX));
    EXPECT_FALSE(InternalDarkData().DataIsValid(INT32_MAX));
}

TEST(DarkData, InterpolatesAndExtrapolatesThePairOfTheGain) {
    DarkData dark;
    dark.SetBaseDark(Holding<InternalDarkData>({{10}}, 0.25f), false, false);
    // The longer dark may have surplus values: the one for the short time sets the length.
    dark.SetBaseDark(Holding<InternalDarkData>({{30, 99}}, 0.75f), false, true);
    dark.SetBaseDark(Holding<InternalDarkData>({{100}}, 0.25f), true, false);
    dark.SetBaseDark(Holding<InternalDarkData>({{500}}, 0.75f), true, true);

    // Gain 0 selects the second pair, other gains the first. The first rises by 20 over 0.5, so
    // time 1.0 gives 10 + 40 * 0.75 = 40. The second extrapolates to 100 - 800 * 0.25 = -100 at
    // time 0.
    const std::tuple<std::int32_t, float, float> cases[] = {
        {1, 0.5f, 20}, {2, 1.0f, 40}, {-1, 0.25f, 10}, {0, 0.5f, 300}, {0, 0.0f, -100}};
    for (const auto& [gain, time, value] : cases) {
        dark.Interpolate(gain, time);
        EXPECT_EQ(SetsOf(dark), Sets{{value}});
        EXPECT_EQ(dark.GetGain(), gain);
        EXPECT_EQ(dark.GetIntegrationTime(), time);
    }
}

TEST(DarkData, KeepsTheCurrentDarkWhenThePairIsUnusable) {
    auto dark = Holding<DarkData>({{7}});
    // Two unset darks have no difference in time, and that is noticed before the missing data.
    EXPECT_FAILURE(dark.Interpolate(1, 0.5f), CalculationException, "Division by zero");
    dark.SetBaseDark(Holding<InternalDarkData>({{10, 10}}, 0.25f), false, false);
    EXPECT_FAILURE(dark.Interpolate(1, 0.5f), DataException, "Data not valid");
    dark.SetBaseDark(Holding<InternalDarkData>({{30}}, 0.75f), false, true);
    EXPECT_FAILURE(dark.Interpolate(1, 0.5f), CalculationException, kDifferentSize);
    EXPECT_THAT(dark.LoadData(), ElementsAre(7));
}

TEST(WhiteData, DividesTheTileByEverySet) {
    auto white = Holding<WhiteData>({{0.45f, 0.4f}, {-0.9f, 1.6f}});
    white.CalculateCorrection({0.9f, 0.8f});
    // The tile is divided by the white: 0.9 / 0.45 = 2 and 0.8 / 1.6 = 0.5.
    EXPECT_EQ(SetsOf(white), (Sets{{2, 2}, {-1, 0.5f}}));

    EXPECT_FAILURE(WhiteData().CalculateCorrection({}), DataException, "Invalid white data");
    for (const Sets& sets : {Sets{{1}}, Sets{{1, 1, 1}}, Sets{{1, 1}, {1}}}) {
        EXPECT_FAILURE(Holding<WhiteData>(sets).CalculateCorrection({1, 1}), CalculationException,
                       "Unable to calculate white correction");
    }
    EXPECT_FAILURE(Holding<WhiteData>({{1}, {-0.0f}}).CalculateCorrection({1}), CalculationException,
                   "Unable to calculate white correction (division by zero)");
}

}  // namespace
}  // namespace Corvane::DeviceDriver::Generic::Calculation

/*
 * Checks the luminance reading of kind 21, which uses one channel. A reading starts from a count
 * or from timed edges, depending on the measurement type and on how much light there is. The tests
 * compare readings with the luminance shown, force raw counts and tick values to pin down the
 * arithmetic, and record the commands to see which method was chosen.
 */
#include "Common/VOR/Measurement/SingleChannel.h"
#include "Common/VOR/Rig.h"

namespace Corvane::VOR {
namespace {

using Simulator::Bytes;
using Simulator::Colorimeter;

constexpr std::int16_t kWhiteFactor = 3;

TEST(SingleChannel, ReadsBrightAndDimScreens) {
    using Simulator::Display::Source;
    const struct {
        measure_type type;
        Source source;
        double luminance;
    } cases[] = {
        {MEASTYPE_LCD_SIM, Source::Lcd, 100},       {MEASTYPE_LCD_SEQ, Source::Lcd, 0.05},
        {MEASTYPE_CRT_FIXED, Source::Crt, 100},     {MEASTYPE_CRT_AUTODARK, Source::Crt, 100},
        {MEASTYPE_CRT_AUTODARK, Source::Crt, 0.05},
    };
    Rig rig(21);
    for (const auto& [type, source, luminance] : cases) {
        rig.instrument.Show({{luminance, luminance, luminance}, source});
        double reading = 0;
        EXPECT_EQ(vorChannel1Measure_M(rig.block, kMetricUnits, type, kWhiteFactor, reading), VOR_SUCCESS);
        EXPECT_NEAR(reading, luminance, luminance * 1e-3) << type;
    }
}

TEST(SingleChannel, OnlyTheFixedCountLosesTheDarkOffset) {
    Rig rig(21);
    // An integration time of 100,000 microseconds turns 5000 counts into 50,000 per second. The
    // fixed type subtracts the offset, (50,000 - 2) * 0.01 = 499.98, while the autodark type gives
    // 50,000 * 0.01 = 500.
    rig.header.ulCurrentIntTime = 100'000;
    rig.header.dDarkCurrent[0] = 2;
    rig.header.dCRT_RGBLumFactor[1] = 0.01;
    rig.instrument.ForceValue(2, 5000);
    rig.instrument.ShortenReply(19, 1);  // the red count is not used
    double reading = 0;
    EXPECT_EQ(vorChannel1Measure_M(rig.block, 0, MEASTYPE_CRT_FIXED, 1, reading), VOR_SUCCESS);
    EXPECT_NEAR(reading, 499.98, 1e-9);
    EXPECT_EQ(vorChannel1Measure_M(rig.block, 0, MEASTYPE_CRT_AUTODARK, 1, reading), VOR_SUCCESS);
    EXPECT_NEAR(reading, 500, 1e-9);
}

TEST(SingleChannel, TimesAsManyEdgesAsFitTheTarget) {
    // A count of 76 is used as it is, and 75 or less leads to timing. One edge is timed first,
    // then as many as fit the target of 1e6 ticks: 1e6 / 1500 gives 667, and 1e6 / 400 = 2500 is
    // capped at 2000. At 800,000 ticks one edge already fills the target, so no second timing
    // follows. Edge counts travel high byte first.
    const struct {
        std::uint32_t count;
        std::uint32_t ticks;
        std::vector<Bytes> timings;
    } cases[] = {
        {76, 1500, {}},
        {75, 1500, {{3, 17, 0, 1}, {3, 17, 667 / 256, 667 % 256}}},
        {75, 400, {{3, 17, 0, 1}, {3, 17, 2000 / 256, 2000 % 256}}},
        {75, 800'000, {{3, 17, 0, 1}}},
        {0, 0, {{3, 17, 0, 1}, {3, 17, 2000 / 256, 2000 % 256}}},
    };
    Rig rig(21);
    rig.header.dLCDPeriodTarget = 1e6;
    double reading = 0;
    // Bound by value because expected is extended below, while the table is const.
    for (auto [count, ticks, expected] : cases) {
        rig.instrument.StopTampering();
        rig.instrument.ForceValue(2, count);
        rig.instrument.ForceValue(17, ticks);
        rig.instrument.RecordCommands();
        EXPECT_EQ(vorChannel1Measure_M(rig.block, 0, MEASTYPE_CRT_AUTODARK, kWhiteFactor, reading),
                  VOR_SUCCESS);
        // The two commands that precede any timing are the same in each case, so the table leaves
        // them out.
        expected.insert(expected.begin(), {{2, 19, 0}, {1, 2}});
        EXPECT_EQ(rig.instrument.TakeCommands(), expected) << count << ' ' << ticks;
    }
    // Holds the result of the last case, where both the count and the ticks were zero: a small
    // floor value instead of a division by zero.
    EXPECT_NEAR(reading, 0.0001 * Simulator::Display::kCrtLuminanceFactor, 1e-12) << "unlit";
}

TEST(SingleChannel, RefusesWithoutAResult) {
    Rig rig(21);
    double reading = -1;
    const auto measure = [&](measure_type type, std::int16_t factor) {
        return vorChannel1Measure_M(rig.block, kMetricUnits, type, factor, reading);
    };
    EXPECT_EQ(measure(MEASTYPE_CRT_AUTOFREQ, 3), VORERR_NOT_SUPPORTED);
    EXPECT_EQ(measure(MEASTYPE_CRT_FIXED, 4), VORERR_RANGE);
    EXPECT_EQ(measure(MEASTYPE_LCD_SIM, -1), VORERR_RANGE);
    // Stays zero for the next check too. The LCD type reports the bad resolution there and not the
    // missing integration time.
    rig.header.ulCurrentIntTime = 0;
    EXPECT_EQ(measure(MEASTYPE_CRT_FIXED, 3), VORERR_NO_INT_TIME);
    rig.header.dMeasResolution = 0;
    EXPECT_EQ(measure(MEASTYPE_LCD_SIM, 3), VORERR_CAL_WORDS);
    // Holds after all five refusals, so a caller's variable keeps its old value on failure.
    EXPECT_EQ(reading, -1);
}

}  // namespace
}  // namespace Corvane::VOR

/*
 * Runs the measurement functions against a simulated colorimeter and compares what they return
 * with the light the simulated screen shows. A Rig or ClosedRig joins the two sides: the functions
 * under test take its block, the tests read and change the host's state through its header, and
 * its instrument sets the light, records commands, forces values and injects failures. Tables pair
 * functions with instrument kinds, and the loops over them build a fresh rig for an entry, so that
 * settings do not carry over between entries. Within a test the order matters: light, dark current
 * and faults have to be in place before the measurement that should meet them, and much of the
 * checked state is what the previous call left behind.
 */
#include <cmath>

#include "Common/VOR/Calibration/DarkCurrent.h"
#include "Common/VOR/Calibration/Slots.h"
#include "Common/VOR/Device/Initialisation.h"
#include "Common/VOR/Link/Opcodes.h"
#include "Common/VOR/Measurement/Averaging.h"
#include "Common/VOR/Measurement/ByMeasureType.h"
#include "Common/VOR/Measurement/CRT.h"
#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Measurement/Luminance.h"
#include "Common/VOR/Measurement/Synchronisation.h"
#include "Common/VOR/Primitives/Channels.h"
#include "Common/VOR/Primitives/EdgeRates.h"
#include "Common/VOR/Primitives/Solen.h"
#include "Common/VOR/Rig.h"

namespace Corvane::VOR {
namespace {

using Simulator::Bytes;
using Simulator::Colorimeter;
using Simulator::Display::Source;
using testing::Contains;
using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointwise;

using Block = CALDATA_BLOCK&;
using ColourMeasurement = Result (*)(Block, std::uint16_t units, dYxy& Yxy);
using LuminanceMeasurement = Result (*)(Block, std::uint16_t units, double& luminance);

// The luminance test relies on the Y of this colour being 100, a hundred times the Y of kDimGrey.
constexpr Vector3 kWhite = Colorimeter::kWhite;
/// Gives fewer than 75 counts in 100 refresh periods.
constexpr Vector3 kDimGrey{0.95047, 1, 1.08883};
/// Gives too few counts on blue alone.
constexpr Vector3 kOrange{40, 30, 0.4};

// Pointwise hands over a pair of actual and expected value. The tolerance scales with the expected
// value: 100 allows 0.5 either way and 1 allows 0.005, while an expected 0 accepts only an exact
// 0. A NaN fails, because the comparison is then false.
MATCHER(WithinHalfAPercent, "") {
    const auto [actual, expected] = arg;
    return std::abs(actual - expected) <= 0.005 * expected;
}

// Scales each chromaticity by Y / y, so x = 0.3, y = 0.4 and Y = 100 give X = 75. It takes z from
// the result instead of deriving it as 1 - x - y, so a wrong z shows up as a wrong Z. It needs y
// to be nonzero, which is why the darkness test looks at the fields directly.
Vector3 ToXYZ(const dYxy& colour) {
    return {colour.x * colour.Y / colour.y, colour.Y, colour.z * colour.Y / colour.y};
}

// The last choice is a template parameter, not a captured value, so that each instantiation is a
// plain function that converts to the pointer type in the route table. The same goes for ByType.
template <std::int16_t kAtOnce>
Result TimeTwentyEdges(Block block, std::uint16_t units, dYxy& Yxy) {
    return vorDarkMeasureYxy_M(block, units, 19, 20, 21, kAtOnce, Yxy);
}

template <auto kMeasure, measure_type kType>
Result ByType(Block block, std::uint16_t units, dYxy& Yxy) {
    return kMeasure(block, units, kType, Yxy);
}

// One row of the table: a function, the kinds to run it on, and whether it is also tried with dim
// grey. The flag and the firmware hold for the whole row, so a function whose kinds differ in
// either needs several rows.
struct ColourRoute {
    ColourMeasurement measure;
    std::vector<int> kinds;
    bool timesDimLight = true;
    const char* firmware = "";
};

// Failures name a row by its index, counted from 0: route 2 is vorAutoMeasureYxy_M on kinds 4 and
// 9 with firmware 5.19. Inserting a row shifts the numbers of those after it.
const ColourRoute kColourRoutes[] = {
    {vorAutoMeasureYxy_M, {2, 10, 11}, false},
    {vorAutoMeasureYxy_M, {4, 9, 19, 20}},
    {vorAutoMeasureYxy_M, {4, 9}, true, "5.19"},
    {vorMeasureYxyEx_M, {2, 10, 11}, false},
    {vorMeasureYxyEx_M, {4, 9, 19, 20}},
    {vorMeasureYxy_M, {2, 4, 10, 11, 19}, false},
    {vorMeasureYxy_M, {9, 20}},
    {TimeTwentyEdges<0>, {4, 9, 19, 20}},
    {TimeTwentyEdges<1>, {4, 9, 19, 20}},
    {vorMeasureLCDYxy_M, {10, 11}, false},
    {vorMeasureLCDYxy_M, {4, 9, 19, 20}},
    {vorMeasureLCDYxy_M, {4, 9}, true, "4.49"},
    {vorMeasureLCDYxy_M, {9}, true, "4.50"},
    {vorMeasureYxyProgressive_M, {4, 9}},
    {ByType<vorV5Measure_M, MEASTYPE_LCD_SIM>, {19, 20}},
    {ByType<vorV5Measure_M, MEASTYPE_LCD_SEQ>, {19, 20}},
    {ByType<vorV5Measure_M, MEASTYPE_CRT_FIXED>, {19, 20}, false},
    {ByType<vorV5Measure_M, MEASTYPE_CRT_AUTODARK>, {19, 20}},
    {ByType<vorV4CLMeasure_M, MEASTYPE_LCD_SIM>, {9, 20}},
    {ByType<vorV4CLMeasure_M, MEASTYPE_LCD_SEQ>, {9, 20}},
    {ByType<vorV4CLMeasure_M, MEASTYPE_CRT_FIXED>, {9, 20}, false},
    {ByType<vorV4CLMeasure_M, MEASTYPE_CRT_AUTOFREQ>, {9, 20}},
};

// Builds a new rig for each pair of route and kind, so a check may change the matrix, the dark
// current or the light without affecting the next pair.
void ForEachColourRoute(const std::function<void(Rig&, const ColourRoute&)>& check) {
    for (const ColourRoute& route : kColourRoutes) {
        for (const int kind : route.kinds) {
            // The index comes from subtracting addresses, which works only while the loop variable
            // is a reference into the table. A copy would have an unrelated address.
            SCOPED_TRACE(testing::Message() << "route " << &route - kColourRoutes << ", kind " << kind);
            Rig rig(kind, route.firmware);
            check(rig, route);
        }
    }
}

/// Shows the colour, and selects the matrix for that screen where there is a choice.
void Show(Rig& rig, const Vector3& XYZ, Source screen) {
    // Only the CRT gets a refresh rate, 60 Hz. The LCD gets 0, which makes its light steady.
    rig.instrument.Show({XYZ, screen, screen == Source::Crt ? 60.0 : 0.0});
    if (rig.header.gCalType != calSOLEN_4) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on to measure with whichever matrix was active.
        ASSERT_EQ(vorSelectCalibration_M(rig.block, screen == Source::Crt ? WHICHCAL_CRT : WHICHCAL_LCD),
                  VOR_SUCCESS);
    }
}

// Checks the status and the colour independently, so a wrong status does not hide a wrong colour.
// The comparison is made in XYZ, where each component has its own relative tolerance.
void ExpectMeasures(Rig& rig, ColourMeasurement measure, const Vector3& XYZ) {
    dYxy colour;
    EXPECT_EQ(measure(rig.block, kMetricUnits, colour), VOR_SUCCESS);
    EXPECT_THAT(ToXYZ(colour), Pointwise(WithinHalfAPercent(), XYZ));
}

// The opcode is the second byte of a recorded command, as the request code is in a USB setup
// packet. The index is not checked, so a command must have at least two bytes.
std::vector<int> OpcodesOf(const std::vector<Bytes>& commands) {
    std::vector<int> opcodes;
    std::ranges::transform(commands, std::back_inserter(opcodes),
                           [](const Bytes& command) { return command[1]; });
    return opcodes;
}

/// Fails the request that carries the opcode, in the next command without arguments that has it.
void FailNext(Colorimeter& instrument, Opcode opcode) {
    // The opcode is captured by value because the matcher is called by later transfers, after this
    // function has returned. The whole setup is compared, so the same opcode with another argument
    // passes unharmed.
    instrument.Inject({.matches = [=](const Simulator::Transfer& transfer) {
        return transfer.setup == Simulator::UsbSetup{0xC2, opcode, 1, 0};
    }});
}

TEST(Colour, ComesBackOnEveryRouteAndScreen) {
    ForEachColourRoute([](Rig& rig, const ColourRoute& route) {
        // Both screens are shown to the same rig, so the second half also proves that changing the
        // matrix takes effect after measurements with the first one.
        for (const Source screen : {Source::Lcd, Source::Crt}) {
            Show(rig, kWhite, screen);
            ExpectMeasures(rig, route.measure, kWhite);
            if (route.timesDimLight) {
                Show(rig, kDimGrey, screen);
                ExpectMeasures(rig, route.measure, kDimGrey);
            }
        }
    });
}

TEST(Colour, DarknessGivesNumbers) {
    ForEachColourRoute([](Rig& rig, const ColourRoute& route) {
        for (const double darkCurrent : {0.5, 0.0}) {
            rig.instrument.SetDarkCurrent({darkCurrent, darkCurrent, darkCurrent});
            // NaN marks the fields as unwritten. Even a route that reports a zero sum or a timeout
            // has to store numbers, since a NaN left in Y fails the check for closeness to 0.
            dYxy colour{NAN, NAN, NAN, NAN};
            EXPECT_THAT(route.measure(rig.block, kMetricUnits, colour),
                        testing::AnyOf(VOR_SUCCESS, VORERR_ZERO_SUM, VORERR_TIMEOUT));
            EXPECT_NEAR(colour.Y, 0, 0.1);
            // One check covers three fields: a NaN or an infinity in any of them makes the sum
            // non-finite, also when two infinities of opposite sign meet.
            EXPECT_TRUE(std::isfinite(colour.x + colour.y + colour.z));
        }
    });
}

TEST(Colour, AFailedRequestEndsTheMeasurementAndSpoilsNoLaterOne) {
    for (const int kind : {2, 4, 9, 10, 11, 19, 20}) {
        Rig rig(kind);
        // Moves the fault one transfer further in each round until the measurement finishes before
        // reaching it. If a measurement makes 12 transfers, rounds 0 to 11 each break one of them,
        // and round 12 finds 12 <= 12, expects success and ends the loop.
        for (std::size_t request = 0;; ++request) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", request " << request);
            // The rig is shared by all rounds of a kind, and an automatic measurement repeats only
            // what is out of date. Without this reset, the good measurement that closes a round
            // would leave the next one less to do, and some requests would no longer be reached.
            ASSERT_EQ(TarvoSetIntegrationTime_M(rig.block, 12345), VOR_SUCCESS);
            ASSERT_EQ(TarvoInitialize_M(rig.block), VOR_SUCCESS);
            Show(rig, kOrange, Source::Crt);
            // The fault is set only after the light and the matrix are chosen, so that the skipped
            // transfers are counted from the start of the measurement itself.
            rig.instrument.Inject({.skip = request});
            const std::size_t before = rig.instrument.TransferCount();
            // The -1 is a marker: a failed measurement must leave the caller's colour untouched,
            // which is checked below.
            dYxy colour{.Y = -1};
            const Result result = vorAutoMeasureYxy_M(rig.block, kMetricUnits, colour);
            if (rig.instrument.TransferCount() - before <= request) {
                EXPECT_EQ(result, VOR_SUCCESS);
                break;
            }
            EXPECT_EQ(result, VORERR_USB_OTHER);
            EXPECT_EQ(colour.Y, -1);
            // Measures again on the same rig without opening it anew, so any half-finished state
            // the failure left on the host or in the instrument would show up here.
            Show(rig, kWhite, Source::Crt);
            ExpectMeasures(rig, vorAutoMeasureYxy_M, kWhite);
            EXPECT_EQ(rig.instrument.Registers().pllR, kind == 11 ? 77U : 0U);
        }
    }
}

TEST(Colour, AnErasedMatrixIsAnErrorRatherThanNaN) {
    // Starts closed so that the EEPROM is already erased when Open runs. Opening still succeeds;
    // the error belongs to the functions that need the matrix.
    ClosedRig rig(9);
    rig.instrument.EraseEeprom(4, 36);
    rig.instrument.ShowLcd(kWhite);
    ASSERT_EQ(rig.Open(), VOR_SUCCESS);
    dYxy colour;
    dRGB channels;
    EXPECT_EQ(vorAutoMeasureYxy_M(rig.block, kMetricUnits, colour), VORERR_MATRIX);
    EXPECT_EQ(vorGetRGBvaluesFromYxy_M(rig.block, kMetricUnits, {100, 0.3, 0.3}, channels), VORERR_MATRIX);
    // A matrix of equal elements holds finite numbers but has determinant 0, so it has no inverse.
    // Going from Yxy back to channels has to report that just as it reports the erased matrix.
    rig.header.dMatrix.fill(1);
    EXPECT_EQ(vorGetRGBvaluesFromYxy_M(rig.block, kMetricUnits, {100, 0.3, 0.3}, channels), VORERR_MATRIX);
}

TEST(Colour, AmbientLightIsInLuxWhicheverMatrixIsActive) {
    Rig rig(20);
    rig.instrument.ShowAmbient({548.3, 500, 177.9});
    ExpectMeasures(rig, vorMeasureAmbient_M, {548.3, 500, 177.9});
    ASSERT_EQ(vorSelectCalibration_M(rig.block, WHICHCAL_CRT), VOR_SUCCESS);
    dYxy colour;
    // Passing 0 for the units asks for the non-metric value: 500 lux / 10.76 is about 46.47. The
    // CRT matrix selected just before must not change the result.
    EXPECT_EQ(vorMeasureAmbient_M(rig.block, 0, colour), VOR_SUCCESS);
    EXPECT_NEAR(colour.Y, 500 / 10.76, 0.01);
}

TEST(Colour, ChannelValuesAreEdgesInTheCalibrationTime) {
    Rig rig(11);
    rig.instrument.ShowLcd(kWhite);
    Vector3 expected = Simulator::Display::CalibrationTimes(rig.instrument.Model());
    // Multiplies each channel's calibration time by its edge rate, in place. The rates depend on
    // the light, so the screen has to be showing white by now.
    std::ranges::transform(expected, rig.instrument.EdgeRates(), expected.begin(), std::multiplies{});
    // The binding takes any type with three elements, so the same check serves dRGB and Vector3
    // results.
    const auto expectChannels = [&](Result result, const auto& channels) {
        const auto [red, green, blue] = channels;
        EXPECT_EQ(result, VOR_SUCCESS);
        EXPECT_THAT((Vector3{red, green, blue}), Pointwise(WithinHalfAPercent(), expected));
    };
    dYxy colour;
    dRGB means;
    dRGB predicted;
    Vector3 values{};
    ASSERT_EQ(vorSetNumMeasToAvg_M(rig.block, 3), VOR_SUCCESS);
    expectChannels(vorMeasureYxyAvg_M(rig.block, kMetricUnits, colour, means, 4), means);
    // Works backwards from the colour stored by the averaged measurement above, so the two calls
    // cannot change places.
    expectChannels(vorGetRGBvaluesFromYxyEx_M(rig.block, kMetricUnits, colour, predicted), predicted);
    expectChannels(TarvoMeasureRGBAvg_M(rig.block, values), values);
    expectChannels(TarvoMeasureRGBbyPeriodScaled_M(rig.block, values, 10, 20, 30), values);

    // A forced count of 4294967294, one below the largest 32-bit value, has to come back as
    // exactly 1 with success, not as a huge value.
    rig.instrument.ForceValue(VORCMD_COUNT_GREEN, 0xFFFF'FFFE);
    EXPECT_EQ(vorMeasureRawDataScaled_M(rig.block, values), VOR_SUCCESS);
    EXPECT_EQ(values[kGreen], 1);
}

TEST(LowLight, OnlyChannelsWithTooFewCountsAreTimed) {
    Rig rig(4);
    rig.instrument.ShowLcd(kWhite);
    // Pins the limit from both sides. With a red count of 76 the three count commands are all that
    // is sent; with 75, red alone gets a timed pass, planned at 255 edges, while green and blue
    // stay at 1.
    rig.instrument.ForceValue(VORCMD_COUNT_RED, 76, 1);
    rig.instrument.RecordCommands();
    dYxy colour;
    EXPECT_EQ(vorMeasureYxyEx_M(rig.block, kMetricUnits, colour), VOR_SUCCESS);
    EXPECT_THAT(OpcodesOf(rig.instrument.TakeCommands()), ElementsAre(1, 2, 3));

    rig.instrument.ForceValue(VORCMD_COUNT_RED, 75, 1);
    ExpectMeasures(rig, vorMeasureYxyEx_M, kWhite);
    EXPECT_THAT(rig.header.ucEdgeNumCounts, ElementsAre(255, 1, 1));
}

TEST(LowLight, TheSecondPassLastsTheTargetTime) {
    // Expected edges are the target of 1,000,000 ticks divided by the ticks of one edge, then
    // fitted to the counter. 20000 gives 50 for both; 2000 gives 500, which a byte cuts to 255; 16
    // gives 62500, which still fits 16 bits. 10 would give 100000, too many for 16 bits, and
    // yields 2000, as does 0, where no division is possible. 800000 gives 1.25 and 3000000 a
    // third, and both end at 1 edge.
    const struct {
        std::uint32_t ticksOfOneEdge;
        int byteEdges;
        int wordEdges;
    } cases[] = {{20000, 50, 50}, {2000, 255, 500}, {16, 255, 62500}, {10, 255, 2000},
                 {0, 255, 2000},  {800000, 1, 1},   {3000000, 1, 1}};
    Rig rig(20);
    rig.instrument.ShowLcd(kWhite);
    ASSERT_EQ(vorSetLCDTargetTime_M(rig.block, 0.25), VOR_SUCCESS);  // a million ticks
    for (const auto& each : cases) {
        SCOPED_TRACE(each.ticksOfOneEdge);
        // The three functions below do not share a command, so the same first result is forced for
        // all three opcodes and each function plans from the same number.
        for (const Opcode opcode : {VORCMD_PERIOD_RED, VORCMD_PERIOD_RGB, VORCMD_EDGE_RGB_W}) {
            rig.instrument.ForceValue(opcode, each.ticksOfOneEdge, 1);
        }
        dYxy colour;
        EXPECT_EQ(vorMeasureLCDYxySeq_M(rig.block, kMetricUnits, colour), VOR_SUCCESS);
        EXPECT_EQ(rig.header.ucPerNumCounts[kRed], each.byteEdges);
        EXPECT_EQ(vorMeasureLCDYxySim_M(rig.block, kMetricUnits, colour), VOR_SUCCESS);
        EXPECT_EQ(rig.header.ucEdgeNumCounts[kRed], each.byteEdges);
        EXPECT_EQ(vorMeasureLCDYxySimW_M(rig.block, kMetricUnits, colour), VOR_SUCCESS);
        EXPECT_EQ(rig.header.usEdgeNumCounts[kRed], each.wordEdges);
    }
}

TEST(LowLight, ATimeOutStillGivesTheColourOfTheEdgesThatCame) {
    Rig rig(9, "4.45");
    rig.instrument.ShowLcd(kWhite);
    // The screen dims after the first pass, so that the planned edges take longer than the planned time.
    rig.instrument.Tamper(
        [&](const Bytes& /*command*/, Bytes& /*packet*/) { rig.instrument.ShowLcd(kDimGrey); });
    dYxy colour;
    EXPECT_EQ(vorMeasureLCDYxy_M(rig.block, kMetricUnits, colour), VORERR_TIMEOUT);
    EXPECT_EQ(rig.header.ucTimeOutTicks, 1);
    // The planned edges were meant for white, and grey gives them about a hundred times more
    // slowly. The timeout is reported, yet the colour has to come from the edges that did arrive
    // and the time they took, so it is that of the grey.
    EXPECT_THAT(ToXYZ(colour), Pointwise(WithinHalfAPercent(), kDimGrey));
}

TEST(LowLight, TheAccumulatingLoopsEndWhateverTheCounts) {
    // With a target of 3,000,001 ticks and 500,000 a pass, six passes make 3,000,000 and a seventh
    // goes over: the edge loop reports 6 and the progressive one 7. At 4,000,000 the first pass is
    // already over, giving 0 and 1. At 1 tick the target is out of reach and both stop at 32767,
    // the largest signed 16-bit number.
    const struct {
        std::uint32_t ticks;
        int edgePasses;
        int progressivePasses;
    } cases[] = {{0, 1, 0}, {1, 32767, 32767}, {500'000, 6, 7}, {4'000'000, 0, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.ticks);
        Rig rig(9);
        rig.header.dLCDPeriodTarget = 3'000'001;
        rig.instrument.ShowLcd(kWhite);
        for (const Opcode opcode : {VORCMD_PERIOD_RGB, VORCMD_COUNT_GREEN, VORCMD_COUNT_BLUE}) {
            rig.instrument.ForceValue(opcode, each.ticks);
        }
        double rate = NAN;
        EXPECT_EQ(TarvoMeasureLCDLumEdgeEx_M(rig.block, rate), VOR_SUCCESS);
        EXPECT_EQ(rig.header.sTargetTimeNumMeas, each.edgePasses);
        // A forced 0 must give a rate of exactly 0, since the tolerance is then 0 too. At
        // 4,000,000 ticks no pass is counted, but the rate is still expected to follow from the
        // reading: 0.375 for each edge.
        const double expected = each.ticks == 0 ? 0 : rig.header.ucEdgeNumCounts[0] * 1.5e6 / each.ticks;
        EXPECT_NEAR(rate, expected, 1e-6 * expected);

        dYxy colour;
        EXPECT_EQ(vorMeasureYxyProgressive_M(rig.block, kMetricUnits, colour), VOR_SUCCESS);
        EXPECT_THAT(rig.header.sNumCountsSum, Each(each.progressivePasses));
        // Holds for the row with 0 ticks as well, where no progressive pass is counted.
        EXPECT_GT(colour.Y, 0);
    }
}

TEST(Luminance, ComesBackOnEveryRouteAndIsNoneInDarkness) {
    const struct {
        LuminanceMeasurement measure;
        std::vector<int> kinds;
        bool timesDimLight = true;
    } routes[] = {
        {vorMeasureLuminance_M, {2, 4, 6, 7, 9, 10, 11, 13, 14, 16, 19, 20, 21}, false},
        {vorAutoMeasureLuminance_M, {6, 13, 14, 21}},
        {vorMeasureLCDLuminancePeriod_M, {6, 13, 14}},
        {vorMeasureLCDLuminance_M, {6, 13, 14, 21}},
        {vorMeasureLCDLuminanceEdgeEx_M, {6, 13, 14, 21}},
    };
    for (const auto& route : routes) {
        for (const int kind : route.kinds) {
            SCOPED_TRACE(testing::Message() << "route " << &route - routes << ", kind " << kind);
            Rig rig(kind);
            // Kind 21 has factors for CRTs, and takes them for the first two routes.
            const Source screen = kind == 21 && &route - routes < 2 ? Source::Crt : Source::Lcd;
            const auto luminanceOf = [&](const Vector3& XYZ) {
                rig.instrument.Show({XYZ, screen});
                // A route that reports success without storing a value leaves NaN here, which
                // fails each of the range checks on the returned number.
                double luminance = NAN;
                EXPECT_THAT(route.measure(rig.block, kMetricUnits, luminance), VOR_SUCCESS);
                return luminance;
            };
            EXPECT_NEAR(luminanceOf(kWhite), 100, 0.5);
            if (route.timesDimLight) {
                EXPECT_NEAR(luminanceOf(kDimGrey), 1, 0.005);
            }
            // The dark current goes only after the lit readings are done. With neither light nor
            // dark current the result may be slightly above 0 but never negative.
            rig.instrument.SetDarkCurrent({});
            EXPECT_THAT(luminanceOf({}), testing::AllOf(testing::Ge(0), testing::Lt(0.05)));
        }
    }
}

TEST(Luminance, MetersWithoutAFactorGiveTheirRate) {
    for (const int kind : {5, 8}) {
        Rig rig(kind);
        rig.instrument.ShowLcd(kWhite);
        // Read after the screen is lit, because the rate follows the light. These kinds deliver it
        // in the first channel, by counting and by timing alike, and refuse only the conversion to
        // luminance.
        const double expected = rig.instrument.EdgeRates()[0];
        Vector3 counted{};
        double timed = 0;
        EXPECT_EQ(vorMeasureRawDataScaled_M(rig.block, counted), VOR_SUCCESS);
        EXPECT_EQ(vorMeasureLCDRawDataScaled_M(rig.block, timed), VOR_SUCCESS);
        EXPECT_THAT((std::array{counted[0], timed}), Each(DoubleNear(expected, 0.005 * expected))) << kind;
        EXPECT_EQ(vorMeasureLuminance_M(rig.block, kMetricUnits, timed), VORERR_NOT_SUPPORTED);
    }
}

TEST(Luminance, SingleColourChannelsGiveTheirRates) {
    Rig rig(4);
    // Three different components keep the channel rates apart, so a function that read a
    // neighbouring channel would be noticed.
    rig.instrument.ShowLcd({20, 50, 80});
    Vector3 rates{};
    EXPECT_EQ(TarvoMeasureLCDRed_M(rig.block, rates[kRed]), VOR_SUCCESS);
    EXPECT_EQ(TarvoMeasureLCDGreen_M(rig.block, rates[kGreen]), VOR_SUCCESS);
    EXPECT_EQ(TarvoMeasureLCDBlue_M(rig.block, rates[kBlue]), VOR_SUCCESS);
    EXPECT_THAT(rates, Pointwise(WithinHalfAPercent(), rig.instrument.EdgeRates()));
}

TEST(Luminance, AThreeRangeMeterTakesTheLowestRangeThatIsNotSaturated) {
    const std::pair<double, hxlum_gain> cases[] = {
        {100, HXLUM_LOW_RANGE}, {2000, HXLUM_MID_RANGE}, {20000, HXLUM_HIGH_RANGE}};
    for (const int kind : {7, 16}) {
        Rig rig(kind);
        rig.instrument.SetDarkCurrent({});
        for (const auto& [shown, range] : cases) {
            rig.instrument.ShowLcd({0, shown, 0});
            double luminance = 0;
            Vector3 ranges{};
            EXPECT_EQ(vorMeasureLuminance_M(rig.block, kMetricUnits, luminance), VOR_SUCCESS);
            EXPECT_EQ(vorMeasureHxLuminance_M(rig.block, kMetricUnits, ranges), VOR_SUCCESS);
            // The range is both the expected setting and the index into the three results, so the
            // enumerators have to match the order of that array.
            EXPECT_EQ(rig.header.gWhichGain, range) << kind;
            EXPECT_THAT((std::array{luminance, ranges[range]}), Each(DoubleNear(shown, 0.005 * shown)));
        }
    }
}

TEST(Synchronisation, SpansWholePeriodsOfACrt) {
    for (const int kind : {4, 7, 9, 10, 11, 16, 19, 20}) {
        SCOPED_TRACE(kind);
        Rig rig(kind);
        rig.instrument.ShowCrt(kWhite, 60);
        double frequency = 0;
        double seconds = 0;
        // Passing 0 periods has the effect of 100: at 60 Hz the time comes out as 100 / 60, or
        // about 1.6667 seconds.
        EXPECT_EQ(vorMeasMonFreqAndSetIntTime_M(rig.block, 0, frequency), VOR_SUCCESS);
        EXPECT_NEAR(frequency, 60, 0.002);
        EXPECT_EQ(vorGetIntegrationTime_M(rig.block, seconds), VOR_SUCCESS);
        EXPECT_NEAR(seconds, 100.0 / 60, 1e-4);
        // The period of 60 Hz is 16666.7 microseconds, rounded to 16667. Only kind 10 has it in
        // this register.
        EXPECT_EQ(rig.instrument.Registers().pllPeriod, kind == 10 ? 16667U : 0U);
        EXPECT_EQ(rig.header.usITStatusFlag, 3);
    }
}

TEST(Synchronisation, SteadyLightFallsBackToTheLastRefreshOrSixtyHertz) {
    Rig rig(19);
    // Reports no refresh and a frequency of 0 from both calls, yet the second still sets a usable
    // time and marks it synchronised. The frequency is put back to -1 between them, so each call
    // has to write the 0 itself.
    const auto ticksInSteadyLight = [&] {
        rig.instrument.ShowLcd(kWhite);
        double frequency = -1;
        EXPECT_EQ(vorMeasureMonitorFrequency_M(rig.block, frequency), VORERR_NO_REFRESH);
        EXPECT_EQ(std::exchange(frequency, -1), 0);
        EXPECT_EQ(vorMeasMonFreqAndSetIntTime_M(rig.block, 100, frequency), VORERR_NO_REFRESH);
        EXPECT_EQ(frequency, 0);
        EXPECT_EQ(rig.header.usITStatusFlag, kIntTimeSynchronised);
        return rig.instrument.Registers().integrationTicks;
    };
    // A rig that has seen no refresh takes 60 Hz: 100 periods last 1,666,667 ticks of a
    // microsecond. Once 80 Hz has been measured, 100 periods last 1,250,000 ticks, and the failed
    // search in between must not erase that frequency.
    EXPECT_EQ(ticksInSteadyLight(), 1'666'667U);
    rig.instrument.ShowCrt(kWhite, 80);
    double frequency = 0;
    EXPECT_EQ(vorMeasureMonitorFrequency_M(rig.block, frequency), VOR_SUCCESS);
    EXPECT_EQ(ticksInSteadyLight(), 1'250'000U);
}

TEST(Synchronisation, TheAutomaticMeasurementRepeatsOnlyWhatIsOutOfDate) {
    Rig rig(4);
    Show(rig, kWhite, Source::Crt);
    const auto opcodesOfMeasuring = [&] {
        rig.instrument.RecordCommands();
        ExpectMeasures(rig, vorAutoMeasureYxy_M, kWhite);
        return OpcodesOf(rig.instrument.TakeCommands());
    };
    // The full sequence is five period readings, then setting the time and reading it back, then
    // one count per channel. Asking for the 100 periods already in force repeats nothing but the
    // counts. Asking for 30 sets a new time but keeps the known frequency: 30 / 60 is 0.5 seconds,
    // or 100,000 ticks of 5 microseconds.
    EXPECT_THAT(opcodesOfMeasuring(), ElementsAre(9, 9, 9, 9, 9, 5, 6, 1, 2, 3));
    EXPECT_EQ(vorSetNumPeriodsToMeasure_M(rig.block, 100), VOR_SUCCESS);
    EXPECT_THAT(opcodesOfMeasuring(), ElementsAre(1, 2, 3));
    EXPECT_EQ(vorSetNumPeriodsToMeasure_M(rig.block, 30), VOR_SUCCESS);
    EXPECT_THAT(opcodesOfMeasuring(), ElementsAre(5, 6, 1, 2, 3));
    EXPECT_EQ(rig.instrument.Registers().integrationTicks, 100'000U);

    // The instrument takes the new time, but the host never learns of it.
    FailNext(rig.instrument, VORCMD_GET_INT_TIME);
    EXPECT_EQ(vorSetIntegrationTime_M(rig.block, 2), VORERR_USB_OTHER);
    dYxy colour;
    // Without a known time the plain function refuses to turn counts into a colour, while the
    // automatic one tries to set the time again. That attempt is made to fail too, so the last
    // measurement shows that the time stays marked as unknown until it has been read back, and
    // that the frequency survives.
    EXPECT_EQ(vorMeasureYxy_M(rig.block, kMetricUnits, colour), VORERR_NO_INT_TIME);
    FailNext(rig.instrument, VORCMD_GET_INT_TIME);
    EXPECT_EQ(vorAutoMeasureYxy_M(rig.block, kMetricUnits, colour), VORERR_USB_OTHER);
    EXPECT_THAT(opcodesOfMeasuring(), ElementsAre(5, 6, 1, 2, 3));
}

TEST(Synchronisation, TheEarliestKindsHaveAFixedTimeOrACoarserCommand) {
    Rig rig(2);
    Show(rig, kWhite, Source::Crt);
    ASSERT_EQ(vorSetIntegrationTime_M(rig.block, 0.1), VOR_SUCCESS);
    ExpectMeasures(rig, vorAutoMeasureYxy_M, kWhite);
    EXPECT_EQ(rig.instrument.Registers().integrationTicks, 31250U);

    // Changes only the host's idea of the kind; the simulated hardware stays the same. Recording
    // starts afterwards, so the five period readings belong to the measurement that follows.
    rig.header.gCalType = calTARVO_3;
    rig.instrument.RecordCommands();
    ExpectMeasures(rig, vorAutoMeasureYxy_M, kWhite);
    EXPECT_THAT(OpcodesOf(rig.instrument.TakeCommands()), Contains(VORCMD_MEASURE_PERIOD).Times(5));
}

TEST(Measuring, CountsWithoutAnIntegrationTimeAreAnError) {
    dYxy colour;
    double luminance = 0;
    const std::pair<int, std::function<Result(Block)>> cases[] = {
        {2, [&](Block b) { return vorMeasureYxyEx_M(b, 1, colour); }},
        {4, [&](Block b) { return vorMeasureYxyEx_M(b, 1, colour); }},
        {20, [&](Block b) { return vorV5Measure_M(b, 1, MEASTYPE_CRT_FIXED, colour); }},
        {20, [&](Block b) { return vorV5Measure_M(b, 1, MEASTYPE_CRT_AUTODARK, colour); }},
        {6, [&](Block b) { return vorAutoMeasureLuminance_M(b, 1, luminance); }},
        {7, [&](Block b) { return vorMeasureLuminance_M(b, 1, luminance); }},
    };
    for (const auto& [kind, measure] : cases) {
        ClosedRig rig(kind);
        rig.instrument.ShowLcd(kWhite);
        // The reply is cut short before opening, so the host never gets a valid time. Opening
        // still succeeds, and the error has to surface in the functions that would divide counts
        // by that time.
        rig.instrument.ShortenReply(VORCMD_GET_INT_TIME, 4);
        ASSERT_EQ(rig.Open(), VOR_SUCCESS);
        EXPECT_EQ(measure(rig.block), VORERR_NO_INT_TIME) << kind;
    }
}

TEST(Measuring, RefusesWhatMakesNoSenseWithoutAWord) {
    dYxy colour;
    dRGB channels;
    double value = 0;
    // Rows without a result of their own expect VORERR_RANGE. The others name a function the kind
    // lacks or a measurement type that gives nothing to sum.
    const struct {
        int kind;
        std::function<Result(Block)> operation;
        Result expected = VORERR_RANGE;
    } cases[] = {
        {4, [&](Block b) { return vorSetIntegrationTime_M(b, -1e-9); }},
        {4, [&](Block b) { return vorSetIntegrationTime_M(b, NAN); }},
        {4, [&](Block b) { return vorSetIntegrationTime_M(b, 21475); }},  // 2³² ticks of 5 µs
        {4, [&](Block b) { return vorSetLCDTargetTime_M(b, -1); }},
        {4, [&](Block b) { return vorSetLCDTargetTime_M(b, INFINITY); }},
        {4,
         [&](Block b) {
             // A y of 0 would be a divisor in the step from Yxy to XYZ, so it is refused as out of
             // range.
             return vorGetRGBvaluesFromYxy_M(b, 1, {100, 0.3, 0}, channels);
         }},
        {11, [&](Block b) { return vorSetNumMeasToAvg_M(b, 0); }},
        {11, [&](Block b) { return vorSolenSetNumDarkMeas_M(b, -1); }},
        {11, [&](Block b) { return vorMeasureYxyAvg_M(b, 1, colour, channels, 0); }},
        {20, [&](Block b) { return vorV5Measure_M(b, 1, measure_type{6}, colour); }, VORERR_ZERO_SUM},
        {2, [&](Block b) { return vorMeasMonFreqAndSetIntTime_M(b, 100, value); }, VORERR_NOT_SUPPORTED},
        {2, [&](Block b) { return TimeTwentyEdges<1>(b, 1, colour); }, VORERR_NOT_SUPPORTED},
        {4, [&](Block b) { return vorSetNumMeasToAvg_M(b, 2); }, VORERR_NOT_SUPPORTED},
        {7, [&](Block b) { return vorAutoMeasureYxy_M(b, 1, colour); }, VORERR_NOT_SUPPORTED},
        {9, [&](Block b) { return vorMeasureLCDYxySimTO_M(b, 1, colour); }, VORERR_NOT_SUPPORTED},
        {19, [&](Block b) { return vorMeasureAmbient_M(b, 1, colour); }, VORERR_NOT_SUPPORTED},
        {19, [&](Block b) { return vorMeasureYxyProgressive_M(b, 1, colour); }, VORERR_NOT_SUPPORTED},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        Rig rig(each.kind);
        // Recording begins once the rig is open, so the empty list covers the refused call alone:
        // arguments and kind have to be checked before anything is sent.
        rig.instrument.RecordCommands();
        EXPECT_EQ(each.operation(rig.block), each.expected);
        EXPECT_THAT(rig.instrument.TakeCommands(), IsEmpty());
    }
}

TEST(Measuring, KindsThatNoFirmwareNamesTakeTheRoutesOfTheirKind) {
    dYxy colour;
    dRGB channels;
    double frequency = 0;
    const dYxy grey{100, 0.3, 0.3};
    // The hardware decides which instrument is simulated, and the kind is what the host is then
    // told it has. The expected result follows the kind: the same hardware 7 sets a synchronised
    // time as calRAVIK_3E but not as calRAVIK_3.
    const struct {
        int hardware;
        CalibratorType kind;
        std::function<Result(Block)> operation;
        Result expected = VOR_SUCCESS;
    } cases[] = {
        {2, calTARVO_3, [&](Block b) { return vorMeasureYxy_M(b, 1, colour); }},
        {11, calSOLEN_LCD, [&](Block b) { return vorMeasureLCDYxy_M(b, 1, colour); }},
        {11, calSOLEN_LCD, [&](Block b) { return SolenSetPLLRegisterC_M(b, 240); }},
        {11, calSOLEN_LCD, [&](Block b) { return SolenSetTriggerMode_M(b, 1); }, VORERR_NOT_SUPPORTED},
        {7, calRAVIK_3E, [&](Block b) { return vorMeasMonFreqAndSetIntTime_M(b, 100, frequency); }},
        {7, calRAVIK_3, [&](Block b) { return vorMeasMonFreqAndSetIntTime_M(b, 100, frequency); },
         VORERR_NOT_SUPPORTED},
        {7, calRAVIK_3, [&](Block b) { return vorSetIntegrationTime_M(b, 1); }, VORERR_NOT_SUPPORTED},
        {9, calZENDRA, [&](Block b) { return vorGetRGBvaluesFromYxyEx_M(b, 1, grey, channels); }},
        {9, calZENDRA, [&](Block b) { return vorGetRGBvaluesFromYxy_M(b, 1, grey, channels); },
         VORERR_NOT_SUPPORTED},
        {9, calZENDRA, [&](Block b) { return vorSetDarkCurrentEx_M(b); }, VORERR_NOT_SUPPORTED},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        Rig rig(each.hardware);
        rig.instrument.ShowCrt(kWhite);
        // Replaced only after opening, since the rig is built for the hardware in the row. From
        // here on the functions choose their route by this value.
        rig.header.gCalType = each.kind;
        EXPECT_EQ(each.operation(rig.block), each.expected);
    }
}

}  // namespace
}  // namespace Corvane::VOR

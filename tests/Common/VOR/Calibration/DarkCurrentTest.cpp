/*
 * Checks how the dark current, the count a sensor gives without light, is calibrated, stored,
 * reset and refused across several kinds of simulated instrument. The tests open a Rig, set or
 * force what its sensors report, run a routine on the rig's block and compare the places that can
 * hold the offsets: the block's header, the block's EEPROM copy and the instrument itself. Kind 11
 * is set through registers and kind 5 keeps its offset in the block, so both have tests of their
 * own. Error cases also check that no EEPROM byte was written.
 */
#include <cmath>

#include "Common/VOR/Calibration/DarkCurrent.h"
#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Rig.h"

namespace Corvane::VOR {
namespace {

using Simulator::Bytes;
using Simulator::Colorimeter;
using Simulator::Display::FloatBytes;
using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointwise;

// Pairs a calibration routine with a kind that accepts it. The address is that of the first offset
// in the EEPROM, and further channels follow in steps of four bytes, so three channels from 103
// fill bytes 103 to 114.
struct Routine {
    Result (*calibrate)(CALDATA_BLOCK&);
    int kind;
    std::size_t channels;
    std::size_t address = 103;
};

constexpr Routine kStoringRoutines[] = {
    {vorSetDarkCurrentEx_M, 4, 3},
    {vorSetDarkCurrentEx_M, 9, 3},
    {vorSetTarvoDarkCurrent_M, 19, 3},
    {vorSetLCDDarkCurrentSeq_M, 20, 3},
    {vorSetDarkCurrentEx_M, 6, 1},
    {vorSetDarkCurrentEx_M, 13, 1},
    {vorSetDarkCurrentEx_M, 14, 1, 44},
    {vorSetRavikPlusDarkCurrentPeriod_M, 6, 1},
    {vorSetRavikPlusDarkCurrentPeriod_M, 14, 1, 44},
    {vorSetDarkCurrentEx_M, 21, 1},
    {vorSetRavikPlusDarkCurrentEdge_M, 21, 1},
    {vorSetLCDLumDarkCurrent_M, 8, 1},
};

Bytes Replaced(Bytes image, std::size_t address, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(address));
    return image;
}

TEST(DarkCalibration, StoresTheSensorsDarkCurrentAndNothingElse) {
    for (const Routine& routine : kStoringRoutines) {
        // Three different values expose swapped channels. The second pass uses zeros, which must
        // be stored as a valid result and not be taken for a failed measurement.
        const Vector3 drifted = routine.channels == 3 ? Vector3{1, 1.5, 0.75} : Vector3{1, 1, 1};
        for (const Vector3& dark : {drifted, Vector3{}}) {
            SCOPED_TRACE(testing::Message() << "kind " << routine.kind << ", dark " << dark[0]);
            Rig rig(routine.kind);
            rig.instrument.SetDarkCurrent(dark);
            Bytes expected = rig.instrument.Eeprom();

            ASSERT_EQ(routine.calibrate(rig.block), VOR_SUCCESS);

            // Copied before Reopen, which clears the block and its header with it. What the header
            // holds afterwards has been read back from the instrument.
            const Vector3 offsets = rig.header.dDarkCurrent;
            rig.Reopen();
            for (std::size_t channel = 0; channel < routine.channels; ++channel) {
                EXPECT_NEAR(offsets[channel], dark[channel], 1e-5);
                EXPECT_NEAR(rig.header.dDarkCurrent[channel], dark[channel], 1e-5);
                // Uses the offset the routine reported, not the nominal value, because the two may
                // differ within the tolerance while the images are compared byte for byte. Channel
                // 2 of a routine at 103 goes to 103 + 4 * 2 = 111.
                expected = Replaced(expected, routine.address + 4 * channel, FloatBytes(offsets[channel]));
            }
            EXPECT_EQ(rig.instrument.Eeprom(), expected);
        }
    }
}

TEST(DarkCalibration, MakesDimLightReadRightAgain) {
    Rig rig(9);
    rig.instrument.SetDarkCurrent({1.9, 1.9, 1.9});
    // Shows the screen again on each call, so the second reading has light although the instrument
    // was covered in between.
    const auto dimLuminance = [&] {
        rig.instrument.ShowLcd({0.19, 0.2, 0.22});
        dYxy reading;
        EXPECT_EQ(vorMeasureLCDYxy_M(rig.block, kMetricUnits, reading), VOR_SUCCESS);
        return reading.Y;
    };
    EXPECT_GT(dimLuminance(), 0.24);
    rig.instrument.Cover();
    ASSERT_EQ(vorSetDarkCurrentEx_M(rig.block), VOR_SUCCESS);
    EXPECT_NEAR(dimLuminance(), 0.2, 1e-4);
}

TEST(DarkCalibration, InLightKeepsTheOldOffsets) {
    Rig rig(9);
    const Vector3 before = rig.header.dDarkCurrent;
    const auto imageBefore = rig.block.gEEPROM.eeDarkCurrent;
    // The second vector exceeds the limit on one channel, which is enough for a refusal. The test
    // above succeeds with 1.9 on all three, so the limit lies between 1.9 and 2.01.
    for (const Vector3& dark : {Vector3{2.5, 2.5, 2.5}, Vector3{1, 1, 2.01}}) {
        rig.instrument.SetDarkCurrent(dark);
        EXPECT_EQ(vorSetDarkCurrentEx_M(rig.block), VORERR_NOT_DARK);
    }
    EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
    EXPECT_EQ(rig.header.dDarkCurrent, before);
    EXPECT_EQ(rig.block.gEEPROM.eeDarkCurrent, imageBefore);

    // Comes last because it succeeds, and a stored result would upset the comparisons above.
    EXPECT_EQ(vorSetLCDDarkCurrentSeq_M(rig.block), VOR_SUCCESS) << "this one has no limit";
}

TEST(DarkCalibration, WritesNothingWithoutAUsableOffset) {
    for (const Routine& routine : kStoringRoutines) {
        SCOPED_TRACE(routine.kind);
        Rig rig(routine.kind);
        const Vector3 before = rig.header.dDarkCurrent;
        // Empties the list of recorded writes, so the check at the end speaks for the three
        // failing calibrations alone.
        rig.instrument.TakeWrites();

        rig.instrument.Inject({Simulator::Fault::Fail});
        EXPECT_EQ(routine.calibrate(rig.block), VORERR_USB_OTHER);
        // With so small a resolution the offset leaves the usable range. Routines with a darkness
        // limit may report that instead, hence the two accepted codes.
        rig.header.dMeasResolution = 1e-60;
        EXPECT_THAT(routine.calibrate(rig.block), testing::AnyOf(VORERR_RANGE, VORERR_NOT_DARK));
        rig.header.dMeasResolution = 0;
        EXPECT_EQ(routine.calibrate(rig.block), VORERR_CAL_WORDS);

        EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
        EXPECT_EQ(rig.header.dDarkCurrent, before);
    }
}

TEST(DarkCalibration, OfTheOldestMeterStaysInTheBlock) {
    Rig rig(5);
    rig.instrument.TakeWrites();
    rig.instrument.ForceValue(11, 2'000'000);
    EXPECT_EQ(vorSetDarkCurrentEx_M(rig.block), VORERR_NOT_SUPPORTED);
    ASSERT_EQ(vorSetLCDRavikDarkCurrent_M(rig.block), VOR_SUCCESS);

    // The -1 entries show what the getter fills: the first becomes 0.5, the other two keep their
    // value.
    Vector3 offsets{-1, -1, -1};
    EXPECT_EQ(vorGetDarkCurrentEx_M(rig.block, offsets), VOR_SUCCESS);
    EXPECT_THAT(offsets, Pointwise(DoubleNear(1e-12), {0.5, -1.0, -1.0}));
    EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
}

TEST(DarkCalibration, SetsTheRegistersToTheRoundedMeanCount) {
    Rig rig(11);
    EXPECT_EQ(vorSetDarkCurrent_M(rig.block, 0), VORERR_RANGE);
    EXPECT_THAT(rig.instrument.Registers().dark, ElementsAre(3, 2, 4));

    // Of 50 passes, 20 count one more on red, and 25 on green.
    rig.instrument.SetDarkCurrent({10, 10, 0});
    // Red averages (20 * 11 + 30 * 10) / 50 = 10.4 and becomes 10. Green averages (25 * 11 + 25 *
    // 10) / 50 = 10.5 and is rounded up to 11.
    rig.instrument.ForceValue(1, 11, 20);
    rig.instrument.ForceValue(2, 11, 25);
    ASSERT_EQ(vorSetDarkCurrentEx_M(rig.block), VOR_SUCCESS);
    EXPECT_THAT(rig.instrument.Registers().dark, ElementsAre(10, 11, 0));

    // The getter still reports the former values, so this calibration changes the registers and
    // not the stored offsets.
    Vector3 stored{};
    EXPECT_EQ(vorGetDarkCurrentEx_M(rig.block, stored), VOR_SUCCESS);
    EXPECT_THAT(stored, ElementsAre(3, 2, 4));

    EXPECT_EQ(TarvoResetDarkCurrent_M(rig.block), VOR_SUCCESS);
    EXPECT_THAT(rig.instrument.Registers().dark, Each(0));
    EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());
}

TEST(DarkOffsets, AreStoredInSinglePrecisionAndResetEverywhere) {
    Rig rig(20);
    // 1e39 is a finite double but exceeds the largest float, about 3.4e38. The bad value stands
    // last, so a store that wrote channel by channel before checking them all would leave two
    // offsets behind.
    for (const double unusable : {double{NAN}, double{-INFINITY}, 1e39}) {
        EXPECT_EQ(TarvoStoreDarkCurrent_M(rig.block, {0.1, 0.2, unusable}), VORERR_RANGE);
    }
    EXPECT_THAT(rig.instrument.TakeWrites(), IsEmpty());

    Vector3 offsets{};
    EXPECT_EQ(TarvoStoreDarkCurrent_M(rig.block, {0.1, 0.2, 3}), VOR_SUCCESS);
    EXPECT_EQ(vorGetDarkCurrentEx_M(rig.block, offsets), VOR_SUCCESS);
    EXPECT_THAT(offsets, ElementsAre(double{0.1F}, double{0.2F}, 3));

    // Captured between store and reset. Twelve zero bytes are three floats of 0.0, and the rest of
    // the image must survive the reset.
    const Bytes expected = Replaced(rig.instrument.Eeprom(), 103, Bytes(12));
    EXPECT_EQ(TarvoResetDarkCurrent_M(rig.block), VOR_SUCCESS);
    EXPECT_THAT(rig.header.dDarkCurrent, Each(0));
    EXPECT_THAT(rig.block.gEEPROM.eeDarkCurrent, Each(0));
    EXPECT_EQ(rig.instrument.Eeprom(), expected);
}

TEST(DarkOffsets, AreRefusedWhereAKindHasNone) {
    using Operation = Result (*)(CALDATA_BLOCK&);
    // Asks for one pass, because zero passes give VORERR_RANGE on a kind that supports the call.
    const Operation calibrateOnce = [](CALDATA_BLOCK& block) { return vorSetDarkCurrent_M(block, 1); };
    const Operation store = [](CALDATA_BLOCK& block) { return TarvoStoreDarkCurrent_M(block, {}); };
    const Operation readRegisters = [](CALDATA_BLOCK& block) {
        Counts values{};
        return SolenGetDarkCurrent_M(block, values[0], values[1], values[2]);
    };
    const std::pair<Operation, int> cases[] = {
        {vorSetDarkCurrentEx_M, 2},
        {vorSetDarkCurrentEx_M, 8},
        {vorSetDarkCurrentEx_M, 16},
        {calibrateOnce, 21},
        {store, 11},
        {readRegisters, 10},
        {TarvoResetDarkCurrent_M, 16},
    };
    for (const auto& [operation, kind] : cases) {
        Rig rig(kind);
        // Opening has already used the bus, so the count starts here. If it stays the same, the
        // refusal came before any USB transfer.
        const std::size_t transfers = rig.instrument.TransferCount();
        EXPECT_EQ(operation(rig.block), VORERR_NOT_SUPPORTED) << kind;
        EXPECT_EQ(rig.instrument.TransferCount(), transfers) << kind;
    }
}

}  // namespace
}  // namespace Corvane::VOR

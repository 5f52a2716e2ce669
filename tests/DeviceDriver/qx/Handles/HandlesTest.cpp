/*
 * Runs the facade against a simulated instrument and checks what each mode reads, stores and
 * refuses. A typical test opens a mode, sets conditions, calibrates on the tile, measures a scene,
 * and then compares the spectra within a tolerance. TakeSteps hands over the pauses and the lit
 * and unlit readings since it was last asked, so its calls have to follow the actions in order.
 * Open takes the options of the simulated instrument, while Reopen connects again to the one in
 * use, which is how the tests see what survives in the EEPROM. Conditions and calibrations belong
 * to a mode, so activating another one changes both.
 */
#include <algorithm>
#include <cmath>

#include "DeviceDriver/qx/FacadeFixture.h"
#include "DeviceDriver/qx/Handles/ServiceHandle.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using namespace Simulator::Scenes;
using Corvane::ResourceException;
using Corvane::DeviceDriver::Generic::Measurement::MeasurementHandle;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;
using testing::SizeIs;

using Conditions = FacadeFixture;
using Reflectance = FacadeFixture;
using ReflectanceScan = FacadeFixture;
using Emission = FacadeFixture;
using Transmission = FacadeFixture;
using Raw = FacadeFixture;
using Service = FacadeFixture;

// Both reflectance modes give this message, whether no white was ever taken or a failed
// calibration has discarded it.
constexpr const char* kNoWhite = "Sample calculation: White data not valid";
// The two revisions differ in their shortest integration times and their scan target, so tests
// that depend on timing run on both.
constexpr std::uint16_t kRevisions[] = {300, 301};

// Strongly coloured, so a calibration that finds it in place of the tile fails its white check.
Scene Red() {
    return Patch(Bump(0.1, 0.7, 650, 50));
}

// One connection goes through the modes in turn, so a value that leaks from one mode into the next
// shows up in the following case.
TEST_F(Conditions, EachModeStartsWithItsOwn) {
    const struct {
        Mode mode;
        const char* name;
        int lampOff, scan, readings, adaptive;
        float time;
    } cases[] = {
        {Mode::Remission, "Remission", 0, 0, 1, 1, 0.02f},
        {Mode::RemissionScan, "RemissionScan", 0, 1, 10, 1, 0.02f},
        {Mode::Emission, "Emission", 1, 0, 2, 0, 0.5f},
        {Mode::AmbientLight, "AmbientLight", 1, 0, 2, 0, 0.5f},
        {Mode::AmbientLightScan, "AmbientLightScan", 1, 1, 10, 0, 0.01f},
        {Mode::Transmission, "Transmission", 1, 0, 2, 0, 0.5f},
        {Mode::Raw, "Raw", 1, 0, 1, 0, 0.5f},
        {Mode::RawScan, "RawScan", 1, 1, 10, 0, 0.5f},
    };
    // Nothing but the driver's own conditions, in their order. The modes change values only.
    using enum PropertyId;
    // ElementsAreArray compares position by position, so the order here counts as much as the ids
    // do.
    constexpr std::uint16_t kHeld[] = {LampOff,
                                       ExtraTime,
                                       Gain,
                                       SkipDarkMeasurement,
                                       ScanMode,
                                       IntegrationTime,
                                       ReadingCount,
                                       PowerState,
                                       ConditionItem2005,
                                       MiscItem2006,
                                       DeviceVariant,
                                       DeviceRevision,
                                       RawValueLimit,
                                       AdaptiveMode,
                                       SimulatedDark,
                                       AllowLogDump,
                                       ScanTargetFactor,
                                       ScanMinIntegrationTime,
                                       ScanReadingCount,
                                       MeasureItem2021};
    Open(Mode::Emission);
    // Taken after Open, whose own traffic is not at issue. The count has to be the same at the
    // end, which shows that activating modes and reading or setting conditions stays within the
    // host.
    const std::size_t transfers = mInstrument->TransferCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mFacade->Activate(c.mode);
        const Orvix::Handle& handle = mFacade->GetHandle(c.mode);
        EXPECT_EQ(handle->Whoami(), c.name);
        // A cast to a reference throws when the handle is of another type, so a wrong handle fails
        // the test here instead of giving a null pointer.
        EXPECT_THAT(dynamic_cast<const MeasurementHandle&>(*handle).GetPhysicalConditions().GetPropertyKeys(),
                    testing::ElementsAreArray(kHeld));
        EXPECT_THAT((std::vector{Long(PropertyId::LampOff), Long(PropertyId::ScanMode),
                                 Long(PropertyId::ReadingCount), Long(PropertyId::AdaptiveMode),
                                 Long(PropertyId::Gain)}),
                    ElementsAre(c.lampOff, c.scan, c.readings, c.adaptive, 1));
        EXPECT_EQ(Float(PropertyId::IntegrationTime), c.time);
        EXPECT_EQ(Float(PropertyId::ExtraTime), 0.2f);
        EXPECT_THAT(mFacade->GetLastMeasurementResult(), IsEmpty());

        // The next mode must not see this.
        EXPECT_FAILURE(Long(4711), ResourceException, "id 4711 doesn't exist");
        // Setting an id that the mode does not hold adds it. From the second case on, the failure
        // expected just before also proves that the previous mode kept its 4711 to itself.
        Set(4711, 5);
        EXPECT_EQ(Long(4711), 5);
    }
    EXPECT_EQ(mInstrument->TransferCount(), transfers);
}

// The calibration's dark reading needs conditions of its own. Both ways of failing are tried:
// light that spoils the reading, and a condition of the wrong type.
TEST_F(Conditions, ADarkReadingLeavesThemAsTheyWere) {
    Open(Mode::RemissionScan);
    Set(PropertyId::AllowLogDump, 0);
    // The source shines on into the unlit reading, so the dark is refused after the readings are
    // taken. The 10 in the expected step is this mode's default ReadingCount.
    EXPECT_FAILURE(MeasureAll(Source(Flat(50))), CalculationException, "Dark calculation: Data is not valid");
    EXPECT_THAT(TakeSteps(), ElementsAre("unlit 10"));
    EXPECT_EQ(Long(PropertyId::LampOff), 0);
    EXPECT_EQ(Long(PropertyId::ScanMode), 1);
    // Unlike the other two, this one does not keep what was set: it went in as 0 and is 1 after
    // the dark reading.
    EXPECT_EQ(Long(PropertyId::AllowLogDump), 1);

    for (const std::uint16_t id : {PropertyId::LampOff, PropertyId::ScanMode}) {
        Reopen(Mode::Emission);
        // A float where a whole number belongs makes the calibration throw. The value must still
        // be there afterwards as it was set, neither converted nor replaced.
        Set(id, 1.0f);
        EXPECT_THROW(mFacade->Calibrate(true), DataException);
        EXPECT_EQ(Long(PropertyId::AllowLogDump), 1);
        EXPECT_EQ(Float(id), 1.0f);
    }
}

// The correction is a factor for each of the 36 bands. Grey of 0.18 under a ramp from 1 to 2 reads
// 0.18 to 0.36. A list of 35 or 37 values or a plain number is ignored without an error, and so is
// a fitting list in an emission mode.
TEST_F(Conditions, ACorrectionThatFitsScalesReflectancesOnly) {
    const struct {
        Mode mode;
        Scene scene;
        Property correction;
        Spectrum expected;
    } cases[] = {
        {Mode::Remission, Grey(), AtBands(Ramp(1, 2)), Ramp(0.18, 0.36)},
        {Mode::RemissionScan, Grey(), AtBands(Ramp(1, 2)), Ramp(0.18, 0.36)},
        {Mode::Remission, Grey(), Values(35, 2.0f), Flat(0.18)},
        {Mode::Remission, Grey(), Values(37, 2.0f), Flat(0.18)},
        {Mode::Remission, Grey(), 0, Flat(0.18)},
        {Mode::Emission, Source(Flat(4)), Values(36, 2.0f), Flat(4)},
    };
    for (const auto& c : cases) {
        // The distance from the start of the array is the index of the case.
        SCOPED_TRACE(&c - cases);
        Open(c.mode, {.revision = 300});
        CalibrateOnTile();
        Set(PropertyId::CorrecturSpectrum, c.correction);
        // Each also matches an empty container, so without the first condition a measurement that
        // gave nothing would pass.
        EXPECT_THAT(MeasureAll(c.scene), AllOf(Not(IsEmpty()), Each(Reads(c.expected, 0.01f))));
    }
}

TEST_F(Reflectance, IsRightAfterCalibrationOnTheTileAndOnlyThen) {
    for (const std::uint16_t revision : kRevisions) {
        for (const int adaptive : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "revision " << revision << ", adaptive " << adaptive);
            Open(Mode::Remission, {.revision = revision});
            Set(PropertyId::AdaptiveMode, adaptive);
            // No calibration has been made yet, so there is no white to divide by.
            EXPECT_FAILURE(Measure(Grey()), CalculationException, kNoWhite);

            CalibrateOnTile();
            EXPECT_THAT(Measure(WhiteTile()), Reads(TileReflectance));
            EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));

            // The failed calibration must take the earlier white with it. Otherwise the next
            // reading would be divided by a white that the user has just tried to replace.
            mInstrument->Present(Red());
            EXPECT_FAILURE(mFacade->Calibrate(true), CalculationException,
                           "White calculation: White check failed");
            EXPECT_FAILURE(Measure(WhiteTile()), CalculationException, kNoWhite);
            // The last good result outlives both the failed calibration and the failed
            // measurement.
            EXPECT_THAT(mFacade->GetLastMeasurementResult().at(0).LoadData(), Reads(Flat(0.18)));
        }
    }
}

// A dark reading needs a lamp that no longer glows, hence the pause before it. The first
// measurement after opening waits as well.
TEST_F(Reflectance, TheLampCoolsOnlyWhenItWasJustUsed) {
    Open(Mode::Remission);
    EXPECT_THROW(Measure(Grey()), CalculationException);
    EXPECT_THAT(TakeSteps(), ElementsAre("pause 1000", "unlit 1", "lamp 1"));

    // A failure has warmed it as well.
    mBench.Clock().Advance(2s);
    // Two seconds after the last use no pause is needed. This measurement lights the lamp although
    // it fails, so the calibration that follows directly has to wait.
    EXPECT_THROW(Measure(Grey()), CalculationException);
    CalibrateOnTile();
    EXPECT_THAT(TakeSteps(), ElementsAre("unlit 1", "lamp 1", "pause 1500", "unlit 1", "lamp 1"));

    // One second is not enough, and the pause is then the full 1000, not what remains of it.
    mBench.Clock().Advance(1s);
    Measure(Grey());
    EXPECT_THAT(TakeSteps(), ElementsAre("pause 1000", "unlit 1", "lamp 1"));

    // With no dark reading there is nothing to cool down for, so the pause goes too. The dark
    // taken earlier still serves, as the correct value shows.
    Set(PropertyId::SkipDarkMeasurement, 1);
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
    EXPECT_THAT(TakeSteps(), ElementsAre("lamp 1"));
}

TEST_F(Reflectance, AdaptsToALampThatIsOffItsLevel) {
    // The bright lamp saturates the first white.
    for (const auto& [revision, brightness] :
         {std::pair<std::uint16_t, double>{300, 0.5}, {301, 0.5}, {301, 3}}) {
        SCOPED_TRACE(testing::Message() << "revision " << revision << ", brightness " << brightness);
        Open(Mode::Remission, {.revision = revision, .lamp = {.brightness = brightness}});
        CalibrateOnTile();
        // An adaptive calibration lights the lamp three times. The first two readings serve to
        // find and try the time, and after the longer pause the dark and the white are taken again
        // at the time that was found.
        EXPECT_THAT(TakeSteps(), ElementsAre("pause 1500", "unlit 1", "lamp 1", "pause 500", "lamp 1",
                                             "pause 1500", "unlit 1", "lamp 1"));
        EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));

        // Read before the mode changes, because Raw has an integration time of its own. Measuring
        // the tile in counts with that time and the lamp on shows the level the adaptation aimed
        // at: 30000, give or take 5 percent.
        const float time = Float(PropertyId::IntegrationTime);
        mFacade->Activate(Mode::Raw);
        Set(PropertyId::LampOff, 0);
        Set(PropertyId::IntegrationTime, time);
        EXPECT_NEAR(std::ranges::max(Measure(WhiteTile())), 30000, 1500);
    }
}

// With adaptation off the time stays at its default even under a lamp of half the brightness. The
// grey is still right, because white and sample share the same lamp and time.
TEST_F(Reflectance, APlainCalibrationKeepsItsTime) {
    Open(Mode::Remission, {.lamp = {.brightness = 0.5}});
    Set(PropertyId::AdaptiveMode, 0);
    CalibrateOnTile();
    EXPECT_EQ(Float(PropertyId::IntegrationTime), 0.02f);
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
}

TEST_F(Reflectance, AFailedAdaptationLeavesNoWhiteOfAnotherTime) {
    // Both whites are taken at 5 ms, which passes for the 4.7 ms that the failure leaves behind.
    for (const Mode mode : {Mode::Remission, Mode::RemissionScan}) {
        SCOPED_TRACE(Translate(mode));
        Open(mode, {.lamp = {.brightness = 4}});
        CalibrateOnTile();
        // The rest of the test means nothing unless the white was taken at 5 ms, so a miss ends it
        // here.
        ASSERT_NEAR(Float(PropertyId::IntegrationTime), 0.005, 0.0001);

        // The spot mode needed 5 ms at brightness 4, so 5.5 would call for about 3.6 ms, which is
        // less than the instrument can do. A white kept from before would be applied to readings
        // of a different time and lamp.
        mInstrument->SetLamp({.brightness = 5.5});
        EXPECT_FAILURE(CalibrateOnTile(), CalculationException, "New integration time: Too much light");
        EXPECT_FAILURE(MeasureAll(Grey()), CalculationException, kNoWhite);
    }
}

TEST_F(Reflectance, OnlyTheSpotCalibrationIsKeptInTheInstrument) {
    Open(Mode::RemissionScan, {.lamp = {.brightness = 0.5}});
    // Copied before any calibration, so that the comparison at the end covers both of them.
    const Simulator::Bytes factory = mInstrument->Eeprom().FactoryArea();
    CalibrateOnTile();
    mFacade->Activate(Mode::Remission);
    CalibrateOnTile();
    const float time = Float(PropertyId::IntegrationTime);
    // The stored time is in whole seconds, so the division drops the fraction. It has to be worked
    // out here, before reconnecting and measuring move the virtual clock on.
    const std::int64_t now = Simulator::VirtualClock::kStartEpochSeconds + mBench.Clock().Elapsed() / 1s;

    Reopen(Mode::Remission);
    EXPECT_EQ(Float(PropertyId::IntegrationTime), time);
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
    // The scan was calibrated as well, but that calibration ended with its connection.
    mFacade->Activate(Mode::RemissionScan);
    EXPECT_FAILURE(MeasureAll(Grey()), CalculationException, kNoWhite);

    const Simulator::EepromImage image = mInstrument->Eeprom();
    EXPECT_THAT(image.Item(PropertyId::LastCalibrationTime), ElementsAre(now));
    // The lamp was lit twice for the scan's calibration, and three times for the spot's.
    EXPECT_THAT(image.Item(PropertyId::LastCalibrationCounter), ElementsAre(5));
    EXPECT_EQ(image.FactoryArea(), factory);
}

TEST_F(Reflectance, TheEepromNeverHoldsHalfACalibration) {
    // The positions matter below: index 0 is the dark reading and index 5 the lamp counter.
    const auto stored = [&] {
        const Simulator::EepromImage image = mInstrument->Eeprom();
        std::vector<Simulator::Words> items;
        for (const std::uint16_t id :
             {PropertyId::LastCalibrationDarkRaw, PropertyId::LastCalibrationWhiteRaw,
              PropertyId::LastCalibrationGain, PropertyId::LastCalibrationIntegrationTime,
              PropertyId::LastCalibrationTime, PropertyId::LastCalibrationCounter}) {
            items.push_back(image.Item(id));
        }
        return items;
    };
    // A write-back is due every 20 updates, so this lets it fall due at each point of the calibration.
    for (int updates = 0; updates < 20; ++updates) {
        SCOPED_TRACE(updates);
        Open(Mode::Service);
        for (int update = 0; update < updates; ++update) {
            // Writing an item back with its own value counts as an update but leaves the contents
            // alone, so only the moment of the write-back shifts.
            Set(PropertyId::LogItem10003, mFacade->GetCondition(PropertyId::LogItem10003));
        }
        const auto before = stored();
        mFacade->Activate(Mode::Remission);
        // Runs within the calibration, at its first pause, when a write-back may already have
        // fallen due. Nothing of the new calibration may be in the EEPROM by then. It refers to
        // the local copy, so it has to run before this round ends.
        mDuringNextPause = [&] { EXPECT_TRUE(stored() == before); };
        CalibrateOnTile();
        // Whole as soon as the calibration is over, and before the next lamp reading.
        const auto after = stored();
        EXPECT_NE(after[0], before[0]);
        EXPECT_NE(after[5], before[5]);
        // A measurement lights the lamp and may bring on a write-back too, but it must not alter
        // what the calibration stored.
        Measure(Grey());
        EXPECT_TRUE(stored() == after);
    }
}

/// Neither the mode nor a later write-back takes up a calibration that the instrument could not be given.
TEST_F(Reflectance, ACalibrationThatCannotBeStoredIsNotUsed) {
    Open(Mode::Remission);
    CalibrateOnTile();
    const Simulator::EepromImage calibrated = mInstrument->Eeprom();
    // Data sent to the instrument fails until ClearFaults, with a count high enough to outlast the
    // calibration.
    mInstrument->Inject({.fault = Simulator::Fault::Fail,
                         .times = 1000,
                         .matches = Spectrophotometer::On(Spectrophotometer::kDataOut)});
    EXPECT_THROW(CalibrateOnTile(), IOException);
    // The earlier calibration is not taken up again within this connection, although the
    // instrument still holds it.
    EXPECT_FAILURE(Measure(Grey()), CalculationException, kNoWhite);
    // The faults end before the facade closes, so a write-back at closing could get through. It
    // must then carry the old calibration and not the one that failed.
    mInstrument->ClearFaults();
    mFacade.reset();
    const Simulator::EepromImage closed = mInstrument->Eeprom();
    for (const std::uint16_t id : {PropertyId::LastCalibrationDarkRaw, PropertyId::LastCalibrationWhiteRaw,
                                   PropertyId::LastCalibrationTime, PropertyId::LastCalibrationCounter}) {
        EXPECT_EQ(closed.Item(id), calibrated.Item(id)) << id;
    }
    // A new connection reads the stored calibration, which is the first one and still right for
    // this lamp.
    Reopen(Mode::Remission);
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
}

/// The table may give the calibration's items other sizes. Values that fit go in front, and the rest stays;
/// where they do not, the calibration fails, and neither the mode nor the instrument holds any of it.
TEST_F(Reflectance, IsKeptAtTheSizesOfTheTableOrNotAtAll) {
    using Simulator::Words;
    // The item is resized while no connection is open, because the driver works on the image it
    // read when it opened. The last step reconnects, so that the driver sees the new size.
    const auto openWith = [&](std::uint16_t id, const Words& words) {
        Open(Mode::Remission);
        mFacade.reset();
        mInstrument->SetItem(id, words);
        Reopen(Mode::Remission);
    };
    // Two words more than the 128 pixels of a reading, filled with 7 so that untouched words can
    // be told apart.
    openWith(PropertyId::LastCalibrationDarkRaw, Words(130, 7));
    mFacade.reset();
    mInstrument->SetItem(PropertyId::LastCalibrationCounter, {0, 7});
    Reopen(Mode::Remission);
    CalibrateOnTile();
    const auto inspect = [&] {
        const Simulator::EepromImage image = mInstrument->Eeprom();
        EXPECT_TRUE(image.LogIsIntact() && image.BackupIsIntact());
        const Words dark = image.Item(PropertyId::LastCalibrationDarkRaw);
        // The ranges below would run past the end of a shorter item. This leaves only the lambda,
        // and the test goes on.
        ASSERT_THAT(dark, SizeIs(130));
        // A dark reading of 20 ms lies a little above the offset of 100 counts.
        EXPECT_THAT(Words(dark.begin() + 1, dark.begin() + 127),
                    Each(AllOf(testing::Gt(100U), testing::Lt(120U))));
        // The reading fills words 0 to 127, so the last two keep their 7.
        EXPECT_THAT(Words(dark.begin() + 128, dark.end()), ElementsAre(7, 7));
        // The first word is the lamp count at the time of the calibration, and the second is
        // beyond what the calibration writes.
        EXPECT_THAT(image.Item(PropertyId::LastCalibrationCounter),
                    ElementsAre(image.Item(PropertyId::LampOnMeasurementCount).at(0), 7));
    };
    // Checked once while connected and once after closing, since closing may write the log again.
    inspect();
    mFacade.reset();
    inspect();
    Reopen(Mode::Remission);
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));

    // Now 28 words too few for a reading, so storing has to fail as a whole and not cut the
    // reading short.
    openWith(PropertyId::LastCalibrationDarkRaw, Words(100, 7));
    const auto stored = [&] {
        const Simulator::EepromImage image = mInstrument->Eeprom();
        return std::vector{image.Item(PropertyId::LastCalibrationDarkRaw),
                           image.Item(PropertyId::LastCalibrationWhiteRaw),
                           image.Item(PropertyId::LastCalibrationTime)};
    };
    const auto before = stored();
    EXPECT_FAILURE(CalibrateOnTile(), DataException, "wrong type or length for log item 10010");
    EXPECT_FAILURE(Measure(Grey()), CalculationException, kNoWhite);
    // Closing must not write the white or the time of the failed calibration either, as they would
    // stand beside a dark that does not belong to them.
    mFacade.reset();
    EXPECT_TRUE(stored() == before);
    Reopen(Mode::Remission);
    EXPECT_FAILURE(Measure(Grey()), CalculationException, kNoWhite);
}

/// Where the table keeps the log from being written back, a calibration serves its connection alone. What the
/// log holds is then no calibration made since, so a reconnection waits for the next one.
TEST_F(Reflectance, IsKeptForTheConnectionWhereTheLogCannotBeStored) {
    Open(Mode::Remission);
    CalibrateOnTile();
    mFacade.reset();
    mInstrument->SetItem(PropertyId::LastCalibrationDarkRaw + 1000, Simulator::Words(127, 0));
    // Taken after the table was changed and before reconnecting. The comparison below covers the
    // whole image, so no other log item may be written either.
    const Simulator::EepromImage unwritable = mInstrument->Eeprom();
    Reopen(Mode::Remission);
    EXPECT_FAILURE(Measure(Grey()), CalculationException, kNoWhite);
    // The calibration succeeds although it cannot be stored, and it is good for as long as this
    // connection lasts.
    CalibrateOnTile();
    EXPECT_THAT(Measure(Grey()), Reads(Flat(0.18)));
    mFacade.reset();
    EXPECT_TRUE(mInstrument->Eeprom() == unwritable) << "the log is written all the same";
    Reopen(Mode::Remission);
    EXPECT_FAILURE(Measure(Grey()), CalculationException, kNoWhite);
}

TEST_F(ReflectanceScan, MakesUpForTheDriftOfTheLamp) {
    // The white takes as many readings as fit into a second: 1 / 0.012 gives 83 for revision 300,
    // and 1 / 0.005 gives 200 for revision 301.
    const struct {
        std::uint16_t revision;
        const char* white;
    } cases[] = {{300, "lamp 83"}, {301, "lamp 200"}};  // a second of their shortest scan times
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revision);
        Open(Mode::RemissionScan, {.revision = c.revision, .lamp = {.drift = 0.02}});
        CalibrateOnTile();
        // The first dark and white serve the adaptation, and the second pair is the calibration
        // proper. Only the count of the last white depends on the revision.
        EXPECT_THAT(TakeSteps(),
                    ElementsAre("pause 1000", "unlit 5", "lamp 5", "pause 1000", "unlit 5", c.white));

        // Each scan outlasts the whites, and has to start from the first of them.
        Set(PropertyId::SkipDarkMeasurement, 1);
        // A second scan shows that the place in the series of whites is set back for each scan and
        // does not run on from the one before.
        for (int scan = 0; scan < 2; ++scan) {
            // At 250 readings the scan is longer than either series of whites. A drift left
            // uncorrected would push later readings out of the narrow tolerance of 0.002.
            EXPECT_THAT(MeasureAll(Sweep{{Patch(Flat(0.8)), 250}}),
                        AllOf(SizeIs(250), Each(AllOf(SizeIs(36), Each(FloatNear(0.8f, 0.002f))))));
            EXPECT_THAT(TakeSteps(), ElementsAre("unlit 10", "lamp scan"));
        }
    }
}

// A scan aims at a fraction of the spot's level. With a quarter of the light for a quarter of the
// level, the time comes out at the 20 ms that a full lamp needs for a spot.
TEST_F(ReflectanceScan, AWeakLampGetsTheTimeForItsShareOfTheTargetLevel) {
    Open(Mode::RemissionScan, {.lamp = {.brightness = 0.25}});
    CalibrateOnTile();
    EXPECT_NEAR(Float(PropertyId::IntegrationTime), 0.02, 0.002);
    EXPECT_THAT(MeasureAll(Grey()), Each(Reads(Flat(0.18), 0.01f)));
}

// The white fills about a second and the dark about a tenth, with one reading at least. At 0.02 s
// that is 50 and 5, at 0.05 s it is 20 and 2. At 0.2 s the dark would get half a reading and is
// raised to 1, and at 1.5 s both are.
TEST_F(ReflectanceScan, TheCalibrationsReadingCountsFollowTheTime) {
    const struct {
        float time;
        const char* dark;
        const char* white;
    } cases[] = {{0.02f, "unlit 5", "lamp 50"},
                 {0.05f, "unlit 2", "lamp 20"},
                 {0.2f, "unlit 1", "lamp 5"},
                 {1.5f, "unlit 1", "lamp 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Brightness times integration time stays at 0.01, so the white has the same level in each
        // case and only the counts differ.
        Open(Mode::RemissionScan, {.lamp = {.brightness = 0.01 / c.time}});
        Set(PropertyId::AdaptiveMode, 0);
        Set(PropertyId::IntegrationTime, c.time);
        CalibrateOnTile();
        EXPECT_THAT(TakeSteps(), ElementsAre("pause 1000", c.dark, c.white));
    }

    Open(Mode::RemissionScan);
    // The quotient would be far beyond any integer, so the count has to be limited before it is
    // converted. For the dark the limit is 256.
    Set(PropertyId::IntegrationTime, 1e-30f);
    CalibrateOnTile();
    EXPECT_EQ(TakeSteps().at(1), "unlit 256");
}

TEST_F(ReflectanceScan, AFailedCalibrationLeavesTheConditionsAsTheyWere) {
    const auto expectRestored = [&] {
        EXPECT_EQ(Long(PropertyId::ScanMode), 1);
        EXPECT_EQ(Long(PropertyId::ReadingCount), 7);
    };
    Open(Mode::RemissionScan);
    // Differs from the default of 10, so that falling back to the default would not pass for
    // restoring.
    Set(PropertyId::ReadingCount, 7);
    // The reading counts come from dividing by the time, so these values have to be refused first.
    // The empty list of steps shows that the lamp was never lit.
    for (const float time : {0.0f, -0.02f, std::nanf("")}) {
        Set(PropertyId::IntegrationTime, time);
        EXPECT_FAILURE(CalibrateOnTile(), DataException, "Data not valid");
        EXPECT_THAT(TakeSteps(), IsEmpty());
        expectRestored();
    }
    for (const int adaptive : {0, 1}) {
        Set(PropertyId::IntegrationTime, 0.02f);
        Set(PropertyId::AdaptiveMode, adaptive);
        // This failure comes only after readings were taken, when the calibration has already put
        // its own scan conditions in place.
        mInstrument->Present(Red());
        EXPECT_FAILURE(mFacade->Calibrate(true), CalculationException,
                       "White calculation: White check failed");
        expectRestored();
    }
    CalibrateOnTile();
    expectRestored();
}

TEST_F(ReflectanceScan, AFailedScanLeavesNoResultAndAnEmptyOneIsNoFailure) {
    const Scene glare = Source(Flat(5000));
    for (const Mode mode : {Mode::RemissionScan, Mode::AmbientLightScan}) {
        SCOPED_TRACE(Translate(mode));
        Open(mode);
        CalibrateOnTile();
        EXPECT_THAT(MeasureAll(Grey()), SizeIs(10));
        // The first four readings are good, yet the whole scan fails and no part of it is kept. A
        // failed spot, by contrast, leaves the previous result in place.
        EXPECT_FAILURE(MeasureAll(Sweep{{Grey(), 4}, {glare, 6}}), CalculationException,
                       "Sample calculation: Sensor is saturated");
        EXPECT_THAT(mFacade->GetLastMeasurementResult(), IsEmpty());

        // Puts a result in place first, so that the empty one cannot simply be left over from the
        // failure above.
        MeasureAll(Grey());
        EXPECT_THAT(MeasureAll(Sweep{}), IsEmpty());
    }
}

TEST_F(Emission, AdaptsTimeAndGainToTheSource) {
    const struct {
        const char* name;
        Spectrum source;
        Steps steps;
    } cases[] = {
        {"dim", Ramp(0.4, 0.6), {"unlit 2", "unlit 2 high"}},
        {"bright", Ramp(6, 9), {"unlit 2", "unlit 2"}},
        {"saturating the test reading", Ramp(120, 100), {"unlit 2", "unlit 2", "unlit 2"}},
    };
    for (const std::uint16_t revision : kRevisions) {
        // One calibration serves all three sources, even though each of them ends up with its own
        // time and gain.
        Open(Mode::Emission, {.revision = revision});
        Set(PropertyId::AdaptiveMode, 1);
        CalibrateOnTile();
        // Darks are taken with two reading counts at both gains. The measurements below therefore
        // need no dark reading of their own, and their steps show only readings of the source.
        EXPECT_THAT(TakeSteps(), ElementsAre("unlit 100", "unlit 1", "unlit 100 high", "unlit 1 high"));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "revision " << revision << ", " << c.name);
            EXPECT_THAT(Measure(Source(c.source)), Reads(c.source, 0.01f));
            // A test reading comes first and the proper one follows. The dim source moves to high
            // gain, and the one that saturates the test reading needs another test before the
            // proper reading.
            EXPECT_EQ(TakeSteps(), c.steps);
        }
    }
}

TEST_F(Emission, APlainCalibrationServesOnlyItsOwnTimeAndGain) {
    const Scene display = Source(Flat(0.5));
    Open(Mode::Emission);
    EXPECT_FAILURE(Measure(display), CalculationException, "Sample calculation: Data not valid");
    CalibrateOnTile();
    EXPECT_THAT(Measure(display), Reads(Flat(0.5)));
    // One step each for the failed measurement, the calibration and the good measurement. The
    // missing dark is thus noticed only after the sample was read.
    EXPECT_THAT(TakeSteps(), ElementsAre("unlit 2", "unlit 2", "unlit 2"));

    Set(PropertyId::Gain, 0);
    EXPECT_THROW(Measure(display), CalculationException);
    // The gain goes back first, so that the next failure is due to the time alone.
    Set(PropertyId::Gain, 1);
    Set(PropertyId::IntegrationTime, 0.3f);
    EXPECT_THROW(Measure(display), CalculationException);
    EXPECT_THAT(mFacade->GetLastMeasurementResult().at(0).LoadData(), Reads(Flat(0.5)));
}

TEST_F(Emission, AnAdaptiveCalibrationRestoresTheConditionsAlsoWhenItFails) {
    // All three values are conditions that an adaptive calibration changes while it runs. The time
    // and the count differ from the mode's defaults, so resetting to those would show.
    const auto expectRestored = [&] {
        EXPECT_EQ(Float(PropertyId::IntegrationTime), 0.3f);
        EXPECT_EQ(Long(PropertyId::Gain), 1);
        EXPECT_EQ(Long(PropertyId::ReadingCount), 5);
    };
    Open(Mode::Emission);
    Set(PropertyId::AdaptiveMode, 1);
    Set(PropertyId::IntegrationTime, 0.3f);
    Set(PropertyId::ReadingCount, 5);
    CalibrateOnTile();
    expectRestored();

    // Light appears only at high gain, so the normal-gain darks pass and the failure comes once
    // the gain has been switched, when there is something to restore.
    mInstrument->OnMeasurement([&](const Simulator::Exposure& exposure) {
        mInstrument->Present(Source(Flat(exposure.highGain ? 50 : 0)));
    });
    EXPECT_FAILURE(mFacade->Calibrate(true), CalculationException, "Dark calculation: Data is not valid");
    expectRestored();
}

TEST_F(Emission, AmbientLightIsCorrectedForTheDiffuser) {
    const Spectrum daylight = Ramp(9, 6);
    Open(Mode::Emission);
    CalibrateOnTile();
    // An emission reading takes the light as it arrives behind the diffuser, which is the daylight
    // times the transmittance in each band. The ambient mode below divides that out again.
    EXPECT_THAT(Measure(AmbientLight(daylight)), Reads(Product(daylight, DiffuserTransmittance)));
    mFacade->Activate(Mode::AmbientLight);
    CalibrateOnTile();
    EXPECT_THAT(Measure(AmbientLight(daylight)), Reads(daylight));
}

TEST_F(Emission, AnAmbientScanGivesEachReadingInOrderAndNeverAdapts) {
    for (const int adaptive : {0, 1}) {
        Open(Mode::AmbientLightScan);
        Set(PropertyId::AdaptiveMode, adaptive);
        CalibrateOnTile();
        // Discards the calibration's steps, so that only the scan's are compared below.
        TakeSteps();
        // Three readings at 600 and seventeen at 100 make the 20 expected. The sharp change after
        // the third would expose averaging or a wrong order. The count also exceeds the mode's
        // default of 10, so it is the length of the sweep that decides.
        std::vector expected(20, Reads(Flat(100), 0.01f));
        std::fill_n(expected.begin(), 3, Reads(Flat(600), 0.01f));
        EXPECT_THAT(MeasureAll(Sweep{{AmbientLight(Flat(600)), 3}, {AmbientLight(Flat(100)), 17}}),
                    ElementsAreArray(expected));
        // A single step means that no test reading was made, whatever AdaptiveMode says.
        EXPECT_THAT(TakeSteps(), ElementsAre("unlit scan"));
    }
}

TEST_F(Transmission, IsTheShareOfTheReference) {
    const Spectrum table = Ramp(3, 5);
    // Half of the table's light in each band. The table is a ramp, so a flat 0.5 comes out only if
    // each band is divided by its own reference.
    const Scene filtered = Source(Product(table, Flat(0.5)));
    for (const int adaptive : {0, 1}) {
        SCOPED_TRACE(adaptive);
        Open(Mode::Transmission);
        Set(PropertyId::AdaptiveMode, adaptive);
        // The order is dark, reference, sample. Each of the first two attempts leaves out the
        // stage before it and has to name what is absent.
        mInstrument->Present(Source(table));
        EXPECT_FAILURE(mFacade->Calibrate(false), CalculationException,
                       "Reference calculation: Dark data not valid");
        CalibrateOnTile();
        EXPECT_FAILURE(Measure(filtered), CalculationException,
                       "Sample calculation: Reference data not valid");

        mInstrument->Present(Source(table));
        mFacade->Calibrate(false);
        EXPECT_THAT(Measure(filtered), Reads(Flat(0.5)));

        // A new dark keeps the reference.
        CalibrateOnTile();
        TakeSteps();
        EXPECT_THAT(Measure(filtered), Reads(Flat(0.5)));
        // The sample alone is read, since both the dark and the reference are at hand.
        EXPECT_THAT(TakeSteps(), ElementsAre("unlit 2"));
    }
}

TEST_F(Raw, GivesTheCountsThatTheInstrumentSent) {
    for (const auto& [mode, readings] : {std::pair{Mode::Raw, 3}, {Mode::RawScan, 10}}) {
        SCOPED_TRACE(Translate(mode));
        // The noise makes the readings differ from each other, so a swap or an average would not
        // go unnoticed.
        Open(mode, {.noise = 20});
        Set(PropertyId::ReadingCount, readings);
        // Raw modes have nothing to calibrate: the call succeeds without a reading.
        mFacade->Calibrate(true);
        EXPECT_THAT(TakeSteps(), IsEmpty());

        std::vector<Values> sent(readings, Values(128));
        // Collects the expected counts from the bytes on their way to the driver. Each answer
        // starts again at reading 0, so the comparison relies on all readings arriving in one
        // transfer.
        mInstrument->OnAnswer([&](const Simulator::Transfer& transfer, Simulator::Bytes& bytes) {
            for (std::size_t word = 0; !transfer.IsControl() && word < bytes.size() / 2; ++word) {
                // The sensor's outermost pixels are replaced by their neighbours.
                const std::size_t pixel = std::clamp<std::size_t>(word % 128, 1, 126);
                // Word 128, for example, is the first pixel of the second reading. It takes the
                // value of pixel 1, found at byte 2 * (128 + 1) = 258. More readings than were
                // asked for would make the outer access throw.
                sent.at(word / 128)[word % 128] =
                    static_cast<float>(Simulator::BigEndianAt(bytes, 2 * (word / 128 * 128 + pixel), 2));
            }
        });
        const std::vector<Values> spectra = MeasureAll(Source(Ramp(1, 5)));
        // The callback refers to the local vector, so it has to go before the vector does.
        mInstrument->OnAnswer(nullptr);
        EXPECT_EQ(spectra, sent);
    }
}

TEST_F(Raw, ASpotWithoutReadingsFailsAndKeepsTheResult) {
    Open(Mode::Raw);
    const Values previous = Measure(Source(Flat(1)));
    // The condition alone does not turn the mode into a scan: an empty sweep is still a failure
    // here, while RawScan below accepts it.
    Set(PropertyId::ScanMode, 1);
    EXPECT_FAILURE(MeasureAll(Sweep{}), DataException, "Data not valid");
    EXPECT_EQ(mFacade->GetLastMeasurementResult().at(0).LoadData(), previous);

    mFacade->Activate(Mode::RawScan);
    EXPECT_THAT(MeasureAll(Grey()), SizeIs(10));
    EXPECT_THAT(MeasureAll(Sweep{}), IsEmpty());
}

TEST_F(Service, ReadsWhatTheInstrumentHolds) {
    Open(Mode::Raw, {.revision = 300, .serialNumber = 4242, .uvFilter = true});
    // Measuring sends this count to the instrument, so the service mode can read it back from
    // there instead of finding a default.
    Set(PropertyId::ReadingCount, 7);
    MeasureAll(Grey());

    mFacade->Activate(Mode::Service);
    // Seven readings in one measurement raise the unlit count by 1 only: it counts measurements,
    // not readings.
    const std::pair<std::uint16_t, std::int32_t> items[] = {
        {PropertyId::SerialNumber, 4242},         {PropertyId::DeviceRevision, 300},
        {PropertyId::DeviceVariant, 11},          {PropertyId::ReadingCount, 7},
        {PropertyId::LampOffMeasurementCount, 1}, {PropertyId::AdaptiveMode, 0}};
    for (const auto& [id, value] : items) {
        EXPECT_EQ(Long(id), value) << id;
    }
    EXPECT_EQ(mFacade->GetCondition(PropertyId::ReferenceWhite).AsFloatVector(), AtBands(TileReflectance));
    EXPECT_FAILURE(Long(PropertyId::ScanReadingCount), DataException, "invalid property id 9189");
    EXPECT_FAILURE(Long(PropertyId::LogDump), ResourceException, "unknown property id = 20002");
}

TEST_F(Service, WritesAtOnceAndMeasuresNothing) {
    Open(Mode::Service, {.serialNumber = 4242});
    // From here until the log is taken nothing may reach the instrument: neither the calibration,
    // which does nothing in this mode, nor the refused calls, nor the new serial number.
    mInstrument->StartLog();
    mFacade->Calibrate(true);
    EXPECT_FAILURE(mFacade->TriggerMeasurement(), DataException, "Not supported!");
    EXPECT_FAILURE(Set(PropertyId::IntegrationTime, 0.1f), ResourceException, "id 2013 doesn't exist");
    Set(PropertyId::SerialNumber, 1);
    EXPECT_EQ(Long(PropertyId::SerialNumber), 1);
    EXPECT_THAT(mInstrument->TakeLog(), IsEmpty());

    Corvane::DeviceDriver::Properties items;
    items.SetProperty(PropertyId::LampOnMeasurementCount, 99);
    // Goes into the same set as the value, and the EEPROM holds the 99 while the connection is
    // still open.
    items.SetProperty(PropertyId::LogDump, 1);
    using Corvane::DeviceDriver::Generic::Measurement::ServiceHandle;
    dynamic_cast<ServiceHandle&>(*mFacade->GetHandle(Mode::Service)).SetConditions(items);
    EXPECT_THAT(mInstrument->Eeprom().Item(PropertyId::LampOnMeasurementCount), ElementsAre(99));

    Reopen(Mode::Service);
    // The changed serial number was visible in its own connection only. The write above did not
    // carry it into the instrument.
    EXPECT_EQ(Long(PropertyId::SerialNumber), 4242);
}

}  // namespace
}  // namespace Testing

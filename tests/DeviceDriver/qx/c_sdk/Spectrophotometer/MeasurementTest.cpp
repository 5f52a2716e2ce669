/*
 * Runs whole measurements on a simulated spectrophotometer and compares what the C interface
 * returns with the known truth of the scene. A test plugs in a model, calibrates a mode, presents
 * a scene, triggers a measurement and reads colours, spectra or densities of the current mode.
 * Single spots and light sources come first, then counted scans, strips in which patches must be
 * recognised, and flashes. Faults injected into the simulated transfers show what is left behind
 * when a measurement fails: the mode, the samples and the last error.
 */
#include <algorithm>

#include "Spectrophotometer/Truth.h"
#include "Support/Ciede2000.h"
#include "Support/SdkFixture.h"

namespace Testing {
namespace {

using Scenes::Flat;
using testing::Each;
using testing::FloatNear;

/// What flat reflectance 0.5 is in CIELab, whatever the light: L* of Y = 50.
constexpr float kLightnessOfHalf = 76.0693f;

/// -log10(0.5), through any filter.
constexpr float kDensityOfHalf = 0.30103f;

/// A radiance of 1 in every band is 73 cd/m².
constexpr float kLuminanceOfFlatSource = 73.0f;

// Plugs in nothing by itself, since the tests need different models. A test calls Plug before it
// does anything else with the library.
class OrvixMeasurement : public SdkFixture {
protected:
    Spectrophotometer& Plug(const Spectrophotometer::Model& model = {}) {
        return mBench.Add<Spectrophotometer>(model);
    }

    /// The colour of each sample, in CIELab under D50 as the truth gives it.
    static std::vector<Floats> LabOfSamples() {
        // Acts on the current mode and stays set afterwards, so a test that scans again has to set
        // its own illumination first.
        Set(QX_KEY_ILLUMINATION, "D50");
        std::vector<Floats> colours;
        for (std::int32_t i = 0; i < QX_GetNumberOfAvailableSamples(); ++i) {
            colours.push_back(ColourOf(i));
        }
        return colours;
    }

    // Colours are compared by their CIEDE2000 difference, in the order of the patches.
    static void ExpectSamplesOf(const std::vector<Scenes::Spectrum>& patches, float tolerance = 0.5f) {
        const std::vector<Floats> colours = LabOfSamples();
        // Keeps the loop within both vectors. It ends this helper alone, and the calling test runs
        // on.
        ASSERT_EQ(colours.size(), patches.size());
        for (std::size_t i = 0; i < patches.size(); ++i) {
            EXPECT_LE(DeltaE00(colours[i], Scenes::TrueLab(patches[i])), tolerance) << "patch " << i;
        }
    }
};

TEST_F(OrvixMeasurement, FlatHalfReadsItsLightnessAndDensities) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument);
    Measure(instrument, Scenes::Patch(Flat(0.5)));

    const Floats lab = ColourOf();
    // L* = 116 * cbrt(0.5) - 16 = 76.07, and a neutral sample has a* and b* of 0.
    EXPECT_NEAR(lab[0], kLightnessOfHalf, 0.2f);
    EXPECT_NEAR(lab[1], 0, 0.5f);
    EXPECT_NEAR(lab[2], 0, 0.5f);
    EXPECT_THAT(DensitiesOf(), Each(FloatNear(kDensityOfHalf, 0.01f)));

    // Against itself as the paper, it has no density at all.
    const Floats spectrum = SpectrumOf();
    ASSERT_EQ(QX_SetSubstrate(spectrum.data()), QX_NoError) << LastError();
    Set(QX_KEY_WHITE_BASE, "Paper");
    // The tolerance is a hundredth of the one above, because the sample is divided by the very
    // same spectrum and the instrument's own error cancels out.
    EXPECT_THAT(DensitiesOf(), Each(FloatNear(0, 1e-4f)));
    // Starts away from 0, so a result that was not written cannot pass.
    float density = -1;
    ASSERT_EQ(QX_GetDensity(&density, -1), QX_NoError) << LastError();
    EXPECT_NEAR(density, 0, 1e-4f);
}

TEST_F(OrvixMeasurement, SamplesOfAnotherModeNeedItsOwnSubstrate) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument);
    Measure(instrument, Scenes::Patch(Flat(0.5)));
    // Goes to single reflectance, the mode that is current here.
    ASSERT_EQ(QX_SetSubstrate(SpectrumOf().data()), QX_NoError);

    Calibrate(instrument, QX_MODE_REFLECTANCE_SCAN);
    Measure(instrument, Scenes::Patch(Flat(0.5)));
    // Has to follow the calibration, which makes the scanning mode current; set earlier it would
    // go to the single mode.
    Set(QX_KEY_WHITE_BASE, "Paper");
    Floats densities(QX_DENSITIES_SIZE);
    EXPECT_EQ(QX_GetDensities(densities.data(), nullptr, 0), QX_NoSubstrateSet);
    EXPECT_THAT(densities, Each(QX_INVALID_VALUE));
}

/// Y of a flat source, in the colour space that the mode has at that moment.
float LuminanceOfFlatSource(Spectrophotometer& instrument) {
    // Set on every call because a reset puts the colour space back to its default, and index 1 is
    // Y only in CIEXYZ.
    Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
    Measure(instrument, Scenes::Source(Flat(1)));
    return ColourOf()[1];
}

TEST_F(OrvixMeasurement, LightIsWeightedAsLightInEveryEmissionModeFromTheStart) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument, QX_MODE_EMISSION);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "Emission");
    // One per cent of 73 allows 0.73 either way.
    EXPECT_NEAR(LuminanceOfFlatSource(instrument), kLuminanceOfFlatSource, 0.01f * kLuminanceOfFlatSource);

    // A reset gives the mode back its first conditions, which are those of a light.
    Set(QX_KEY_MEASUREMENT_MODE, "Reset");
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "Emission");
    EXPECT_NEAR(LuminanceOfFlatSource(instrument), kLuminanceOfFlatSource, 0.01f * kLuminanceOfFlatSource);

    // So does a reset by name, of a light mode other than the current one.
    Set(QX_KEY_RESET, QX_MODE_AMBIENT_LIGHT);
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "Emission");
}

TEST_F(OrvixMeasurement, TheMonitorModelStartsInEmissionWeightedAsLight) {
    Spectrophotometer& instrument = Plug({.monitorOnly = true, .ambientLight = false});
    // The full model starts in single reflectance, which this one does not have.
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_EMISSION);
    EXPECT_EQ(Get(QX_KEY_AVAILABLE_MODES), QX_MODE_EMISSION);
    // Without selecting the mode, which would set its illumination.
    instrument.Present(Scenes::WhiteTile());
    ASSERT_EQ(QX_Calibrate(), QX_NoError) << LastError();
    EXPECT_NEAR(LuminanceOfFlatSource(instrument), kLuminanceOfFlatSource, 0.01f * kLuminanceOfFlatSource);
}

TEST_F(OrvixMeasurement, AFullModelWhoseModelCannotBeReadIsOpenedAgainInReflectance) {
    // The question of the model is the opening's last read of the instrument's misc block.
    const auto readsMisc = Spectrophotometer::On(Spectrophotometer::kGetMisc);
    // A first, undisturbed opening counts the reads of the misc block, so that the second opening
    // can be made to fail at exactly the last of them.
    std::size_t miscReads = 0;
    {
        Spectrophotometer& instrument = Plug();
        instrument.StartLog();
        ASSERT_EQ(QX_IsConnected(), QX_NoError);
        miscReads = static_cast<std::size_t>(std::ranges::count_if(instrument.TakeLog(), readsMisc));
        // Without this the library would keep its open connection, and the second instrument would
        // not go through an opening of its own.
        ResetLibrary();
        instrument.Unplug();
    }
    // With a count of 0, the subtraction below would wrap round to a huge skip and the fault would
    // not strike.
    ASSERT_GT(miscReads, 0U);
    Spectrophotometer& instrument = Plug();
    // If the opening reads the block 4 times, 3 reads pass and the fourth fails. The 50 failures
    // in a row are there to outlast any retries.
    instrument.Inject({.fault = Fault::Fail, .skip = miscReads - 1, .times = 50, .matches = readsMisc});
    EXPECT_EQ(QX_IsConnected(), QX_DeviceNotConnected);
    EXPECT_THAT(Get(QX_KEY_EXTENDED_ERROR), testing::HasSubstr("Orvix::IsOrvixMonitor()"));
    instrument.ClearFaults();

    // This call opens the instrument again, so the failed attempt must leave nothing behind that
    // passes a full model off as a monitor.
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE);
}

// A counted scan.

TEST_F(OrvixMeasurement, ACountedScanFillsTheScanModeAndLeavesTheCurrentOneAlone) {
    Spectrophotometer& instrument = Plug();
    // The scanning mode goes first so that single reflectance is the current one when the counted
    // scan starts.
    Calibrate(instrument, QX_MODE_REFLECTANCE_SCAN);
    Calibrate(instrument);
    Measure(instrument, Scenes::Patch(Flat(0.5)));
    const Floats spot = SpectrumOf();

    instrument.Present(Scenes::Patch(Flat(0.2)));
    ASSERT_EQ(QX_TriggerCountedScan(25), QX_NoError) << LastError();
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE);
    // One sample with the old spectrum shows that the 25 readings went to the other mode.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    EXPECT_EQ(SpectrumOf(), spot);

    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    ASSERT_EQ(QX_GetNumberOfAvailableSamples(), 25);
    EXPECT_THAT(SpectrumOf(24), Each(FloatNear(0.2f, 0.01f)));
    // The scan counts as one measurement, however many readings it brought.
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "1");

    // Its count held for that scan alone.
    Measure();
    EXPECT_NE(QX_GetNumberOfAvailableSamples(), 25);
}

TEST_F(OrvixMeasurement, ACountedScanThatLosesTheInstrumentReportsThatAndRestoresTheMode) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument, QX_MODE_REFLECTANCE_SCAN);
    Calibrate(instrument);
    instrument.Present(Scenes::Patch(Flat(0.2)));
    // Pulls the plug while the readings are being fetched, after the library has switched to the
    // scanning mode for the scan.
    instrument.Inject({.fault = Fault::Unplug, .matches = Spectrophotometer::On(Spectrophotometer::kDataIn)});
    // Whether the unplug is noticed before the driver decides to retry is up to its message thread.
    EXPECT_THAT(QX_TriggerCountedScan(25), testing::AnyOf(QX_DeviceNotConnected, QX_OperationFailed));

    // The mode can be checked only once the instrument is back. It must be the one from before the
    // scan, not the one the scan borrowed.
    instrument.PlugIn();
    ASSERT_EQ(QX_IsConnected(), QX_NoError);
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE);
}

TEST_F(OrvixMeasurement, ACountedScanThatBringsFewerReadingsFailsAsABrokenScanAndTheNextOneWorks) {
    const std::vector<Scenes::Spectrum> patches = Scenes::ChartPatches(5);
    const Scenes::Sweep strip = Scenes::Strip(patches);
    // Exactly as many readings as the strip yields, so the count can be met and the injected fault
    // is what makes the scan fail.
    const auto readings = static_cast<std::int32_t>(Scenes::ReadingsOf(strip).size());
    // A spot brings at most 256 readings of 256 bytes; a scan's read has room for many more.
    const auto scanRead = [](const Simulator::Transfer& transfer) {
        // 256 * 256 is 65536 bytes, the most a spot can bring, so the reads of a calibration or a
        // spot do not match.
        return transfer.endpoint == Spectrophotometer::kDataIn && transfer.length > 256 * 256;
    };
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument, QX_MODE_REFLECTANCE_SCAN);
    for (const char* recognition : {"no", "yes"}) {
        SCOPED_TRACE(recognition);
        Set(QX_KEY_RECOGNITION, recognition);
        instrument.Present(strip);
        // The fault is used up by one read. Nothing clears it before the second scan, which has to
        // succeed.
        instrument.Inject({.fault = Fault::Shorten, .matches = scanRead});
        EXPECT_EQ(QX_TriggerCountedScan(readings), QX_OperationFailed);
        EXPECT_THAT(LastError(), testing::StartsWith("system busy. try again"));
        // The readings that did arrive are dropped, not offered as a short scan.
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);

        ASSERT_EQ(QX_TriggerCountedScan(readings), QX_NoError) << LastError();
        // With recognition the samples are the 5 patches, without it they are the raw readings.
        // The std::string makes this compare text, where two plain literals would compare
        // addresses.
        if (recognition == std::string("yes")) {
            ExpectSamplesOf(patches);
        } else {
            EXPECT_EQ(QX_GetNumberOfAvailableSamples(), readings);
        }
    }
}

TEST_F(OrvixMeasurement, TheMeasurementCounterSaturates) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument, QX_MODE_REFLECTANCE_SCAN);
    // The largest 32-bit signed value; counting one further would overflow, so the counter has to
    // stay where it is.
    Set(QX_KEY_LAST_CALIBRATION_COUNTER, "2147483647");
    Measure(instrument, Scenes::Patch(Flat(0.5)));
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "2147483647");
}

// Strips.

class OrvixStrip : public OrvixMeasurement {
protected:
    /// A noisy instrument, calibrated for scans that look for patches.
    Spectrophotometer& ReadyToScan() {
        Spectrophotometer& instrument = Plug({.noise = 10});
        Calibrate(instrument, QX_MODE_REFLECTANCE_SCAN);
        Set(QX_KEY_RECOGNITION, "yes");
        // Registered last, so mErrors counts nothing from the set-up. The handler captures the
        // fixture, which lives as long as the test.
        OnError([this](const char*, QX_ErrorType, const char*) { ++mErrors; });
        return instrument;
    }

    // Starts at 0 in every test, since each test gets a fixture object of its own.
    int mErrors = 0;
};

TEST_F(OrvixStrip, FindsEveryPatchInOrderHoweverItIsScanned) {
    const std::vector<Scenes::Spectrum> patches = Scenes::ChartPatches(24);
    // Samples come in the order of the scan, so a strip scanned backwards is checked against the
    // reversed list.
    const std::vector<Scenes::Spectrum> reversed(patches.rbegin(), patches.rend());
    const struct {
        const char* name;
        Scenes::Sweep sweep;
        // Refers to the vectors above, which outlive the table.
        const std::vector<Scenes::Spectrum>& truth;
    } kCases[] = {
        {"forward", Scenes::Strip(patches), patches},
        {"reversed", Scenes::Strip(reversed), reversed},
        {"at uneven speed", Scenes::AtUnevenSpeed(Scenes::Strip(patches), 0.3), patches},
    };
    Spectrophotometer& instrument = ReadyToScan();
    for (const auto& scan : kCases) {
        SCOPED_TRACE(scan.name);
        // ExpectSamplesOf has left D50 set, so this gives every scan the same conditions to
        // recognise patches under.
        Set(QX_KEY_ILLUMINATION, "D65");
        Measure(instrument, scan.sweep);
        ExpectSamplesOf(scan.truth);
    }
    EXPECT_EQ(mErrors, 0);
}

TEST_F(OrvixStrip, FindsOneOrTwoPatchesWhileReportingProgress) {
    Spectrophotometer& instrument = ReadyToScan();
    int reports = 0;
    OnProgress([&](RC_Key, unsigned) { ++reports; });
    // The smallest strips there are: with one patch, no other patch helps to tell where it begins
    // or ends.
    for (const std::size_t count : {1, 2}) {
        SCOPED_TRACE(count);
        const std::vector<Scenes::Spectrum> patches = Scenes::ChartPatches(count);
        Measure(instrument, Scenes::Strip(patches));
        ExpectSamplesOf(patches);
    }
    EXPECT_GT(reports, 0);
}

TEST_F(OrvixStrip, BlankPaperIsARecognitionFailureThatTheErrorHandlerDoesNotHear) {
    Spectrophotometer& instrument = ReadyToScan();
    // A strip without patches is paper from end to end.
    instrument.Present(Scenes::Strip({}));
    EXPECT_EQ(QX_TriggerMeasurement(), QX_RecognitionFailed);
    EXPECT_EQ(LastError(), "strip recognition failed");
    // The failure is told by the return code and the last error alone.
    EXPECT_EQ(mErrors, 0);
    // The failed scan still counts as a measurement.
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "1");

    // The next success clears it.
    Measure(instrument, Scenes::Strip(Scenes::ChartPatches(3)));
    EXPECT_EQ(LastError(), "no error");
}

TEST_F(OrvixStrip, AProgressCallbackCannotMeasureOrChangeTheMode) {
    Spectrophotometer& instrument = ReadyToScan();
    const std::vector<Scenes::Spectrum> patches = Scenes::ChartPatches(4);
    std::vector<QX_ErrorType> nested;
    OnProgress([&](RC_Key, unsigned) {
        // Tries the calls on the first report only; later reports find the vector filled.
        if (nested.empty()) {
            nested = {QX_TriggerMeasurement(), QX_TriggerCountedScan(3), QX_Calibrate(),
                      QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE),
                      QX_SetOption(QX_KEY_MEASUREMENT_MODE, "Reset")};
            // Reading an option is allowed inside the callback, and the refused changes have not
            // touched the mode.
            EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE_SCAN);
        }
    });
    Measure(instrument, Scenes::Strip(patches));
    EXPECT_THAT(nested, Each(QX_OperationFailed));
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE_SCAN);
    // The refused calls must not have disturbed the scan that was running around them.
    ExpectSamplesOf(patches);
}

// Flashes.

TEST_F(OrvixMeasurement, OnlyFinishedFlashesAreSamples) {
    Spectrophotometer& instrument = Plug();
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT_SCAN);
    instrument.Present(Scenes::WhiteTile());
    ASSERT_EQ(QX_Calibrate(), QX_NoError) << LastError();
    Set(QX_KEY_RECOGNITION, "yes");

    Measure(instrument, Scenes::Flash(Flat(100), Flat(600)));
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);

    // A flash that the scan cuts off is no sample.
    const Scenes::Stretch quiet{Scenes::AmbientLight(Flat(100)), 50};
    const Scenes::Stretch flash{Scenes::AmbientLight(Flat(700)), 3};
    // A flash counts once the light has gone quiet again. {quiet, flash} therefore gives 0, and
    // {quiet, flash, quiet, flash} gives 1, because the second quiet stretch closes the first
    // flash and nothing closes the last.
    const std::pair<Scenes::Sweep, std::int32_t> kCases[] = {{{quiet, flash}, 0},
                                                             {{quiet, flash, quiet, flash}, 1}};
    for (const auto& [sweep, flashes] : kCases) {
        SCOPED_TRACE(flashes);
        Measure(instrument, sweep);
        ASSERT_EQ(QX_GetNumberOfAvailableSamples(), flashes);
        for (std::int32_t i = 0; i < flashes; ++i) {
            // The spectrum of a flash has to carry light in every band.
            EXPECT_THAT(SpectrumOf(i), Each(testing::Gt(0.0f)));
        }
    }
}

}  // namespace
}  // namespace Testing

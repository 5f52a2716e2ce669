/*
 * Measures with a simulated instrument and checks the outcome at three levels: the requests sent,
 * the raw readings, and the spectra computed from them. The Rig opens the driver when a test first
 * needs it; scenes and faults are set on its instrument, conditions go in through Measure(), and
 * the counters reach the EEPROM on Close(). A spectrum needs a dark first, then a white if
 * reflectance is wanted, and then the sample. Requests() gives what was sent since the last look
 * and Open() starts that list afresh, so the order of these calls decides what a comparison sees.
 */
#include <cmath>

#include "DeviceDriver/Generic/Calculation/DriverCalculation.h"
#include "DeviceDriver/qx/LowLevel/Rig.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

namespace Scenes = Simulator::Scenes;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::FloatNear;
using testing::Pointwise;
using testing::SizeIs;

constexpr const char* kReadFailed = "Device read failed\n";

// The fault strikes only transfers on the data endpoint, so the commands before it still go out
// and show up in Requests(). With one fault a second attempt succeeds; with two it fails as well.
void FailReads(Rig& rig, Fault fault, std::size_t times) {
    rig.instrument.Inject(
        {.fault = fault, .times = times, .matches = Spectrophotometer::On(Spectrophotometer::kDataIn)});
}

/// Takes a dark and a white on the tile, and then the sample.
std::vector<float> Reflectance(Rig& rig, const Scenes::Spectrum& sample, float time) {
    DriverCalculation calculation(rig.Load(Properties("CalibrationData")));
    rig.instrument.Present(Scenes::WhiteTile());
    // The dark is taken with the lamp off but at the same time and count as the white and the
    // sample, so that its level fits both.
    calculation.Dark(rig.Measure({{IntegrationTime, time}, {ReadingCount, 3}, {LampOff, 1}}).at(0));
    calculation.White(rig.Measure({{IntegrationTime, time}, {ReadingCount, 3}}).at(0), true, 1.0f);
    rig.instrument.Present(Scenes::Patch(sample));
    SpectrumData spectrum;
    calculation.Sample(rig.Measure({{IntegrationTime, time}, {ReadingCount, 3}}).at(0), spectrum,
                       "Remission");
    return spectrum.LoadData();
}

/// Takes a dark, and then the source.
std::vector<float> Emission(Rig& rig, double radiance, float time, std::int32_t gain,
                            std::string_view mode = "Emission") {
    DriverCalculation calculation(rig.Load(Properties("CalibrationData")));
    // One set of conditions serves the dark and the source, so both have the same time and gain.
    // The lamp stays off for the source too, since it gives its own light.
    const Items conditions{{IntegrationTime, time}, {Gain, gain}, {LampOff, 1}};
    rig.instrument.Present(Scenes::WhiteTile());
    calculation.Dark(rig.Measure(conditions).at(0));
    rig.instrument.Present(Scenes::Source(Scenes::Flat(radiance)));
    SpectrumData spectrum;
    calculation.Sample(rig.Measure(conditions).at(0), spectrum, mode);
    return spectrum.LoadData();
}

TEST(Spectra, GiveTheTrueReflectanceInEveryMode) {
    // The shortest time is the one at which the Spot tests expect the pedestal to be taken off.
    const std::pair<std::uint16_t, float> modes[] = {{300, 0.02f}, {301, 0.02f}, {301, 0.005f}};
    for (const auto& [revision, time] : modes) {
        Rig rig({.revision = revision, .flatSensitivity = true});
        for (const Scenes::Spectrum& sample : {Scenes::Flat(0.18), Scenes::Ramp(0.05, 0.9)}) {
            // The tolerance is absolute: at the low end of the ramp, 0.002 is 4 % of 0.05, at the
            // high end only about 0.2 % of 0.9.
            EXPECT_THAT(Reflectance(rig, sample, time), Pointwise(FloatNear(0.002f), Scenes::AtBands(sample)))
                << revision << " at " << time;
        }
    }
}

TEST(Spectra, GiveTheTrueEmissionAtEveryTimeAndGain) {
    Rig rig({.flatSensitivity = true});
    constexpr float kRadiance = 1.1f;
    rig.instrument.Present(Scenes::Source(Scenes::Flat(kRadiance)));
    // Pins the source to a raw level of 39000 to 41000 at the longest time and gain 0, so the
    // tight tolerance below is tried on a strong signal.
    EXPECT_NEAR(rig.Measure({{IntegrationTime, 0.5f}, {Gain, 0}, {LampOff, 1}}).at(0).HighestRawValue(),
                40000, 1000);

    // Half of 0.5 % each, so that any two agree within the whole.
    for (const float time : {0.25f, 0.5f}) {
        for (const std::int32_t gain : {0, 1}) {
            // Each() also holds for an empty vector, so the 36 bands have to be asked for
            // separately. At a radiance of 1.1 the margin is 0.00275.
            EXPECT_THAT(Emission(rig, kRadiance, time, gain),
                        AllOf(SizeIs(36), Each(FloatNear(kRadiance, 0.0025f * kRadiance))));
        }
    }
}

TEST(Spectra, AreCalibratedOnlyUnderALampOfTheRightShape) {
    // Relative to 550 nm, a Planck lamp of 3000 K gives 0.142 at 380 and 390 nm and 1.501 from 600 to 650 nm;
    // one of 2800 K gives 0.109 and 1.619. The filter takes nine tenths of the violet.
    const struct {
        // The temperature and uvFilter describe the simulated lamp, while physicalFilter is what
        // the EEPROM claims about it. 128 agrees with a lamp without the filter and 130 with a
        // filtered one; a mismatch either way must fail. At 2800 K the violet is 0.109 / 0.142, or
        // about 77 % of that at 3000 K, and this must fail as well.
        double kelvin;
        bool uvFilter;
        std::uint32_t physicalFilter;
        bool passes;
    } cases[] = {{3000, false, 128, true},
                 {2800, false, 128, false},
                 {3000, true, 130, true},
                 {3000, true, 128, false},
                 {3000, false, 130, false}};
    for (const auto& [kelvin, uvFilter, physicalFilter, passes] : cases) {
        SCOPED_TRACE(testing::Message() << kelvin << " K, filter " << physicalFilter);
        Rig rig({.uvFilter = uvFilter, .lamp = {.kelvin = kelvin}});
        // This has to come before Load(), which opens the driver, because opening is when the
        // EEPROM is read.
        rig.instrument.SetItem(PhysicalFilter, {physicalFilter});
        DriverCalculation calculation(rig.Load(Properties("CalibrationData")));
        calculation.Dark(rig.Measure({{ReadingCount, 3}, {LampOff, 1}}).at(0));
        // Measured outside the expectations below, so that a failed reading cannot pass for a
        // refused white.
        SensorData white = rig.Measure({{ReadingCount, 3}}).at(0);
        if (passes) {
            EXPECT_NO_THROW(calculation.White(white, true, 1.0f));
        } else {
            EXPECT_FAILURE(calculation.White(white, true, 1.0f), CalculationException,
                           "White calculation: White check failed");
        }
    }
}

/// Counts the finite spectra that an instrument with this EEPROM gives. Anything else must be refused.
int CountSpectra(const EepromImage& image) {
    // Each image gets a rig of its own and is put in before the first measurement opens the
    // driver.
    Rig rig;
    rig.instrument.SetEeprom(image);
    const std::function<std::vector<float>()> measurements[] = {
        [&] { return Reflectance(rig, Scenes::Flat(0.5), 0.02f); },
        [&] { return Emission(rig, 1, 0.25f, 0, "AmbientLight"); },
    };
    int spectra = 0;
    for (const auto& measure : measurements) {
        // Only the two exception families caught here count as a refusal; any other exception
        // leaves the function and fails the test. A spectrum with a NaN or an infinity is still
        // counted, but it fails the expectation.
        try {
            EXPECT_THAT(measure(), Each(testing::Truly([](float value) { return std::isfinite(value); })));
            ++spectra;
        } catch (const DeviceDriverException&) {
        } catch (const ResourceException&) {
        }
    }
    // Closing writes the log back, so the comparison after it also shows that this write leaves
    // the factory area as it was, whatever the constants hold.
    rig.Close();
    EXPECT_EQ(rig.instrument.Eeprom().FactoryArea(), image.FactoryArea());
    return spectra;
}

class HostileConstant : public testing::TestWithParam<std::uint16_t> {};

TEST_P(HostileConstant, EndsInALibraryExceptionOrAFiniteSpectrum) {
    const std::uint16_t id = GetParam();
    const EepromImage sound = Rig().instrument.Eeprom();
    // Without this, a set-up that gives no spectra at all would look like a correct refusal
    // further down.
    ASSERT_EQ(CountSpectra(sound), 2);

    const std::size_t size = sound.Item(id).size();
    // The first two contents have the wrong size: empty, and one word short. For an item of a
    // single word they are the same. The rest keep the size and repeat one word throughout.
    std::vector<Words> contents{{}, sound.Item(id)};
    contents.back().pop_back();
    // As floats these are NaN, tiny, NaN, zero, minus zero, the largest, and infinity.
    for (const std::uint32_t word : {~0U, 127U, 0x7FFF'FFFFU, 0U, 0x8000'0000U, 0x7F7F'FFFFU, 0x7F80'0000U}) {
        // For an item read as signed integers, the same words give -1, 127, the largest number,
        // zero, the smallest, and two large positive ones.
        contents.emplace_back(size, word);
    }
    for (const Words& words : contents) {
        SCOPED_TRACE(testing::PrintToString(words));
        EepromImage image = sound;
        image.SetItem(id, words);
        // The count is ignored because a bad value may spoil both spectra, one or none.
        // CountSpectra() itself checks that nothing but a finite spectrum or a library exception
        // comes out.
        CountSpectra(image);
    }
    EepromImage missing = sound;
    missing.RemoveItem(id);
    // An absent item is stricter than a bad one: at least one of the two measurements must be
    // refused.
    EXPECT_LT(CountSpectra(missing), 2);
}

INSTANTIATE_TEST_SUITE_P(Spectra, HostileConstant,
                         testing::Values(LinearizationLowGain, LinearizationHighGain, MatrixStartPixels,
                                         MatrixPixelCounts, MatrixCoefficients, ReferenceWhite,
                                         EmissionCalibration, AmbientLightCorrection, TargetRawLevel,
                                         DarkLimitOffset, SaturationLevelLowGain, SaturationLevelHighGain,
                                         HighGainFactor, PhysicalFilter),
                         testing::PrintToStringParamName());

TEST(Spot, GivesOneResultWithAtMost256Rows) {
    Rig rig({.revision = 300});
    // 300 readings are more than a spot can take. They are cut to 256 without an error, and the
    // 256 rows come back in one result.
    const std::vector<SensorData> result = rig.Open().Measure({{ReadingCount, 300}, {Gain, 2}});

    EXPECT_EQ(rig.Requests(), "set 294 23 256 4, measure, misc");
    ASSERT_THAT(result, SizeIs(1));
    EXPECT_THAT(result[0].LoadRawData(), AllOf(SizeIs(256), Each(SizeIs(128))));
    EXPECT_EQ(result[0].GetGain(), 2);
    EXPECT_EQ(result[0].GetIntegrationTime(), 0.02f);
    // The lamp time follows the readings taken and not those asked for: 256 * 0.02 + 0.2 = 5.32 s,
    // where 300 readings would give 6.2 s.
    EXPECT_FLOAT_EQ(rig.Driver().LoadData(LampOnTime).AsFloat(), 256 * 0.02f + 0.2f);
}

TEST(Spot, TakesOffThePedestalInTheFineModeOnly) {
    Rig rig;
    for (const auto& [time, dark] : {std::pair{0.005f, 101.5}, {0.02f, 106.0}}) {
        EXPECT_NEAR(rig.Measure({{IntegrationTime, time}, {LampOff, 1}}).at(0).MeanRawValue(), dark, 0.5);
    }
}

TEST(Spot, SimulatesADarkWithoutMeasuring) {
    Rig rig({.revision = 300});
    const auto dark = rig.Open().Measure({{LampOff, 1}, {SimulatedDark, 1}, {ReadingCount, 4}});
    // The simulated dark sends the settings but no measure request, and makes up one row of 128
    // zeros for each of the four readings.
    EXPECT_EQ(dark.at(0).LoadRawData(), RawRows(4, std::vector<std::int32_t>(128)));
    EXPECT_EQ(rig.Requests(), "set 294 23 4 6");

    // The shortcut needs a spot with the lamp off. With the lamp on, or in a scan, the flag is
    // passed over and the instrument really measures.
    rig.Measure({{SimulatedDark, 1}});
    rig.Measure({{LampOff, 1}, {SimulatedDark, 1}, {ScanMode, 1}});
    // The last number of a set request is a sum: 4 is in all those seen here, LampOff adds 2 and
    // ScanMode adds 1, so a dark scan has 7.
    EXPECT_EQ(rig.Requests(), "set 294 23 1 4, measure, misc, set 294 23 1 7, measure, misc");
}

TEST(Spot, IsRetriedOnceAfterAReset) {
    for (const Fault fault : {Fault::Fail, Fault::Stall, Fault::Shorten}) {
        Rig rig({.revision = 300});
        const RawRows undisturbed = rig.Measure({{ReadingCount, 2}}).at(0).LoadRawData();

        // Open() is called again only to drop the first measurement from the list of requests.
        FailReads(rig.Open(), fault, 1);
        EXPECT_EQ(rig.Measure({{ReadingCount, 2}}).at(0).LoadRawData(), undisturbed);
        // The second attempt repeats the measure request after a reset but not the settings. The
        // misc request follows only once the data has arrived.
        EXPECT_EQ(rig.Requests(), "set 294 23 2 4, measure, reset 7, measure, misc");

        FailReads(rig, fault, 2);
        EXPECT_FAILURE(rig.Measure({{ReadingCount, 2}}), IOException, kReadFailed);
        // The second failure is followed by a reset too, so the instrument is not left in the
        // middle of a transfer when the exception goes out.
        EXPECT_EQ(rig.Requests(), "set 294 23 2 4, measure, reset 7, measure, reset 7");
        // The undisturbed measurement and the retried one count once each; the one that failed
        // twice does not count.
        EXPECT_EQ(rig.Driver().LoadData(LampOnMeasurementCount).AsLong(), 2);
    }
}

TEST(Measurement, WaitsLongEnoughAndNoLonger) {
    // A spot waits twice, once for each attempt. In the second case 10 * 0.5 + 0.7 = 5.7 s counts
    // as 6, so an attempt takes 2 * 6 + 5 = 17 s and both take 34 s. A scan has one attempt and
    // waits for the most readings it may have: 5000 * 0.02 + 0.2 + 60 = 160.2 s.
    const std::pair<Items, double> cases[] = {
        {{}, 2 * (2 * 1 + 5)},
        {{{ReadingCount, 10}, {IntegrationTime, 0.5f}, {ExtraTime, 0.7f}}, 2 * (2 * 6 + 5)},
        {{{ScanMode, 1}}, 5000 * 0.02 + 0.2 + 60},
    };
    for (const auto& stalled : cases) {
        Rig rig;
        FailReads(rig.Open(), Fault::Stall, 2);
        EXPECT_FAILURE(rig.Measure(stalled.first), IOException, kReadFailed);
        EXPECT_NEAR(rig.Seconds(), stalled.second, 0.002);
    }
}

TEST(Measurement, RefusesImpossibleCountsBeforeAnythingIsSent) {
    Rig rig;
    rig.Open();
    // A reading count below 1 is refused in a spot and in a scan, and so is a scan of more than
    // 5000 readings. Storing such conditions must fail just as measuring with them does.
    for (const Items& counts : {Items{{ReadingCount, 0}}, Items{{ReadingCount, INT32_MIN}, {ScanMode, 1}},
                                Items{{ScanMode, 1}, {ScanReadingCount, 5001}}}) {
        EXPECT_THROW(rig.Measure(counts), DataException);
        EXPECT_THROW(rig.Store(rig.Conditions(counts)), DataException);
    }
    EXPECT_EQ(rig.Requests(), "");
}

TEST(Measurement, IsCountedInTheLog) {
    Rig rig;
    rig.Measure({{ReadingCount, 2}, {IntegrationTime, 0.5f}});
    // 35 readings in chunks of 10, with no scan count, leave 30 in whole chunks, and the lamp time
    // counts those: 30 * 0.01 + 0.2 = 0.5 s.
    rig.instrument.Present(Scenes::Sweep{{Scenes::WhiteTile(), 35}});
    rig.Measure({{ScanMode, 1}, {ReadingCount, 10}, {IntegrationTime, 0.01f}});
    rig.Measure({{LampOff, 1}});
    rig.Close();

    const EepromImage image = rig.instrument.Eeprom();
    EXPECT_THAT(image.Item(LampOnMeasurementCount), ElementsAre(2));
    EXPECT_THAT(image.Item(LampOffMeasurementCount), ElementsAre(1));
    // The dark came last, at another time, but only measurements with the lamp on are recorded
    // here.
    EXPECT_EQ(image.Item(LastIntegrationTime), Simulator::Floats({0.01f}));
    EXPECT_FLOAT_EQ(std::bit_cast<float>(image.Item(LampOnTime).at(0)), 1.2f + 0.5f);
}

/// The table may give a counter more room than a number: it counts in the first word, and keeps the rest.
TEST(Measurement, IsCountedInTheFirstWordOfAnItemThatTheTableMakesLonger) {
    Rig rig;
    for (const std::uint16_t id :
         {LastIntegrationTime, LampOnMeasurementCount, LampOnTime, LampOffMeasurementCount}) {
        // The 77 is a marker in the second word: it must outlive each update and each write back.
        rig.instrument.SetItem(id, {0, 77});
    }
    const auto first = [](const Words& words) { return std::bit_cast<float>(words.at(0)); };
    // The second session starts from what the first one stored, so a total of 2 shows that the
    // first word is read back as well as written.
    for (std::int32_t session = 1; session <= 2; ++session) {
        SCOPED_TRACE(session);
        rig.Measure({{ReadingCount, 2}, {IntegrationTime, 0.5f}});
        rig.Measure({{LampOff, 1}});
        rig.Close();

        const EepromImage image = rig.instrument.Eeprom();
        EXPECT_TRUE(image.LogIsIntact() && image.BackupIsIntact());
        EXPECT_THAT(image.Item(LampOnMeasurementCount), ElementsAre(session, 77));
        EXPECT_THAT(image.Item(LampOffMeasurementCount), ElementsAre(session, 77));
        EXPECT_THAT(image.Item(LastIntegrationTime), ElementsAre(std::bit_cast<std::uint32_t>(0.5f), 77));
        EXPECT_THAT(image.Item(LampOnTime), SizeIs(2));
        EXPECT_FLOAT_EQ(first(image.Item(LampOnTime)), 1.2f * static_cast<float>(session));
        EXPECT_EQ(image.Item(LampOnTime).at(1), 77U);
    }
}

/// The instrument takes any flag but 0 for on, and so do the reading and the count.
TEST(Measurement, TakesAnyLampOrScanFlagButZeroForOn) {
    Rig rig;
    std::vector<Simulator::Exposure> exposures;
    rig.instrument.OnMeasurement([&](const Simulator::Exposure& exposure) { exposures.push_back(exposure); });
    rig.Measure({{LampOff, 2}});
    rig.instrument.Present(Scenes::Sweep{{Scenes::WhiteTile(), 3}});
    // The scan takes its three readings one by one, so no partial chunk is lost.
    EXPECT_THAT(rig.Measure({{ScanMode, 2}, {IntegrationTime, 0.01f}}), SizeIs(3));
    rig.Close();

    ASSERT_THAT(exposures, SizeIs(2));
    EXPECT_FALSE(exposures[0].lampOn);
    EXPECT_TRUE(exposures[1].scan && exposures[1].lampOn);
    const EepromImage image = rig.instrument.Eeprom();
    EXPECT_THAT(image.Item(LampOffMeasurementCount), ElementsAre(1));
    EXPECT_THAT(image.Item(LampOnMeasurementCount), ElementsAre(1));
    EXPECT_FLOAT_EQ(std::bit_cast<float>(image.Item(LampOnTime).at(0)), 3 * 0.01f + 0.2f);

    rig.instrument.Present(Scenes::WhiteTile());
    // A negative flag also means a dark, and the counter goes on from the 1 stored by the earlier
    // session.
    rig.Measure({{LampOff, -1}});
    rig.Close();
    EXPECT_THAT(rig.instrument.Eeprom().Item(LampOffMeasurementCount), ElementsAre(2));
}

TEST(Scan, KeepsAPartialLastChunkOnlyWhenCounted) {
    // A count of 25 keeps the chunks of 10, 10 and 5; with a count of 0 or less the last 5 are
    // dropped. A chunk is cut to 256 readings, so 600 readings give 2 * 256 = 512. An uncounted
    // scan ends at 5000, which is 25 chunks of 200.
    const struct {
        std::size_t delivered;
        std::int32_t chunk, count;
        std::size_t results;
        int chunks;
    } cases[] = {{25, 10, 25, 25, 3}, {9, 10, 9, 9, 1},      {25, 10, 0, 20, 2},      {9, 10, -1, 0, 0},
                 {0, 10, 0, 0, 0},    {600, 300, 0, 512, 2}, {5100, 200, 0, 5000, 25}};
    for (const auto& [delivered, chunk, count, results, chunks] : cases) {
        Rig rig;
        rig.instrument.Present(Scenes::Sweep{{Scenes::WhiteTile(), delivered}});
        EXPECT_THAT(rig.Measure({{ScanMode, 1}, {ReadingCount, chunk}, {ScanReadingCount, count}}),
                    SizeIs(results));
        // Each chunk that is kept is followed by one misc request, so their number shows how the
        // readings were split.
        EXPECT_THAT(rig.Requests(), EndsWith("measure" + Repeated(", misc", chunks)));
    }
}

TEST(Scan, ThatWasCountedFailsWithFewerReadingsAndIsNotLogged) {
    // Even one reading too few fails the whole scan: the 24 that arrived are not returned, and the
    // lamp counter stays at 0.
    for (const std::size_t delivered : {0, 24}) {
        Rig rig;
        rig.instrument.Present(Scenes::Sweep{{Scenes::WhiteTile(), delivered}});
        EXPECT_FAILURE(rig.Measure({{ScanMode, 1}, {ReadingCount, 10}, {ScanReadingCount, 25}}), IOException,
                       kReadFailed);
        EXPECT_EQ(rig.Driver().LoadData(LampOnMeasurementCount).AsLong(), 0) << delivered;
    }
}

TEST(Scan, GivesEachReadingInOrderLessThePedestalOfItsChunk) {
    Rig rig;
    // The hook goes in after Open(), because the EEPROM is read over the same endpoint and would
    // be replaced as well.
    rig.Open().instrument.OnAnswer([](const Transfer& transfer, Bytes& answer) {
        if (transfer.endpoint == Spectrophotometer::kDataIn) {
            answer.clear();
            for (const int pedestal : {10, 30, 200, 400, 5000}) {
                for (int word = 0; word < 128; ++word) {
                    // The last of the 128 words in a row carries the pedestal, and the others lie
                    // 1000 above it.
                    Simulator::AppendBigEndian(answer, word == 127 ? pedestal : 1000 + pedestal, 2);
                }
            }
        }
    });
    std::vector<std::int32_t> levels;
    for (const SensorData& reading :
         rig.Measure({{ScanMode, 1}, {ReadingCount, 2}, {ScanReadingCount, 5}, {IntegrationTime, 0.005f}})) {
        EXPECT_THAT(reading.LoadRawData(), SizeIs(1));
        levels.push_back(reading.HighestRawValue());
    }
    // The pedestal is the mean over a chunk. The first has (10 + 30) / 2 = 20, giving 1010 - 20 =
    // 990 and 1030 - 20 = 1010; the second has 300, giving 900 and 1100. The last reading is alone
    // in its chunk and loses its own 5000.
    EXPECT_THAT(levels, ElementsAre(990, 1010, 900, 1100, 1000));
}

TEST(Scan, IsNotRetriedAndLeavesNothingForTheNext) {
    Rig rig({.revision = 300});
    const Items scan{{ScanMode, 1}, {ReadingCount, 10}, {ScanReadingCount, 30}};
    FailReads(rig.Open(), Fault::Fail, 1);
    EXPECT_FAILURE(rig.Measure(scan), IOException, kReadFailed);
    // Unlike a spot, a failed scan sends neither a reset nor a second measure request.
    EXPECT_EQ(rig.Requests(), "set 294 23 30 5, measure");

    // This fault comes after the measurement has run, so readings may already be on their way. The
    // next scan must still give exactly its own 30.
    rig.instrument.Inject({.matches = Spectrophotometer::On(Spectrophotometer::kGetMisc)});
    EXPECT_THROW(rig.Measure(scan), IOException);
    EXPECT_THAT(rig.Measure(scan), SizeIs(30));
}

}  // namespace
}  // namespace Corvane::DeviceDriver::qx::LowLevel

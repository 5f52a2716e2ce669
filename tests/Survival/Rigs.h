#pragma once

#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Support/SdkFixture.h"

// One instrument on a bench of its own, and the session that a host has with it through the C interface:
// open, calibrate, measure, close. A session goes on after a failed step, as a host that merely reports the
// code would, and checks every result that a step claims to have delivered against the scene's truth.

namespace Testing {

/// The codes of a session's steps, in order.
using Codes = std::vector<QX_ErrorType>;

inline bool AllSucceeded(const Codes& codes) {
    return std::ranges::all_of(codes, [](QX_ErrorType code) { return code == QX_NoError; });
}

/// Whether each value lies within that share of the truth, give or take `floor`.
inline bool Matches(const std::vector<float>& values, const std::vector<float>& truth, float share,
                    float floor = 0) {
    return values.size() == truth.size() &&
           std::ranges::equal(values, truth, [&](float value, float expected) {
               return std::abs(value - expected) <= share * std::abs(expected) + floor;
           });
}

/// Whether a strip or a flash is there for every scan, or goes by once as in use, so that a scan repeated
/// after a failure sees paper or daylight alone.
enum class Sweeps { Stay, GoByOnce };

/// Each rig closes every instrument before its bench goes.
class SpectrophotometerRig {
public:
    explicit SpectrophotometerRig(const Simulator::Spectrophotometer::Model& model = {})
        : mInstrument(mBench.Add<Simulator::Spectrophotometer>(model)) {
        mInstrument.OnMeasurement(
            [this](const Simulator::Exposure& exposure) { mSeconds = exposure.seconds; });
    }
    ~SpectrophotometerRig() { ResetLibrary(); }
    SpectrophotometerRig(const SpectrophotometerRig&) = delete;
    SpectrophotometerRig& operator=(const SpectrophotometerRig&) = delete;

    /// Enough for a reading of each band to be checked, and few enough to keep a session short.
    static constexpr std::int32_t kScanReadings = 6;
    /// Spot readings of a smooth reflectance, and of a smooth light, come within 0.5 % of it; a missing or
    /// stale reading is off by far more.
    static constexpr float kShare = 0.01f;

    Simulator::Spectrophotometer& Instrument() { return mInstrument; }

    /// A scan that the instrument ends may leave fewer readings when `shortScanAllowed`, and so miss patches
    /// or the flash; a counted scan that succeeds has them all. A mode that cannot be selected is skipped,
    /// since its results would mean something else.
    Codes Session(bool shortScanAllowed = false, Sweeps sweeps = Sweeps::Stay) {
        Codes codes;
        mInstrument.Present(Scenes::WhiteTile());
        if (Select(QX_MODE_REFLECTANCE_SCAN, codes)) {
            codes.push_back(QX_SetOption(QX_KEY_RECOGNITION, "no"));
            codes.push_back(QX_Calibrate());
        }
        if (Select(QX_MODE_REFLECTANCE, codes)) {
            codes.push_back(QX_Calibrate());
            MeasureSpot(Scenes::Patch(kPatch), kPatch, codes);
        }
        mInstrument.Present(Scenes::Patch(kPatch));
        codes.push_back(QX_TriggerCountedScan(kScanReadings));
        if (codes.back() == QX_NoError && Select(QX_MODE_REFLECTANCE_SCAN, codes)) {
            codes.push_back(CheckSamples(kPatch, kScanReadings, kScanReadings));
        }
        if (Select(QX_MODE_REFLECTANCE_SCAN, codes)) {
            codes.push_back(QX_SetOption(QX_KEY_RECOGNITION, "yes"));
            Show(Scenes::Strip(kStrip), sweeps);
            codes.push_back(QX_TriggerMeasurement());
            if (codes.back() == QX_NoError) {
                codes.push_back(CheckStrip(shortScanAllowed));
            }
        }
        mInstrument.Present(Scenes::WhiteTile());
        if (Select(QX_MODE_EMISSION, codes)) {
            codes.push_back(QX_SetOption(QX_KEY_ADAPTIVE_MODE, "yes"));
            codes.push_back(QX_Calibrate());
            MeasureSpot(Scenes::Source(kLight), kLight, codes);
        }
        mInstrument.Present(Scenes::WhiteTile());
        if (Select(QX_MODE_AMBIENT_LIGHT, codes)) {
            codes.push_back(QX_Calibrate());
            MeasureSpot(Scenes::AmbientLight(kDaylight), kDaylight, codes);
        }
        mInstrument.Present(Scenes::WhiteTile());
        if (Select(QX_MODE_AMBIENT_LIGHT_SCAN, codes)) {
            codes.push_back(QX_Calibrate());
            codes.push_back(QX_SetOption(QX_KEY_RECOGNITION, "yes"));
            Show(Scenes::Flash(kDaylight, kFlash, kFlashReadings), sweeps);
            codes.push_back(QX_TriggerMeasurement());
            if (codes.back() == QX_NoError) {
                codes.push_back(CheckFlash(shortScanAllowed));
            }
        }
        codes.push_back(QX_SetOption(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER));
        return codes;
    }

    /// Measures the patch in spot reflectance, and checks the sample.
    Codes MeasurePatch() {
        Codes codes;
        if (Select(QX_MODE_REFLECTANCE, codes)) {
            MeasureSpot(Scenes::Patch(kPatch), kPatch, codes);
        }
        return codes;
    }

    /// Calibrates once, then measures the patch so often, with no checks but the codes.
    void MeasureRepeatedly(std::size_t times) {
        mInstrument.Present(Scenes::WhiteTile());
        Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE);
        ASSERT_EQ(QX_Calibrate(), QX_NoError) << LastError();
        mInstrument.Present(Scenes::Patch(kPatch));
        for (std::size_t i = 0; i < times; ++i) {
            ASSERT_EQ(QX_TriggerMeasurement(), QX_NoError) << LastError();
        }
        ASSERT_EQ(CheckSamples(kPatch, 1, 1), QX_NoError);
    }

private:
    static inline const Scenes::Spectrum kPatch = Scenes::Ramp(0.2, 0.7);
    static inline const Scenes::Spectrum kLight = Scenes::Ramp(0.6, 1.2);
    /// Irradiances: the flash comes on top of the daylight for so many readings.
    static inline const Scenes::Spectrum kDaylight = Scenes::Ramp(3, 2);
    static inline const Scenes::Spectrum kFlash = Scenes::Ramp(12, 20);
    static constexpr std::size_t kFlashReadings = 3;

    static inline const std::vector<Scenes::Spectrum> kStrip = Scenes::ChartPatches(4);
    /// A patch's mean takes in some of the readings at its edges. Neighbours differ by far more.
    static constexpr float kStripFloor = 0.003f;

    static bool Select(const char* mode, Codes& codes) {
        codes.push_back(QX_SetOption(QX_KEY_MEASUREMENT_MODE, mode));
        return codes.back() == QX_NoError;
    }

    void Show(const Scenes::Sweep& sweep, Sweeps sweeps) {
        if (sweeps == Sweeps::Stay) {
            mInstrument.Present(sweep);
        } else {
            mInstrument.PresentOnce(sweep);
        }
    }

    /// Measures the scene once, and checks the sample against the truth.
    void MeasureSpot(const Scenes::Scene& scene, const Scenes::Spectrum& truth, Codes& codes) {
        mInstrument.Present(scene);
        codes.push_back(QX_TriggerMeasurement());
        if (codes.back() == QX_NoError) {
            codes.push_back(CheckSamples(truth, 1, 1));
        }
    }

    /// The patches in order. A short scan may have found the first ones only.
    static QX_ErrorType CheckStrip(bool shortScanAllowed) {
        const std::int32_t count = QX_GetNumberOfAvailableSamples();
        const auto patches = static_cast<std::int32_t>(kStrip.size());
        EXPECT_TRUE(count == patches || (shortScanAllowed && count >= 0 && count < patches))
            << count << " patches";
        for (std::int32_t i = 0; i < count && i < patches; ++i) {
            Floats spectrum(QX_SPECTRUM_SIZE);
            const QX_ErrorType code = QX_GetSpectrum(spectrum.data(), i);
            const bool right =
                code == QX_NoError && Matches(spectrum, Scenes::AtBands(kStrip[i]), kShare, kStripFloor);
            EXPECT_TRUE(right) << "patch " << i << " is wrong: " << testing::PrintToString(spectrum);
            if (!right) {
                return QX_OperationFailed;
            }
        }
        return count == patches || shortScanAllowed ? QX_NoError : QX_OperationFailed;
    }

    /// The flash's light above the daylight, summed over its readings. A short scan may end before it does,
    /// which leaves no flash at all.
    QX_ErrorType CheckFlash(bool shortScanAllowed) const {
        const std::int32_t count = QX_GetNumberOfAvailableSamples();
        EXPECT_TRUE(count == 1 || (shortScanAllowed && count == 0)) << count << " flashes";
        if (count != 1) {
            return count == 0 && shortScanAllowed ? QX_NoError : QX_OperationFailed;
        }
        Floats truth = Scenes::AtBands(kFlash);
        for (float& value : truth) {
            value *= static_cast<float>(kFlashReadings * mSeconds);
        }
        Floats spectrum(QX_SPECTRUM_SIZE);
        const QX_ErrorType code = QX_GetSpectrum(spectrum.data(), 0);
        const bool right = code == QX_NoError && Matches(spectrum, truth, kShare);
        EXPECT_TRUE(right) << "the flash is wrong: " << testing::PrintToString(spectrum) << " for "
                           << testing::PrintToString(truth);
        return right ? QX_NoError : QX_OperationFailed;
    }

    /// `QX_NoError`, or the first failure of a test: there are so many samples, and each is the scene's.
    static QX_ErrorType CheckSamples(const Scenes::Spectrum& scene, std::int32_t fewest, std::int32_t most) {
        const std::int32_t count = QX_GetNumberOfAvailableSamples();
        EXPECT_TRUE(count >= fewest && count <= most) << count << " samples";
        const Floats truth = Scenes::AtBands(scene);
        for (std::int32_t i = 0; i < count; ++i) {
            Floats spectrum(QX_SPECTRUM_SIZE);
            const QX_ErrorType code = QX_GetSpectrum(spectrum.data(), i);
            EXPECT_EQ(code, QX_NoError) << LastError();
            EXPECT_TRUE(Matches(spectrum, truth, kShare)) << "sample " << i << " is wrong";
            if (code != QX_NoError || !Matches(spectrum, truth, kShare)) {
                return QX_OperationFailed;
            }
        }
        return count >= fewest && count <= most ? QX_NoError : QX_OperationFailed;
    }

    Simulator::Bench mBench;
    Simulator::Spectrophotometer& mInstrument;
    std::atomic<double> mSeconds = 0;  ///< Of each reading of the last measurement.
};

/// Which colorimeter, and how it is calibrated.
struct ColorimeterSetup {
    int kind = 20;
    bool takesDarkOffsets = false;  ///< Else a calibration on a CRT finds its refresh rate.
    /// Other than that which the factory stored, it makes a dark calibration write.
    std::optional<Simulator::Colorimeter::Triple> darkCurrent;
};

class ColorimeterRig {
public:
    using Triple = Simulator::Colorimeter::Triple;

    /// The toolkit reads a noiseless instrument to 0.5 %.
    static constexpr float kShare = 0.01f;

    explicit ColorimeterRig(const ColorimeterSetup& setup = {})
        : mSetup(setup), mInstrument(mBench.Add<Simulator::Colorimeter>(setup.kind)) {
        if (setup.darkCurrent) {
            mInstrument.SetDarkCurrent(*setup.darkCurrent);
        }
    }
    ~ColorimeterRig() { ResetLibrary(); }
    ColorimeterRig(const ColorimeterRig&) = delete;
    ColorimeterRig& operator=(const ColorimeterRig&) = delete;

    Simulator::Colorimeter& Instrument() { return mInstrument; }

    /// An LCD, a CRT and, where the instrument has the mode, ambient light. A mode that cannot be selected is
    /// skipped.
    Codes Session() {
        Codes codes;
        codes.push_back(QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER));
        if (Select(QX_MODE_EMISSION, codes) && SelectScreen("LCD", codes)) {
            mInstrument.Cover();
            codes.push_back(QX_Calibrate());
            Measure({kOrange, Simulator::Display::Source::Lcd}, codes);
        }
        if (Select(QX_MODE_EMISSION, codes) && SelectScreen("CRT", codes)) {
            mInstrument.Show(mSetup.takesDarkOffsets ? Simulator::Display::Light{} : kCrtWhite);
            codes.push_back(QX_Calibrate());
            Measure({kOrange, Simulator::Display::Source::Crt, kCrtWhite.refreshHz}, codes);
        }
        if (std::string(QX_GetOption(QX_KEY_AVAILABLE_MODES)).find(QX_MODE_AMBIENT_LIGHT) !=
                std::string::npos &&
            Select(QX_MODE_AMBIENT_LIGHT, codes)) {
            Measure({kDaylight, Simulator::Display::Source::Ambient}, codes);
        }
        codes.push_back(QX_SetOption(QX_KEY_RESET, QX_DEVICE_COLORIMETER));
        return codes;
    }

    /// For an instrument that the C interface does not drive.
    static Codes Refusal() {
        return {QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER), QX_IsConnected(),
                QX_SetOption(QX_KEY_RESET, QX_DEVICE_COLORIMETER)};
    }

    /// Measures the LCD so often, with no checks but the codes.
    void MeasureRepeatedly(std::size_t times) {
        Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
        Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
        Set(QX_KEY_SCREEN_TYPE, "LCD");
        Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
        mInstrument.ShowLcd(kOrange);
        for (std::size_t i = 0; i < times; ++i) {
            ASSERT_EQ(QX_TriggerMeasurement(), QX_NoError) << LastError();
        }
        ASSERT_EQ(CheckSample(kOrange), QX_NoError);
    }

private:
    static constexpr Triple kOrange{45.2, 35.1, 8.3};
    static constexpr Triple kDaylight{548.3, 500, 177.9};
    static constexpr Simulator::Display::Light kCrtWhite{Simulator::Colorimeter::kWhite,
                                                         Simulator::Display::Source::Crt, 75};

    static bool Select(const char* mode, Codes& codes) {
        codes.push_back(QX_SetOption(QX_KEY_MEASUREMENT_MODE, mode));
        if (codes.back() == QX_NoError) {
            codes.push_back(QX_SetOption(QX_KEY_COLOR_SPACE, "CIEXYZ"));
        }
        return codes.back() == QX_NoError;
    }

    /// Where that fails, the instrument reads through the other screen's matrix, as it should.
    static bool SelectScreen(const char* type, Codes& codes) {
        codes.push_back(QX_SetOption(QX_KEY_SCREEN_TYPE, type));
        return codes.back() == QX_NoError;
    }

    void Measure(const Simulator::Display::Light& light, Codes& codes) {
        mInstrument.Show(light);
        codes.push_back(QX_TriggerMeasurement());
        if (codes.back() == QX_NoError) {
            codes.push_back(CheckSample(light.xyz));
        }
    }

    /// `QX_NoError`, or the first failure of a test.
    static QX_ErrorType CheckSample(const Triple& truth) {
        Floats xyz(QX_TRISTIMULUS_SIZE);
        const QX_ErrorType code = QX_GetTriStimulus(xyz.data(), 0);
        EXPECT_EQ(code, QX_NoError) << LastError();
        const Floats expected(truth.begin(), truth.end());
        EXPECT_TRUE(Matches(xyz, expected, kShare)) << "XYZ " << testing::PrintToString(xyz) << " is wrong";
        return code == QX_NoError && Matches(xyz, expected, kShare) ? QX_NoError : QX_OperationFailed;
    }

    Simulator::Bench mBench;
    const ColorimeterSetup mSetup;
    Simulator::Colorimeter& mInstrument;
};

/// Two spectrophotometers on one bench, of which the host works with the first. The second has a calibration
/// of its own, rests on its tile, and differs in all that a step could report: its serial number, its
/// revision and the patch that it sees.
class TwoSpectrophotometersRig {
public:
    TwoSpectrophotometersRig()
        : mFirst(mBench.Add<Simulator::Spectrophotometer>(kFirst)),
          mSecond(mBench.Add<Simulator::Spectrophotometer>(kSecond)) {
        mSecond.SetEeprom(mSecondEeprom);
    }
    ~TwoSpectrophotometersRig() { ResetLibrary(); }
    TwoSpectrophotometersRig(const TwoSpectrophotometersRig&) = delete;
    TwoSpectrophotometersRig& operator=(const TwoSpectrophotometersRig&) = delete;

    /// The host's.
    Simulator::Spectrophotometer& Instrument() { return mFirst; }

    /// Opens the first by reading its serial number, calibrates it, reads its revision, writes an option,
    /// measures and closes. A step during which the first is lost fails or gives the first one's result;
    /// then the host closes, as one would that has heard of the loss. The second's EEPROM stays as it was, to
    /// the byte.
    Codes Session() {
        Codes codes;
        mFirst.Present(Scenes::WhiteTile());
        mSecond.Present(Scenes::WhiteTile());
        if (Read(QX_KEY_SERIAL_NUMBER, kFirst.serialNumber, codes) && Calibrate(codes) &&
            Read(kRevision, kFirst.revision, codes) && Write(codes)) {
            Measure(codes);
        }
        codes.push_back(QX_SetOption(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER));
        EXPECT_TRUE(mSecond.Eeprom() == mSecondEeprom) << "the second instrument's EEPROM has changed";
        return codes;
    }

private:
    static constexpr Simulator::Spectrophotometer::Model kFirst{};
    static constexpr Simulator::Spectrophotometer::Model kSecond{.revision = 300, .serialNumber = 654321};
    /// The option of `DeviceRevision`, which the instrument is asked for at every read.
    static constexpr const char* kRevision = "2013";
    static inline const Scenes::Spectrum kFirstPatch = Scenes::Ramp(0.2, 0.7);
    static inline const Scenes::Spectrum kSecondPatch = Scenes::Ramp(0.7, 0.2);

    /// The second's, calibrated through the library and closed, so that its log holds the calibration.
    static const Simulator::EepromImage& CalibratedSecond() {
        static const Simulator::EepromImage image = [] {
            Simulator::Bench bench;
            auto& instrument = bench.Add<Simulator::Spectrophotometer>(kSecond);
            Testing::Calibrate(instrument);
            ResetLibrary();
            return instrument.Eeprom();
        }();
        return image;
    }

    // Each step but the last answers whether the first is still there.

    bool Read(const char* key, std::int32_t first, Codes& codes) {
        const std::string value = Get(key);
        const std::string firstOnes = std::to_string(first);
        EXPECT_TRUE(value.empty() || value == firstOnes) << key << " reads " << value;
        codes.push_back(value == firstOnes ? QX_NoError : QX_OperationFailed);
        return mFirst.IsPluggedIn();
    }

    bool Calibrate(Codes& codes) {
        codes.push_back(QX_Calibrate());
        EXPECT_TRUE(codes.back() != QX_NoError || mFirst.IsPluggedIn()) << "a lost instrument is calibrated";
        return mFirst.IsPluggedIn();
    }

    bool Write(Codes& codes) {
        codes.push_back(QX_SetOption(QX_KEY_ADAPTIVE_MODE, "yes"));
        return mFirst.IsPluggedIn();
    }

    void Measure(Codes& codes) {
        mFirst.Present(Scenes::Patch(kFirstPatch));
        mSecond.Present(Scenes::Patch(kSecondPatch));
        codes.push_back(QX_TriggerMeasurement());
        if (codes.back() == QX_NoError) {
            Floats spectrum(QX_SPECTRUM_SIZE);
            const bool firstOnes =
                QX_GetSpectrum(spectrum.data(), 0) == QX_NoError &&
                Matches(spectrum, Scenes::AtBands(kFirstPatch), SpectrophotometerRig::kShare);
            EXPECT_TRUE(firstOnes) << "not the first one's patch: " << testing::PrintToString(spectrum);
            codes.push_back(firstOnes ? QX_NoError : QX_OperationFailed);
        }
    }

    const Simulator::EepromImage& mSecondEeprom = CalibratedSecond();  // before the bench, which it outlives
    Simulator::Bench mBench;
    Simulator::Spectrophotometer& mFirst;
    Simulator::Spectrophotometer& mSecond;
};

}  // namespace Testing

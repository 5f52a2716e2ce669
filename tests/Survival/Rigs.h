#pragma once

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

/// Whether each value lies within that share of the truth.
inline bool Matches(const std::vector<float>& values, const std::vector<float>& truth, float share) {
    return values.size() == truth.size() &&
           std::ranges::equal(values, truth, [&](float value, float expected) {
               return std::abs(value - expected) <= share * std::abs(expected);
           });
}

/// Each rig closes every instrument before its bench goes.
class SpectrophotometerRig {
public:
    SpectrophotometerRig() = default;
    ~SpectrophotometerRig() { ResetLibrary(); }
    SpectrophotometerRig(const SpectrophotometerRig&) = delete;
    SpectrophotometerRig& operator=(const SpectrophotometerRig&) = delete;

    /// Enough for a reading of each band to be checked, and few enough to keep a session short.
    static constexpr std::int32_t kScanReadings = 6;
    /// Spot readings of a smooth reflectance come within 0.5 % of it; a missing or stale reading is off by
    /// far more.
    static constexpr float kShare = 0.01f;

    Simulator::Spectrophotometer& Instrument() { return mInstrument; }

    /// A scan may leave fewer readings than asked for when `shortScanAllowed`.
    Codes Session(bool shortScanAllowed = false) {
        Codes codes;
        mInstrument.Present(Scenes::WhiteTile());
        codes.push_back(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN));
        codes.push_back(QX_SetOption(QX_KEY_RECOGNITION, "no"));
        codes.push_back(QX_Calibrate());
        codes.push_back(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE));
        codes.push_back(QX_Calibrate());
        mInstrument.Present(Scenes::Patch(kPatch));
        codes.push_back(QX_TriggerMeasurement());
        if (codes.back() == QX_NoError) {
            // Where the mode could not be switched, that was a scan of as many readings as it liked.
            const bool spot = Get(QX_KEY_MEASUREMENT_MODE) == QX_MODE_REFLECTANCE;
            codes.push_back(CheckSamples(spot ? 1 : 0, spot ? 1 : QX_MAX_SCAN_READINGS));
        }
        codes.push_back(QX_TriggerCountedScan(kScanReadings));
        if (codes.back() == QX_NoError &&
            QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN) == 0) {
            codes.push_back(CheckSamples(shortScanAllowed ? 0 : kScanReadings, kScanReadings));
        }
        codes.push_back(QX_SetOption(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER));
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
        ASSERT_EQ(CheckSamples(1, 1), QX_NoError);
    }

private:
    static inline const Scenes::Spectrum kPatch = Scenes::Ramp(0.2, 0.7);

    /// `QX_NoError`, or the first failure of a test: there are so many samples, and each is the patch.
    QX_ErrorType CheckSamples(std::int32_t fewest, std::int32_t most) {
        const std::int32_t count = QX_GetNumberOfAvailableSamples();
        EXPECT_TRUE(count >= fewest && count <= most) << count << " samples";
        const Floats truth = Scenes::AtBands(kPatch);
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
    Simulator::Spectrophotometer& mInstrument = mBench.Add<Simulator::Spectrophotometer>();
};

class ColorimeterRig {
public:
    /// The toolkit reads a noiseless instrument to 0.5 %.
    static constexpr float kShare = 0.01f;

    /// A dark current other than that which the factory stored makes a dark calibration write.
    explicit ColorimeterRig(int kind = 20, std::optional<Simulator::Colorimeter::Triple> darkCurrent = {})
        : mInstrument(mBench.Add<Simulator::Colorimeter>(kind)) {
        if (darkCurrent) {
            mInstrument.SetDarkCurrent(*darkCurrent);
        }
    }
    ~ColorimeterRig() { ResetLibrary(); }
    ColorimeterRig(const ColorimeterRig&) = delete;
    ColorimeterRig& operator=(const ColorimeterRig&) = delete;

    Simulator::Colorimeter& Instrument() { return mInstrument; }

    Codes Session() {
        Codes codes;
        codes.push_back(QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER));
        codes.push_back(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION));
        codes.push_back(QX_SetOption(QX_KEY_SCREEN_TYPE, "LCD"));
        codes.push_back(QX_SetOption(QX_KEY_COLOR_SPACE, "CIEXYZ"));
        mInstrument.Cover();
        codes.push_back(QX_Calibrate());
        mInstrument.ShowLcd(Simulator::Colorimeter::kWhite);
        codes.push_back(QX_TriggerMeasurement());
        if (codes.back() == QX_NoError) {
            codes.push_back(CheckSample());
        }
        codes.push_back(QX_SetOption(QX_KEY_RESET, QX_DEVICE_COLORIMETER));
        return codes;
    }

    /// For an instrument that the C interface does not drive.
    static Codes Refusal() {
        return {QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER), QX_IsConnected(),
                QX_SetOption(QX_KEY_RESET, QX_DEVICE_COLORIMETER)};
    }

    /// Measures the white so often, with no checks but the codes.
    void MeasureRepeatedly(std::size_t times) {
        Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
        Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
        Set(QX_KEY_SCREEN_TYPE, "LCD");
        Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
        mInstrument.ShowLcd(Simulator::Colorimeter::kWhite);
        for (std::size_t i = 0; i < times; ++i) {
            ASSERT_EQ(QX_TriggerMeasurement(), QX_NoError) << LastError();
        }
        ASSERT_EQ(CheckSample(), QX_NoError);
    }

private:
    QX_ErrorType CheckSample() {
        Floats xyz(QX_TRISTIMULUS_SIZE);
        const QX_ErrorType code = QX_GetTriStimulus(xyz.data(), 0);
        EXPECT_EQ(code, QX_NoError) << LastError();
        const auto& white = Simulator::Colorimeter::kWhite;
        const Floats truth{static_cast<float>(white[0]), static_cast<float>(white[1]),
                           static_cast<float>(white[2])};
        EXPECT_TRUE(Matches(xyz, truth, kShare)) << "XYZ " << testing::PrintToString(xyz) << " is wrong";
        return code == QX_NoError && Matches(xyz, truth, kShare) ? QX_NoError : QX_OperationFailed;
    }

    Simulator::Bench mBench;
    Simulator::Colorimeter& mInstrument;
};

}  // namespace Testing

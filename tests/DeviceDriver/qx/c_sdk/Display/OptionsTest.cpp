/*
 * Checks which options the colorimeter's context offers, when it refuses a value, and which code
 * and message the host then gets. Each test starts with Plug, which adds a simulated instrument
 * and makes its context current. Screen type and patch intensity are stored as given and judged
 * when measuring or calibrating, so those tests set first and look for the error later. Refused
 * calls must leave the mode, the samples and the host's buffers as they were.
 */
#include <string>

#include "DeviceDriver/qx/c_sdk/Display/KestelFixture.h"

namespace Testing {
namespace {

using testing::Each;

using KestelOptions = KestelFixture;

TEST_F(KestelOptions, KeepTheScreenAndPatchForEachMode) {
    Plug();
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_EMISSION);
    EXPECT_EQ(Get(QX_KEY_AVAILABLE_MODES), "SingleEmission;SingleAmbientLight");
    EXPECT_EQ(Get(QX_KEY_SCREEN_TYPE), "not set");
    EXPECT_EQ(Get(QX_KEY_PATCH_INTENSITY), "Auto");
    EXPECT_EQ(Get(QX_KEY_PHYSICAL_FILTER), "1");
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), std::to_string(Simulator::Display::kSerialNumber));

    Set(QX_KEY_SCREEN_TYPE, "LCD");
    // The value has no effect: the filter still reads "1". The spectrophotometer refuses the same
    // option with an error.
    Set(QX_KEY_PHYSICAL_FILTER, "2");
    EXPECT_EQ(Get(QX_KEY_PHYSICAL_FILTER), "1");
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT);
    // The ambient mode has a screen type of its own, so the "LCD" of the emission mode does not
    // show here, but is back after the switch.
    EXPECT_EQ(Get(QX_KEY_SCREEN_TYPE), "not set");
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
    EXPECT_EQ(Get(QX_KEY_SCREEN_TYPE), "LCD");
    Set(QX_KEY_MEASUREMENT_MODE, "Reset");
    EXPECT_EQ(Get(QX_KEY_SCREEN_TYPE), "not set");

    // Comparing with a std::string compares the text; two char pointers would be compared by
    // address.
    EXPECT_EQ(QX_GetOption("Whatever"), std::string());
    EXPECT_EQ(LastError(), "Unknown argument Whatever");
    // This key is known to the library but does not apply to this device, hence a different
    // message from that for an unknown key.
    EXPECT_EQ(QX_GetOption(QX_KEY_RECOGNITION), std::string());
    EXPECT_EQ(LastError(), "invalid key Recognition for Orvix-Display");
}

TEST_F(KestelOptions, RefuseModesThatTheModelLacks) {
    Plug(9);
    EXPECT_EQ(Get(QX_KEY_AVAILABLE_MODES), QX_MODE_EMISSION);
    EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT), QX_ModeNotSupported);
    EXPECT_EQ(LastError(), "this device doesn't have ambient light support");
    EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE), QX_ModeNotSupported);
    EXPECT_EQ(LastError(), "this device doesn't support measure modeSingleReflectance");
    // Both refusals leave the mode that was current before.
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_EMISSION);
}

TEST_F(KestelOptions, AMeasurementNeedsAScreenTypeThatItKnows) {
    Colorimeter& instrument = Plug();
    instrument.ShowLcd(Colorimeter::kWhite);
    EXPECT_EQ(QX_TriggerMeasurement(), QX_InvalidArgument);
    EXPECT_EQ(LastError(), "screen type not set");
    // The default value is itself the text "not set", and calibration quotes it like any unknown
    // name.
    EXPECT_EQ(QX_Calibrate(), QX_InvalidArgument);
    EXPECT_EQ(LastError(), "unknown screen type not set");

    Set(QX_KEY_SCREEN_TYPE, "LCD");
    // Setting an unknown intensity is accepted; the measurement finds it.
    Set(QX_KEY_PATCH_INTENSITY, "Dim");
    EXPECT_EQ(QX_TriggerMeasurement(), QX_InvalidArgument);
    EXPECT_EQ(LastError(), "unknown patch intensity Dim");
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);

    Set(QX_KEY_PATCH_INTENSITY, "Bright");
    // The refused measurements above did not count, so the first good one reads "1". The counter
    // goes on to "2", while the new sample replaces the old one and their number stays 1.
    for (const char* count : {"1", "2"}) {
        Measure();
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
        EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), count);
    }
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_TIME), "-1");

    // A count that the host stored goes on from there, and stops at the largest.
    Set(QX_KEY_LAST_CALIBRATION_COUNTER, "2147483646");
    // The stored value is one below the largest signed 32-bit number. The first measurement
    // reaches 2147483647, and the second must stay there instead of wrapping to a negative count.
    Measure();
    Measure();
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "2147483647");
}

TEST_F(KestelOptions, CheckTheIndexAndTheBufferOfEachColour) {
    Colorimeter& instrument = Plug();
    Set(QX_KEY_SCREEN_TYPE, "LCD");
    // Filled with a recognisable value, to show at the end that no refused call wrote into it.
    Floats colour(QX_TRISTIMULUS_SIZE, 7.0f);
    // The buffer is checked before the index, so null is reported even where the index is wrong
    // too. Index -1 stands for the latest sample and, without one, is reported as index 0. In "(1
    // > 1)" the first number is the index and the second the number of samples.
    const struct {
        std::int32_t index;
        float* buffer;
        QX_ErrorType code;
        const char* message;
    } kBeforeAMeasurement[] =
        {
            {-1, nullptr, QX_InvalidArgument, "parameter must not be null"},
            {-1, colour.data(), QX_IndexOutOfRange, "index 0 out of range"},
            {0, colour.data(), QX_IndexOutOfRange, "index out of range (0 > 0)"},
            {-2, colour.data(), QX_InvalidArgument, "index < 0 !"},
        },
      kAfterIt[] = {
          {-1, nullptr, QX_InvalidArgument, "parameter must not be null"},
          {0, nullptr, QX_InvalidArgument, "parameter must not be null"},
          {1, colour.data(), QX_IndexOutOfRange, "index out of range (1 > 1)"},
      };
    for (const auto& call : kBeforeAMeasurement) {
        EXPECT_EQ(QX_GetTriStimulus(call.buffer, call.index), call.code) << call.index;
        EXPECT_EQ(LastError(), call.message);
    }
    instrument.ShowLcd(Colorimeter::kWhite);
    Measure();
    for (const auto& call : kAfterIt) {
        EXPECT_EQ(QX_GetTriStimulus(call.buffer, call.index), call.code) << call.index;
        EXPECT_EQ(LastError(), call.message);
    }
    EXPECT_THAT(colour, Each(7.0f));
    EXPECT_EQ(ColourOf(-1), ColourOf(0));
}

TEST_F(KestelOptions, RefuseWhatOnlyTheSpectrophotometerCanDo) {
    Colorimeter& instrument = Plug();
    Set(QX_KEY_SCREEN_TYPE, "LCD");
    instrument.ShowLcd(Colorimeter::kWhite);
    Measure();
    Floats values(QX_SPECTRUM_SIZE, 7.0f);
    std::int32_t filter = 7;
    // The calls run in order while the array is built, so the codes are kept for all of them, but
    // the last error is that of the fifth. That is why one message is compared below, and the
    // others serve as labels.
    const struct {
        QX_ErrorType code;
        const char* message;
    } kRefusals[] = {
        {QX_TriggerCountedScan(5), "This device doesn't support scanning"},
        {QX_GetSpectrum(values.data(), 0), "This device can measure tristimulus only"},
        {QX_GetDensities(values.data(), &filter, 0), "This device doesn't support densities"},
        {QX_GetDensity(values.data(), 0), "This device doesn't support densities"},
        {QX_SetSubstrate(values.data()), "This device doesn't support densities"},
    };
    for (const auto& refusal : kRefusals) {
        EXPECT_EQ(refusal.code, QX_WrongDeviceType) << refusal.message;
    }
    EXPECT_EQ(LastError(), kRefusals[4].message);
    EXPECT_THAT(values, Each(7.0f));
    EXPECT_EQ(filter, 7);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
}

}  // namespace
}  // namespace Testing

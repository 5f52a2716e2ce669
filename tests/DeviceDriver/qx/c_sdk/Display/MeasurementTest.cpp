/*
 * Checks that the colorimeter's context turns the light shown to a simulated instrument into the
 * right CIEXYZ and Lab values, and that a failure leaves no sample behind. A typical test plugs in
 * an instrument of some kind, sets the screen type or the ambient mode, shows a light, and
 * compares the colour read back. The kind decides how calibration works, which matrices exist and
 * whether ambient light can be measured. Other tests unplug the instrument, inject transfer faults
 * or spoil its EEPROM, and then check the error code, the samples and the mode.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "DeviceDriver/qx/c_sdk/Display/KestelFixture.h"

namespace Testing {
namespace {

using testing::FloatNear;
using Triple = Colorimeter::Triple;

/// Within a percent of each value.
auto Reads(const Triple& xyz) {
    std::vector<testing::Matcher<float>> components;
    // The margin grows with the value: 45.2 may be off by 0.452, but 8.3 by no more than 0.083.
    // std::abs keeps it from going negative, which FloatNear does not accept.
    for (const double value : xyz) {
        components.push_back(
            FloatNear(static_cast<float>(value), static_cast<float>(0.01 * std::abs(value))));
    }
    return testing::ElementsAreArray(components);
}

class KestelMeasurement : public KestelFixture {
protected:
    // Sets the colour space itself, so that a test may call it in any mode without preparing the
    // context. Index -1 stands for the latest sample.
    static Floats MeasureXyz() {
        Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
        Measure();
        return ColourOf(-1);
    }
};

TEST_F(KestelMeasurement, CalibratesAndReadsEachKindOnEachScreen) {
    const Triple orange{45.2, 35.1, 8.3};
    // Every kind that opens and has a matrix for each screen. Kind 2 cannot find a CRT's refresh rate, and
    // counts over a fixed second instead.
    const struct {
        int kind;
        bool takesDarkOffsets;  // else a CRT calibration looks for the refresh rate
        // Several of these lie above the largest signed 32-bit number. Read as signed, 0x80000000
        // would show as -2147483648 instead of 2147483648.
        std::uint32_t serialNumber;
    } kKinds[] = {{2, false, 1},      {4, false, 0x7FFFFFFF},  {9, true, 0x80000000},
                  {11, true, 271828}, {19, false, 0xF0000000}, {20, false, 0xFFFFFFFE}};
    for (const auto& [kind, takesDarkOffsets, serialNumber] : kKinds) {
        SCOPED_TRACE(kind);
        Colorimeter& instrument = mBench.Add<Colorimeter>(kind);
        // The serial number is stored from address 0 on, and is written before the context is
        // selected, so that it is in place when the instrument is opened.
        instrument.SetEeprom(0, Simulator::Display::IntegerBytes(serialNumber));
        Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
        EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), std::to_string(serialNumber));

        const struct {
            const char* screen;
            std::function<void(const Triple&)> show;
        } kScreens[] = {
            {"LCD", [&](const Triple& xyz) { instrument.ShowLcd(xyz); }},
            {"CRT", [&](const Triple& xyz) { instrument.ShowCrt(xyz, 75); }},
        };
        for (const auto& [screen, show] : kScreens) {
            SCOPED_TRACE(screen);
            Set(QX_KEY_SCREEN_TYPE, screen);
            // Kinds that take dark offsets are calibrated with the sensor covered. The others must
            // see the lit screen, since a CRT calibration looks for the refresh rate in its light.
            if (takesDarkOffsets) {
                instrument.Cover();
            } else {
                show(Colorimeter::kWhite);
            }
            // Stops the test on failure, since a reading after a failed calibration would say
            // nothing about the matrices.
            ASSERT_EQ(QX_Calibrate(), QX_NoError) << LastError();
            show(orange);
            EXPECT_THAT(MeasureXyz(), Reads(orange));
        }
        // Leaves the next pass a library without state and a bench on which its own instrument is
        // the one plugged in.
        ResetLibrary();
        instrument.Unplug();
    }
}

TEST_F(KestelMeasurement, KindTenOpensButHasNoMatrixToSelect) {
    Colorimeter& instrument = Plug(10);
    EXPECT_EQ(QX_IsConnected(), QX_NoError);
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), std::to_string(Simulator::Display::kSerialNumber));
    // Opening and reading the serial number work; the missing matrix shows when calibrating or
    // measuring, for both screen types and with the same code.
    for (const char* screen : {"LCD", "CRT"}) {
        SCOPED_TRACE(screen);
        Set(QX_KEY_SCREEN_TYPE, screen);
        instrument.Cover();
        EXPECT_EQ(QX_Calibrate(), QX_InvalidArgument);
        EXPECT_EQ(LastError(), "operation failed with code -504");
        instrument.ShowLcd(Colorimeter::kWhite);
        EXPECT_EQ(QX_TriggerMeasurement(), QX_InvalidArgument);
        EXPECT_EQ(LastError(), "operation failed with code -504");
    }
}

TEST_F(KestelMeasurement, ReadsAmbientLightInLuxWhateverTheScreenType) {
    Colorimeter& instrument = Plug();
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT);
    // Neither text names a known value. In emission mode a measurement would refuse them, but the
    // ambient mode does not look at them.
    Set(QX_KEY_SCREEN_TYPE, "nonsense");
    Set(QX_KEY_PATCH_INTENSITY, "nonsense");
    // Y, here 500, is the illuminance in lux.
    const Triple daylight{548.3, 500, 177.9};
    instrument.ShowAmbient(daylight);
    EXPECT_THAT(MeasureXyz(), Reads(daylight));
    EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "1");

    // The emission mode keeps its own sample.
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
}

TEST_F(KestelMeasurement, ItsWhiteIsEqualEnergyAtOneHundred) {
    Colorimeter& instrument = Plug();
    Set(QX_KEY_SCREEN_TYPE, "LCD");
    struct {
        Triple xyz;
        Floats lab;
    } const kCases[] = {
        {{100, 100, 100}, {100, 0, 0}}, {{50, 50, 50}, {76.0693f, 0, 0}},  // 116 ∛0.5 - 16
    };
    // With X = Y = Z, the ratios to an equal-energy white are all alike, so a and b are 0. Against
    // D65, with X near 95 and Z near 109, the same light would show a tint.
    for (const auto& light : kCases) {
        instrument.ShowLcd(light.xyz);
        Set(QX_KEY_COLOR_SPACE, "CIELab");
        Measure();
        EXPECT_THAT(ColourOf(), Near(light.lab, 0.5f));
    }
}

TEST_F(KestelMeasurement, KeepsItsModeWhenItOpensTheInstrumentAgain) {
    Colorimeter& instrument = Plug();
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT);
    instrument.ShowAmbient({548.3, 500, 177.9});
    instrument.Unplug();
    EXPECT_EQ(QX_TriggerMeasurement(), QX_DeviceNotConnected);

    instrument.PlugIn();
    // The simulated light outlasts the unplugging, so the same reading proves that the library
    // measures ambient light again without being told the mode anew.
    EXPECT_THAT(MeasureXyz(), Reads({548.3, 500, 177.9}));
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_AMBIENT_LIGHT);

    // A measurement that fails at first is tried again on the instrument opened anew, in the same mode.
    // Before it, the call asks twice whether the instrument is connected.
    const std::size_t before = instrument.TransferCount();
    ASSERT_EQ(QX_IsConnected(), QX_NoError);
    // If one connection check takes n transfers, skipping 2n lets both checks pass and puts the
    // fault on the transfer after them. A change in the number of checks moves the fault
    // elsewhere.
    instrument.Inject({.skip = 2 * (instrument.TransferCount() - before)});
    EXPECT_THAT(MeasureXyz(), Reads({548.3, 500, 177.9}));
    EXPECT_EQ(instrument.FaultsFired(), 1U);
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_AMBIENT_LIGHT);

    // Another instrument in its place lacks ambient light: only measuring fails, until the host switches
    // mode.
    instrument.Unplug();
    // Kind 9 has no ambient sensor. The chosen mode stays readable, and is refused when it is
    // used.
    instrument.Become(9);
    instrument.PlugIn();
    EXPECT_EQ(QX_IsConnected(), QX_NoError);
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_AMBIENT_LIGHT);
    EXPECT_EQ(QX_TriggerMeasurement(), QX_ModeNotSupported);
    EXPECT_EQ(QX_Calibrate(), QX_ModeNotSupported);
    EXPECT_EQ(LastError(), "this device doesn't have ambient light support");
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
    // Screen types are kept per mode, and so far this context has been in ambient mode alone, so
    // the emission mode still needs one.
    Set(QX_KEY_SCREEN_TYPE, "LCD");
    instrument.ShowLcd(Colorimeter::kWhite);
    EXPECT_THAT(MeasureXyz(), Reads(Colorimeter::kWhite));
}

TEST_F(KestelMeasurement, NeverCalibratesAsAnLcdForWantOfAConnection) {
    Colorimeter& instrument = Plug();
    Set(QX_KEY_SCREEN_TYPE, "CRT");
    instrument.ShowCrt(Colorimeter::kWhite);
    // Leaves a sample behind, which must be gone after the failed calibration.
    Measure();

    // The connection test asks for the version, and so does opening. Here the instrument answers the opening
    // in between, but neither test. As an LCD it would calibrate without asking anything more.
    instrument.Inject({.times = 2, .matches = [versions = 0](const Simulator::Transfer& transfer) mutable {
                           constexpr Simulator::UsbSetup kAskForVersion{0xC2, 0, 1, 0};
                           return transfer.setup == kAskForVersion && ++versions % 2 == 1;
                       }});
    EXPECT_EQ(QX_Calibrate(), QX_DeviceNotConnected);
    EXPECT_EQ(LastError(), "qx-Display not connected !");
    EXPECT_EQ(instrument.FaultsFired(), 2U);
    // The two faults are used up and the instrument answers again, so the count is 0. Once it is
    // unplugged, the count below is -1.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);

    instrument.Unplug();
    for (const auto call : {QX_Calibrate, QX_TriggerMeasurement}) {
        EXPECT_EQ(call(), QX_DeviceNotConnected);
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), -1);
    }
}

TEST_F(KestelMeasurement, AReadingWithoutAChromaticityIsAFailure) {
    // The LCD matrix of kind 9 is nine floats from byte 4 on, a row for each of X, Y and Z.
    constexpr std::size_t kLcdMatrix = 4;
    constexpr std::size_t kFloat = 4;
    const struct {
        const char* name;
        std::function<void(Colorimeter&)> spoil;
    } kCases[] = {
        {"an erased matrix", [](Colorimeter& instrument) { instrument.EraseEeprom(kLcdMatrix, 9 * kFloat); }},
        {"a matrix that sees no luminance, so that y is 0",
         [](Colorimeter& instrument) {
             // Entries 3 to 5 are the row of Y, at bytes 16, 20 and 24. With them at 0, Y is 0 for
             // any light, and so is y = Y / (X + Y + Z).
             for (std::size_t column = 0; column < 3; ++column) {
                 instrument.SetEeprom(kLcdMatrix + (3 + column) * kFloat, Simulator::Display::FloatBytes(0));
             }
         }},
    };
    for (const auto& matrix : kCases) {
        SCOPED_TRACE(matrix.name);
        Colorimeter& instrument = Plug(9);
        matrix.spoil(instrument);
        Set(QX_KEY_SCREEN_TYPE, "LCD");
        instrument.ShowLcd(Colorimeter::kWhite);
        EXPECT_EQ(QX_TriggerMeasurement(), QX_OperationFailed);
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
        // The next case adds an instrument of its own, so this one and its context have to go
        // first.
        ResetLibrary();
        instrument.Unplug();
    }
}

}  // namespace
}  // namespace Testing

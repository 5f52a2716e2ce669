/*
 * Drives the C SDK through its exported functions and checks that the library keeps separate state
 * for the contexts that a host selects. The tests plug simulated instruments into mBench, choose a
 * context by writing QX_KEY_DEVICE_TYPE, and read options, samples, handlers and error texts back.
 * The selection is shared by the whole library, so a call acts on the context selected last and
 * the order of the calls matters. Beyond that, the tests pin down what the resets drop, how an
 * error and its trace read, and what registering a handler returns.
 */
#include <gmock/gmock.h>

#include "DeviceDriver/qx/c_sdk/Reports.h"
#include "Spectrophotometer/Truth.h"

namespace Testing {
namespace {

using testing::Contains;

// Compared as a whole, with the two spaces before "Build", so a change of version has to change
// this text too.
constexpr const char* kVersion = "Version 3.1.0  Build 103";

class Contexts : public SdkFixture {
protected:
    static void Select(const char* deviceType) { Set(QX_KEY_DEVICE_TYPE, deviceType); }

    // The tests compare this with the first value of TrueLab, so the current context must still
    // report its colours in Lab.
    static float Lightness() { return ColourOf()[0]; }
};

TEST_F(Contexts, WithoutAnInstrumentAnswerWhatNeedsNone) {
    for (const char* deviceType : {QX_DEVICE_SPECTROPHOTOMETER, "Orvix5", QX_DEVICE_COLORIMETER}) {
        SCOPED_TRACE(deviceType);
        // Each device type starts from a reset library, so that the pass before cannot colour the
        // answers.
        ResetLibrary();
        Select(deviceType);
        // A handler belongs to the context that is current when it is registered, so this has to
        // follow Select.
        const auto reports = RecordErrors();
        EXPECT_EQ(QX_IsConnected(), QX_DeviceNotConnected);
        EXPECT_EQ(QX_KeyPressed(), QX_DeviceNotConnected);
        // The return value has no room for an error code: -1 marks the failure, while 0 would mean
        // a connected instrument without samples. The code itself arrives through the handler.
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), -1);
        EXPECT_THAT(*reports,
                    Contains(Report{"QX_GetNumberOfAvailableSamples", QX_DeviceNotConnected, LastError()}));
        EXPECT_EQ(Get(QX_KEY_CONNECTION), "no");
        EXPECT_EQ(Get(QX_KEY_VERSION), kVersion);
        EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), deviceType);
        // The option for the same count answers with an empty text, where the function answers -1.
        EXPECT_EQ(Get(QX_KEY_AVAILABLE_SAMPLES), "");
        EXPECT_EQ(QX_TriggerMeasurement(), QX_DeviceNotConnected);
        EXPECT_EQ(QX_Calibrate(), QX_DeviceNotConnected);
        // Without a mode to name, the reset of the current one has nothing to reset.
        reports->clear();
        EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MEASUREMENT_MODE_RESET), QX_InvalidArgument);
        EXPECT_EQ(reports->back(),
                  (Report{"QX_SetOption", QX_InvalidArgument, "parameter must not be empty"}));
    }
}

// The first read finds just the colorimeter and settles on it. Plugging in a spectrophotometer
// afterwards does not move that choice; it takes the reset of all to make the next read search
// again.
TEST_F(Contexts, FirstCallPrefersASpectrophotometerAndAResetOfAllLooksAgain) {
    mBench.Add<Colorimeter>();
    EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), QX_DEVICE_COLORIMETER);
    mBench.Add<Spectrophotometer>();
    EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), QX_DEVICE_COLORIMETER);
    Set(QX_KEY_MEASUREMENT_MODE, QX_MEASUREMENT_MODE_RESET_ALL);
    EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), QX_DEVICE_SPECTROPHOTOMETER);
}

// The first half leaves three contexts in three different states, and the second half visits them
// again in the same order to see that none has changed another.
TEST_F(Contexts, TwoSpectrophotometersAndAColorimeterKeepTheirOwnState) {
    auto& first = mBench.Add<Spectrophotometer>(Spectrophotometer::Model{.serialNumber = 111});
    auto& second = mBench.Add<Spectrophotometer>(Spectrophotometer::Model{.serialNumber = 222});
    auto& display = mBench.Add<Colorimeter>();
    const Scenes::Spectrum grey = Scenes::Flat(0.5);
    const Scenes::Spectrum green = Scenes::Printed(1, 0, 1);

    Select(QX_DEVICE_SPECTROPHOTOMETER);
    // Kept in a variable because its address is compared when the context is visited again.
    const QX_ErrorHandler firstHandler = [](auto...) {};
    QX_RegisterErrorHandler(firstHandler);
    Calibrate(first);
    Measure(first, Scenes::Patch(grey));
    Set(QX_KEY_ILLUMINATION, "D50");

    // Numbers count from 0, so this is the second spectrophotometer, with serial number 222.
    Select("Orvix1");
    Calibrate(second, QX_MODE_REFLECTANCE_SCAN);
    second.Present(Scenes::Patch(green));
    EXPECT_EQ(QX_TriggerCountedScan(4), QX_NoError) << LastError();
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
    // The refused count must not cost the scan mode its four samples, which are counted again
    // further down.
    EXPECT_EQ(QX_TriggerCountedScan(0), QX_InvalidArgument);

    Select(QX_DEVICE_COLORIMETER);
    Set(QX_KEY_SCREEN_TYPE, "LCD");
    Set(QX_KEY_COLOR_SPACE, "CIEXYZ");
    display.ShowLcd(Colorimeter::kWhite);
    Measure();

    Select(QX_DEVICE_SPECTROPHOTOMETER);
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), "111");
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "D50");
    // Registering null hands back the handler registered before, which makes it a way to read the
    // handler, but also removes it.
    EXPECT_EQ(QX_RegisterErrorHandler(nullptr), firstHandler);
    // A flat 0.5 has L* 116 ∛0.5 - 16 = 76.07 under any illuminant, so this checks the sample and
    // not the D50.
    EXPECT_NEAR(Lightness(), Scenes::TrueLab(grey)[0], 0.2);

    Select("Orvix1");
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), "222");
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_EMISSION);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "Emission");
    // Nothing was registered while this context was current, so the first context's handler must
    // not show up here.
    EXPECT_EQ(QX_RegisterErrorHandler(nullptr), nullptr);
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 4);
    // Unlike the grey, a green patch has an L* that depends on the illuminant, so D50 is set
    // before the comparison.
    Set(QX_KEY_ILLUMINATION, "D50");
    for (std::int32_t index = 0; index < 4; ++index) {
        EXPECT_NEAR(ColourOf(index)[0], Scenes::TrueLab(green)[0], 0.3);
    }

    Select(QX_DEVICE_COLORIMETER);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    // Component 1 is Y, as this context was left in CIEXYZ.
    EXPECT_NEAR(ColourOf()[1], Colorimeter::kWhite[1], 1);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "D65");
}

TEST_F(Contexts, ResetDropsAContextOrOneModeOnly) {
    auto& instrument = mBench.Add<Spectrophotometer>();
    mBench.Add<Colorimeter>();
    // Marks a fresh context with one sample, illuminant A and a handler, so that a test can tell
    // from these what a reset took away. The refused scan at the end leaves the sample in place.
    // The cases change this state, so they run it again first.
    const auto prepare = [&] {
        ResetLibrary();
        Calibrate(instrument);
        Measure(instrument, Scenes::Patch(Scenes::Flat(0.5)));
        Set(QX_KEY_ILLUMINATION, "A");
        QX_RegisterErrorHandler([](auto...) {});
        EXPECT_EQ(QX_TriggerCountedScan(0), QX_InvalidArgument);
    };

    // Another mode's reset leaves this one alone.
    prepare();
    Set(QX_KEY_RESET, QX_MODE_EMISSION);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "A");

    // This mode's reset restores its options, and keeps the context.
    prepare();
    Set(QX_KEY_MEASUREMENT_MODE, QX_MEASUREMENT_MODE_RESET);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "D65");
    EXPECT_NE(QX_RegisterErrorHandler(nullptr), nullptr);

    // A device type's reset drops its context, and makes it current.
    for (const char* type : {QX_DEVICE_SPECTROPHOTOMETER, QX_DEVICE_COLORIMETER}) {
        prepare();
        Set(QX_KEY_RESET, type);
        EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), type);
        // Goes back to the spectrophotometer, whose marks show whether the reset reached it. After
        // a reset of the colorimeter they are all still there: the handler, illuminant A and one
        // sample.
        Select(QX_DEVICE_SPECTROPHOTOMETER);
        const bool dropped = std::string_view(type) == QX_DEVICE_SPECTROPHOTOMETER;
        EXPECT_EQ(QX_RegisterErrorHandler(nullptr) == nullptr, dropped);
        EXPECT_EQ(Get(QX_KEY_ILLUMINATION), dropped ? "D65" : "A");
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), dropped ? 0 : 1);
        Measure();
    }

    // "ResetAll" is only a value of the mode, not a key.
    prepare();
    // The call succeeds because unknown keys are accepted and stored, but it resets nothing.
    EXPECT_EQ(QX_SetOption(QX_MEASUREMENT_MODE_RESET_ALL, QX_RESET_ALL), QX_NoError);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    EXPECT_EQ(Get(QX_KEY_ILLUMINATION), "A");
}

TEST_F(Contexts, LastErrorIsThatOfThePreviousCallWithItsTrace) {
    auto& instrument = mBench.Add<Spectrophotometer>();
    EXPECT_EQ(Get(QX_KEY_EXTENDED_ERROR), "no error\n\n\n");
    Floats buffer(QX_SPECTRUM_SIZE);
    EXPECT_EQ(QX_GetSpectrum(buffer.data(), 0), QX_IndexOutOfRange);
    // Both readers are asked twice, because reading the error must not replace it.
    for (const auto reader : {QX_GetOption, QX_GetDeviceInfo}) {
        EXPECT_STREQ(reader(QX_KEY_LAST_ERROR), "index 0 out of range");
        EXPECT_STREQ(reader(QX_KEY_LAST_ERROR), "index 0 out of range");
    }
    const std::string extended = Get(QX_KEY_EXTENDED_ERROR);
    EXPECT_THAT(extended, testing::StartsWith("index 0 out of range\n\n"));
    EXPECT_THAT(extended, testing::HasSubstr("SampleCache::operator[](): "));
    // The pattern has to match the whole text, so it pins the exported function, with its file and
    // line, as the last entry of the trace.
    EXPECT_THAT(extended, testing::MatchesRegex(".*::QX_GetSpectrum\\(\\): .*qx_c_sdk.cpp:[0-9]+\n"));

    // The type of the cause stands on the second line, as C++ names it.
    EXPECT_EQ(QX_SetOption(QX_KEY_DEVICE_TYPE, "OrvixABC"), QX_OperationFailed);
    EXPECT_EQ(LastError(), "lexical_cast(): fail to convert 'ABC' from std::string to long\n"
                           "Corvane::Utilities::Exceptions::InvalidArgumentException\n");
    EXPECT_THAT(Get(QX_KEY_EXTENDED_ERROR), testing::StartsWith(LastError() + "\n"));
    // A log item of the wrong type fails the mode's measurements.
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
    // The point makes the value a floating number, which this item does not take. Setting it
    // succeeds, and the error surfaces when the instrument is used.
    Set("10002", "1.5");
    EXPECT_EQ(QX_Calibrate(), QX_OperationFailed);
    EXPECT_EQ(LastError(), "wrong type or length for log item 10002\nDataException\n");
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE);
    // A call that succeeds wipes the error of the call before.
    EXPECT_EQ(QX_IsConnected(), QX_NoError);
    EXPECT_EQ(LastError(), "no error");

    // A lost instrument is the one failure that keeps the type of its cause, and all of its trace.
    instrument.Unplug();
    EXPECT_EQ(QX_TriggerMeasurement(), QX_DeviceNotConnected);
    const std::string lost = Get(QX_KEY_EXTENDED_ERROR);
    EXPECT_THAT(lost, testing::HasSubstr("\nIOException\n"));
    // [^\n]* keeps the file name on the line of the function, so the exported call must be the
    // last line here too.
    EXPECT_THAT(lost,
                testing::MatchesRegex(".*\n::QX_TriggerMeasurement\\(\\): [^\n]*qx_c_sdk.cpp:[0-9]+\n"));
}

TEST_F(Contexts, DeviceTypeNamesReadBackAsTheyAreMeant) {
    // Space before the number and letters after it are ignored, so "Orvix 3" and "Orvix3x" both
    // mean 3. Number 0 reads back as the plain name of the spectrophotometer, and 1000 as that of
    // the colorimeter.
    const std::pair<const char*, const char*> names[] = {
        {"Orvix 3", "Orvix3"},
        {"Orvix3x", "Orvix3"},
        {"Orvix0", QX_DEVICE_SPECTROPHOTOMETER},
        {"Orvix127", "Orvix127"},
        {"Orvix1000", QX_DEVICE_COLORIMETER},
        {QX_DEVICE_COLORIMETER, QX_DEVICE_COLORIMETER},
        {QX_DEVICE_SPECTROPHOTOMETER, QX_DEVICE_SPECTROPHOTOMETER},
    };
    for (const auto& [name, type] : names) {
        Select(name);
        EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), type) << name;
        // What reads back selects the same context.
        Select(Get(QX_KEY_DEVICE_TYPE).c_str());
        EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), type) << name;
    }
}

TEST_F(Contexts, RegisteringReturnsTheHandlerBeforeOrTheOneGiven) {
    // Two separate lambdas, because the test tells the handlers apart by their addresses.
    const QX_ErrorHandler first = [](auto...) {};
    const QX_ErrorHandler second = [](auto...) {};
    const QX_DeviceMessageHandler messages = [](auto...) {};
    EXPECT_EQ(QX_RegisterErrorHandler(first), nullptr);
    EXPECT_EQ(QX_RegisterErrorHandler(second), first);
    EXPECT_EQ(QX_RegisterErrorHandler(nullptr), second);
    // Unlike the error handler's registration, this one answers with the handler just given, even
    // the first time.
    EXPECT_EQ(QX_RegisterDeviceMessageHandler(messages), messages);
    EXPECT_EQ(QX_RegisterDeviceMessageHandler(messages), messages);
    EXPECT_EQ(QX_RegisterDeviceMessageHandler(nullptr), nullptr);
}

}  // namespace
}  // namespace Testing

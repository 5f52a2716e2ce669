/*
 * Checks what the callbacks of a host may do when they call back into the C interface. The fixture
 * resets the library, calibrates a simulated spectrophotometer and measures one sample of 0.5, by
 * which the tests can tell whether an inner call has changed the outer state. Error and progress
 * callbacks run within the call that causes them, whereas device messages come from another thread
 * and are awaited through promises. Handlers refer to locals of the test, so these must outlive
 * them.
 */
#include <chrono>
#include <future>

#include <gmock/gmock.h>

#include "DeviceDriver/qx/c_sdk/Reports.h"

namespace Testing {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

constexpr const char* kOutOfRange = "index 7 out of range";

/// A calibrated spectrophotometer with one sample, and a host whose callbacks call back in.
class Callbacks : public SdkFixture {
protected:
    void SetUp() override { Prepare(); }

    // Runs again for each error handler case, so that a case which drops the sample or the mode
    // doesn't affect the next.
    void Prepare() {
        ResetLibrary();
        Calibrate(mInstrument);
        Measure(mInstrument, Scenes::Patch(Scenes::Flat(0.5)));
    }

    Spectrophotometer& mInstrument = mBench.Add<Spectrophotometer>();
    Floats mBuffer = Floats(QX_SPECTRUM_SIZE);
};

TEST_F(Callbacks, ErrorHandlerThatCallsBackInLeavesTheOuterResultAndIsNotCalledAgain) {
    struct Case {
        const char* what;
        std::function<void(Floats& buffer)> inside;
        // The defaults fit a case that changes nothing: the outer error stands, and the one sample
        // is still there.
        std::string lastErrorAfter = kOutOfRange;
        std::int32_t samplesAfter = 1;
    };
    const Case cases[] = {
        {"queries the error", [](Floats&) { EXPECT_EQ(LastError(), kOutOfRange); }},
        {"succeeds", [](Floats&) { EXPECT_EQ(QX_IsConnected(), QX_NoError); }},
        {"fails the same way",
         [](Floats& buffer) { EXPECT_EQ(QX_GetSpectrum(buffer.data(), 7), QX_IndexOutOfRange); }},
        {"fails otherwise", [](Floats&) { EXPECT_EQ(QX_TriggerCountedScan(-1), QX_InvalidArgument); }},
        {"resets the mode",
         [](Floats&) {
             EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MEASUREMENT_MODE_RESET), QX_NoError);
         },
         kOutOfRange, 0},
        // The instrument is closed at once, so that it can be opened again from inside.
        {"drops every context and reopens the instrument",
         [](Floats&) {
             EXPECT_EQ(QX_SetOption(QX_KEY_RESET, QX_RESET_ALL), QX_NoError);
             EXPECT_EQ(QX_IsConnected(), QX_NoError);
         },
         "no error", 0},
        {"throws", [](Floats&) { throw 42; }},
    };
    for (const auto& [what, inside, lastErrorAfter, samplesAfter] : cases) {
        SCOPED_TRACE(what);
        Prepare();
        const auto reports = RecordErrors([&, inside = inside] { inside(mBuffer); });
        // Index 7 fails because there is one sample. Errors made inside the handler must not be
        // reported, so exactly one report is expected.
        EXPECT_EQ(QX_GetSpectrum(mBuffer.data(), 7), QX_IndexOutOfRange);
        EXPECT_THAT(*reports, ElementsAre(Report{"QX_GetSpectrum", QX_IndexOutOfRange, kOutOfRange}));
        EXPECT_EQ(LastError(), lastErrorAfter);
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), samplesAfter);
        // The library has to stay usable after each case, even if the handler has reopened the
        // instrument or thrown.
        Measure();
    }
}

TEST_F(Callbacks, ErrorHandlerMayAbandonTheCallWithTheHostsException) {
    // Unlike the 42 above, this exception type passes through the C call to the host. By then the
    // error is recorded and the buffer filled with the invalid value, while the sample itself
    // stays readable.
    OnError([](auto...) { throw QXSDK::Exception(); });
    EXPECT_THROW(QX_GetSpectrum(mBuffer.data(), 7), QXSDK::Exception);
    EXPECT_EQ(LastError(), kOutOfRange);
    EXPECT_THAT(mBuffer, Each(QX_INVALID_VALUE));
    EXPECT_THAT(SpectrumOf(), Near(Floats(QX_SPECTRUM_SIZE, 0.5f), 0.01f));
}

TEST_F(Callbacks, ProgressCallbackMayQueryButNotMeasureResetOrSwitch) {
    Calibrate(mInstrument, QX_MODE_REFLECTANCE_SCAN);
    Set(QX_KEY_RECOGNITION, "yes");
    const auto reports = RecordErrors();
    std::vector<QX_ErrorType> refusals;
    OnProgress([&](RC_Key key, unsigned) {
        // The body runs for one key during the recognition, when the new samples aren't available
        // yet and the count is still 0.
        if (key != RC_ScanLabL) {
            return;
        }
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
        EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE_SCAN);
        EXPECT_EQ(QX_IsConnected(), QX_NoError);
        // A braced list is evaluated from left to right, so the first report below belongs to
        // QX_TriggerMeasurement.
        refusals = {QX_TriggerMeasurement(),
                    QX_TriggerCountedScan(10),
                    QX_Calibrate(),
                    QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE),
                    QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MEASUREMENT_MODE_RESET),
                    QX_SetOption(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER),
                    QX_SetOption(QX_KEY_RESET, QX_RESET_ALL)};
        // A failure in there leaves the outer result alone.
        EXPECT_EQ(QX_GetSpectrum(mBuffer.data(), 0), QX_IndexOutOfRange);
    });
    Measure(mInstrument, Scenes::Strip(Scenes::ChartPatches(3)));

    EXPECT_THAT(refusals, SizeIs(7));
    EXPECT_THAT(refusals, Each(QX_OperationFailed));
    EXPECT_EQ(reports->front(), (Report{"QX_TriggerMeasurement", QX_OperationFailed,
                                        "not possible inside a recognition callback"}));
    // The three patches arrive as if nobody had interfered, and the refused calls leave no error
    // behind.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 3);
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE_SCAN);
    EXPECT_EQ(LastError(), "no error");
}

TEST_F(Callbacks, ProgressCallbackThatThrowsFailsTheRecognitionQuietly) {
    Calibrate(mInstrument, QX_MODE_REFLECTANCE_SCAN);
    Set(QX_KEY_RECOGNITION, "yes");
    const auto reports = RecordErrors();
    OnProgress([](RC_Key key, unsigned) {
        // The exception turns into a return code and an error text, and the error handler isn't
        // called.
        if (key == RC_EdgeLevel) {
            throw 42;
        }
    });
    mInstrument.Present(Scenes::Strip(Scenes::ChartPatches(3)));
    EXPECT_EQ(QX_TriggerMeasurement(), QX_RecognitionFailed);
    EXPECT_EQ(LastError(), "strip recognition failed");
    EXPECT_THAT(*reports, SizeIs(0));

    // Short strips give the progress callbacks too few patches for the spacing statistics. The callbacks
    // belong to no context, so they outlast a switch and a reset.
    std::map<RC_Key, unsigned> counts;
    // Keeps the last count for each key, so a longer strip overwrites the values of the one
    // before.
    OnProgress([&](RC_Key key, unsigned count) { counts[key] = count; });
    Set(QX_KEY_DEVICE_TYPE, QX_DEVICE_COLORIMETER);
    Set(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER);
    // Calibration and the recognition setting are made again after the reset, whereas the callback
    // is not registered a second time.
    Calibrate(mInstrument, QX_MODE_REFLECTANCE_SCAN);
    Set(QX_KEY_RECOGNITION, "yes");
    for (const std::size_t patches : {1U, 2U}) {
        Measure(mInstrument, Scenes::Strip(Scenes::ChartPatches(patches)));
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), patches);
        EXPECT_EQ(counts[RC_PatchPosition], patches);
        EXPECT_EQ(counts[RC_PatchSpacingDeviation], 1U);
    }
}

TEST_F(Callbacks, DeviceMessageHandlerMayMeasureButNotDropItsOwnContext) {
    std::promise<void> handled;
    std::string serialNumber;
    std::vector<QX_ErrorType> codes;
    OnMessage([&](QX_DeviceMessage message, const char* serial) {
        if (message != QX_KeyPressedMessage) {
            return;
        }
        serialNumber = serial;
        // Dropping the context waits for the running handler, so a drop from inside it would wait
        // for itself and is refused. Measuring is allowed.
        codes = {QX_SetOption(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER),
                 QX_SetOption(QX_KEY_RESET, QX_RESET_ALL), QX_TriggerMeasurement()};
        handled.set_value();
    });
    mInstrument.PressButton();
    // Once the future is ready, what the handler wrote before setting the promise is visible here.
    // The time limit turns a lost message into a failure instead of a hang.
    ASSERT_EQ(handled.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);

    EXPECT_EQ(serialNumber, "123456");
    EXPECT_THAT(codes, ElementsAre(QX_OperationFailed, QX_OperationFailed, QX_NoError));
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    // The first query takes the press, so the second finds none.
    EXPECT_EQ(QX_KeyPressed(), QX_NoError);
    EXPECT_EQ(QX_KeyPressed(), QX_KeyNotPressed);
    // Elsewhere the drop waits for the handler, and then no message reaches the host any more.
    EXPECT_EQ(QX_SetOption(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER), QX_NoError);
    EXPECT_EQ(QX_RegisterErrorHandler(nullptr), nullptr);
}

TEST_F(Callbacks, DeviceMessageHandlerThatThrowsMissesNoLaterMessage) {
    int presses = 0;
    std::promise<void> second;
    OnMessage([&](QX_DeviceMessage message, const char*) {
        // The promise is set at exactly the second press, since setting it twice would throw. The
        // 42 follows after each message, so reaching 2 shows that the first exception didn't stop
        // the delivery.
        if (message == QX_KeyPressedMessage && ++presses == 2) {
            second.set_value();
        }
        throw 42;
    });
    mInstrument.PressButton();
    mInstrument.PressButton();
    ASSERT_EQ(second.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Measuring still works after the handler has thrown. The reset that follows must come before
    // the end of the test, because the handler uses presses and second by reference.
    Measure();
    // Waits for the handler to return.
    Set(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER);
}

}  // namespace
}  // namespace Testing

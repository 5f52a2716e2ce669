/*
 * Feeds the SDK arguments that a host might get wrong, such as null, empty, huge or out-of-range
 * ones, and checks that the library answers with a definite error and goes on working. The fixture
 * prepares a calibrated spectrophotometer with one sample and records the errors that reach the
 * handler; ExpectWorking then proves by a fresh measurement that nothing was upset. Other tests
 * cover the lifetime of the texts that the readers return, the limit of the measurement counter,
 * and the functions that a host calls through addresses read as options. Those must act on the
 * proxy of a live context and ignore other addresses.
 */
#include <climits>
#include <cstdint>

#include <gmock/gmock.h>

#include "DeviceDriver/qx/c_sdk/Reports.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Testing {
namespace {

using testing::Each;
using testing::IsEmpty;

// 1 << 20 is 1,048,576 characters, long enough to overrun a buffer of any usual fixed size.
const std::string kHuge(1 << 20, 'k');
constexpr const char* kNull = "parameter must not be null";
constexpr const char* kEmpty = "parameter must not be empty";

/// A calibrated spectrophotometer with one sample of grey.
class HostInput : public SdkFixture {
protected:
    void SetUp() override {
        Calibrate(mInstrument);
        Measure(mInstrument, Scenes::Patch(Scenes::Flat(0.5)));
        // Recording starts after the setup calls, so the reports hold what the test itself causes.
        mReports = RecordErrors();
    }

    /// What the address key gives, as the pointer that it stands for.
    template <typename Pointer>
    static Pointer AddressOf(const char* key) {
        // The option holds the address as text. It goes through a 64-bit integer, because
        // reinterpret_cast needs an integer to make a pointer from.
        return reinterpret_cast<Pointer>(Corvane::lexical_cast<std::int64_t>(Get(key)));
    }

    /// Measures grey again, which reads L* 76.07 under any illuminant.
    void ExpectWorking() {
        EXPECT_EQ(Get(QX_KEY_DEVICE_TYPE), QX_DEVICE_SPECTROPHOTOMETER);
        EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_REFLECTANCE);
        Measure(mInstrument, Scenes::Patch(Scenes::Flat(0.5)));
        // 116 ∛0.5 - 16 = 76.07. Correction factors left behind would show here: doubled, the grey
        // would read as a perfect white with L* 100.
        EXPECT_NEAR(ColourOf()[0], 76.07, 0.2);
    }

    // Added while the fixture is constructed, so the instrument is there before SetUp calibrates
    // it. The bench belongs to the base class and therefore exists by then.
    Spectrophotometer& mInstrument = mBench.Add<Spectrophotometer>();
    std::shared_ptr<Reports> mReports;
};

TEST_F(HostInput, EachHostileArgumentGetsAClearErrorAndChangesNothing) {
    Floats buffer(QX_SPECTRUM_SIZE);
    std::int32_t filter = 77;
    struct Case {
        const char* what;
        // Stored as a function so that the call happens in the loop, after the reports of the case
        // before have been cleared.
        std::function<QX_ErrorType()> call;
        QX_ErrorType code;
        std::string message;  ///< Empty for any.
    };
    // A reader answers "" and leaves its code to the handler.
    const auto option = [this](const char* key) {
        // The read itself returns no code, so this takes the code of the first report, and counts
        // a silent handler as no error.
        return [this, key] {
            EXPECT_STREQ(QX_GetOption(key), "");
            return mReports->empty() ? QX_NoError : mReports->front().code;
        };
    };
    const auto spectrum = [&](float* into, std::int32_t index) {
        // Copies the pointer and the index, since the parameters are gone by the time the case
        // runs; the buffer outlives the table and is taken by reference.
        return [&buffer, into, index] {
            std::ranges::fill(buffer, 1.0f);
            const QX_ErrorType code = QX_GetSpectrum(into, index);
            // A bad index fills the whole buffer with QX_INVALID_VALUE, so that old values cannot
            // pass for a reading. With a null target the buffer is not involved and keeps its 1.0.
            EXPECT_THAT(buffer, Each(into == nullptr ? 1.0f : QX_INVALID_VALUE));
            return code;
        };
    };
    // The rows run in this order on one context. The huge key is read while it is still unknown,
    // before the one row that succeeds stores it. The texts with % must come back unchanged, which
    // they would not if they were used as a printf format. 4294967296 is 2^32: cut to 32 bits it
    // would be 0 and select the first spectrophotometer. An index of -2 shows as 2^32 - 2 =
    // 4294967294.
    const Case cases[] = {
        // Texts.
        {"null key", [] { return QX_SetOption(nullptr, "yes"); }, QX_InvalidArgument, kNull},
        {"null value", [] { return QX_SetOption(QX_KEY_BEEP, nullptr); }, QX_InvalidArgument, kNull},
        {"empty key", [] { return QX_SetOption("", "yes"); }, QX_InvalidArgument, kEmpty},
        {"empty value", [] { return QX_SetOption(QX_KEY_ILLUMINATION, ""); }, QX_InvalidArgument, kEmpty},
        {"null key read", option(nullptr), QX_InvalidArgument, kNull},
        {"empty key read", option(""), QX_InvalidArgument, kEmpty},
        {"null mode reset", [] { return QX_SetOption(QX_KEY_MEASUREMENT_MODE, nullptr); }, QX_InvalidArgument,
         kNull},
        {"huge unknown key read", option(kHuge.c_str()), QX_InvalidArgument, "Unknown argument " + kHuge},
        {"huge pair stored", [] { return QX_SetOption(kHuge.c_str(), kHuge.c_str()); }, QX_NoError, ""},
        {"huge mode", [] { return QX_SetOption(QX_KEY_MEASUREMENT_MODE, kHuge.c_str()); }, QX_InvalidArgument,
         "No such measure interface " + kHuge},
        {"huge illuminant", [] { return QX_SetOption(QX_KEY_ILLUMINATION, kHuge.c_str()); },
         QX_OperationFailed, ""},
        {"format key read", option("%n%s%n"), QX_InvalidArgument, "Unknown argument %n%s%n"},
        {"format device type", [] { return QX_SetOption(QX_KEY_DEVICE_TYPE, "%n%s"); }, QX_WrongDeviceType,
         "unknown device type \"%n%s\""},
        {"format mode reset", [] { return QX_SetOption(QX_KEY_RESET, "%n"); }, QX_ModeNotSupported,
         "the connected device doesn't support \"%n\" !"},
        // Device types.
        {"device 200", [] { return QX_SetOption(QX_KEY_DEVICE_TYPE, "Orvix200"); }, QX_WrongDeviceType,
         "unknown device type \"Orvix200\""},
        {"device -1", [] { return QX_SetOption(QX_KEY_DEVICE_TYPE, "Orvix-1"); }, QX_WrongDeviceType,
         "unknown device type \"Orvix-1\""},
        {"device 128 reset", [] { return QX_SetOption(QX_KEY_RESET, "Orvix128"); }, QX_WrongDeviceType,
         "unknown device type \"Orvix128\""},
        {"device beyond 32 bits", [] { return QX_SetOption(QX_KEY_DEVICE_TYPE, "Orvix4294967296"); },
         QX_WrongDeviceType, "unknown device type \"Orvix4294967296\""},
        {"device beyond 64 bits",
         [] { return QX_SetOption(QX_KEY_DEVICE_TYPE, "Orvix99999999999999999999"); }, QX_WrongDeviceType,
         "unknown device type \"Orvix99999999999999999999\""},
        {"device below 64 bits reset",
         [] { return QX_SetOption(QX_KEY_RESET, "Orvix-99999999999999999999"); }, QX_WrongDeviceType,
         "unknown device type \"Orvix-99999999999999999999\""},
        {"device without a number", [] { return QX_SetOption(QX_KEY_RESET, "OrvixDisplayX"); },
         QX_OperationFailed, ""},
        {"device in other letters", [] { return QX_SetOption(QX_KEY_DEVICE_TYPE, "orvix"); },
         QX_WrongDeviceType, "unknown device type \"orvix\""},
        // Indices and buffers. -1 stands for 0, and the message shows the index as unsigned.
        {"index -2", spectrum(buffer.data(), -2), QX_IndexOutOfRange, "index 4294967294 out of range"},
        {"index n", spectrum(buffer.data(), 1), QX_IndexOutOfRange, "index 1 out of range"},
        {"index INT32_MIN", spectrum(buffer.data(), INT32_MIN), QX_IndexOutOfRange,
         "index 2147483648 out of range"},
        {"null spectrum", spectrum(nullptr, 0), QX_InvalidArgument, kNull},
        {"null spectrum at -1", spectrum(nullptr, -1), QX_InvalidArgument, kNull},
        {"null colour", [] { return QX_GetTriStimulus(nullptr, -1); }, QX_InvalidArgument, kNull},
        {"null densities", [&] { return QX_GetDensities(nullptr, &filter, 0); }, QX_InvalidArgument, kNull},
        {"null density", [] { return QX_GetDensity(nullptr, 0); }, QX_InvalidArgument, kNull},
        {"null substrate", [] { return QX_SetSubstrate(nullptr); }, QX_InvalidArgument, kNull},
        // Counts.
        {"count -1", [] { return QX_TriggerCountedScan(-1); }, QX_InvalidArgument, "count must be > 0 !!"},
        {"count 0", [] { return QX_TriggerCountedScan(0); }, QX_InvalidArgument, "count must be > 0 !!"},
        {"count INT32_MIN", [] { return QX_TriggerCountedScan(INT32_MIN); }, QX_InvalidArgument,
         "count must be > 0 !!"},
        {"count 5001", [] { return QX_TriggerCountedScan(QX_MAX_SCAN_READINGS + 1); }, QX_InvalidArgument,
         ""},
        {"count INT32_MAX", [] { return QX_TriggerCountedScan(INT32_MAX); }, QX_InvalidArgument, ""},
        // Options that cannot be had here.
        {"filter set", [] { return QX_SetOption(QX_KEY_PHYSICAL_FILTER, "2"); }, QX_InvalidArgument,
         "The physical filter can not be set !!"},
        {"recognition outside a scan", [] { return QX_SetOption(QX_KEY_RECOGNITION, "yes"); },
         QX_ModeNotSupported, "recoginition only supported in reflectance-scan mode"},
    };
    for (const auto& [what, call, code, message] : cases) {
        SCOPED_TRACE(what);
        // Without this, front() would still be the report of an earlier case.
        mReports->clear();
        EXPECT_EQ(call(), code);
        if (code == QX_NoError) {
            EXPECT_THAT(*mReports, IsEmpty());
            continue;
        }
        // One failure makes exactly one report. The test stops otherwise, because front() on an
        // empty list is undefined.
        ASSERT_EQ(mReports->size(), 1U);
        EXPECT_EQ(mReports->front().code, code);
        // What the handler was told and what the host can ask for afterwards must be the same
        // text.
        EXPECT_EQ(LastError(), mReports->front().message);
        if (!message.empty()) {
            EXPECT_EQ(mReports->front().message, message);
        }
    }
    // The null buffer was refused before the filter was written.
    EXPECT_EQ(filter, 77);
    // The sample from SetUp has outlived all the refused calls, those that would have started a
    // scan included.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    ExpectWorking();
}

TEST_F(HostInput, WrongTypeInADriverConditionFailsMeasurementsUntilCorrected) {
    // Punctuation picks the type: without a point, the integration time becomes an integer.
    EXPECT_EQ(QX_SetOption("2009", "1"), QX_NoError);
    // The option was accepted, since the type is not judged until the driver uses it.
    EXPECT_NE(QX_TriggerMeasurement(), QX_NoError);
    // Unlike an argument that is refused at once, a measurement that fails on the way costs the
    // sample taken before.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
    // With a point the text becomes a floating number again, and that alone makes measuring work.
    EXPECT_EQ(QX_SetOption("2009", "0.02"), QX_NoError);
    ExpectWorking();
}

TEST_F(HostInput, ReadersTakeTheirKeyBeforeTheyReplaceTheirResult) {
    // The key points into the text that the call replaces.
    const char* mode = QX_GetOption(QX_KEY_MEASUREMENT_MODE);
    // A reader returns a pointer into its own text and overwrites that text at its next call. The
    // message below must still name the mode, which works only if the key is taken before the
    // result is replaced.
    EXPECT_STREQ(QX_GetOption(mode), "");
    EXPECT_EQ(LastError(), std::string("Unknown argument ") + QX_MODE_REFLECTANCE);
    EXPECT_STREQ(QX_GetDeviceInfo(QX_GetDeviceInfo(QX_KEY_MEASUREMENT_MODE)), "");
    EXPECT_EQ(LastError(), std::string("Unknown argument ") + QX_MODE_REFLECTANCE);
    EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_GetOption(QX_KEY_MEASUREMENT_MODE)), QX_NoError);

    // The handler of the failure reads an option, and the failure still reads as empty.
    OnError([](auto...) { EXPECT_STREQ(QX_GetOption(QX_KEY_VERSION), "Version 3.1.0  Build 103"); });
    EXPECT_STREQ(QX_GetOption(QX_GetOption(QX_KEY_MEASUREMENT_MODE)), "");

    // Each reader keeps its own text until its next call.
    const char* version = QX_GetOption(QX_KEY_VERSION);
    EXPECT_STREQ(QX_GetDeviceInfo(QX_KEY_DEVICE_TYPE), QX_DEVICE_SPECTROPHOTOMETER);
    // The pointer from QX_GetOption is still good, because the call in between went to the other
    // reader.
    EXPECT_STREQ(version, "Version 3.1.0  Build 103");
}

TEST_F(HostInput, MeasurementCountersStopAtTheirLargestValue) {
    auto& display = mBench.Add<Colorimeter>();
    display.ShowLcd(Colorimeter::kWhite);
    Calibrate(mInstrument, QX_MODE_EMISSION);
    mInstrument.Present(Scenes::Source(Scenes::Flat(1)));
    for (const char* type : {QX_DEVICE_SPECTROPHOTOMETER, QX_DEVICE_COLORIMETER}) {
        SCOPED_TRACE(type);
        Set(QX_KEY_DEVICE_TYPE, type);
        // The colorimeter refuses to measure without a screen type, so the loop sets it for both
        // devices.
        Set(QX_KEY_SCREEN_TYPE, "LCD");
        Set(QX_KEY_LAST_CALIBRATION_COUNTER, "2147483646");
        // From 2147483646 the first measurement reaches the largest signed 32-bit number, and the
        // second must leave it there.
        for (int measurement = 0; measurement < 2; ++measurement) {
            Measure();
            EXPECT_EQ(Get(QX_KEY_LAST_CALIBRATION_COUNTER), "2147483647");
        }
    }
}

TEST_F(HostInput, FunctionsBehindAddressesTouchOnlyALiveProxy) {
    Calibrate(mInstrument, QX_MODE_REFLECTANCE);
    Measure(mInstrument, Scenes::Patch(Scenes::Flat(0.5)));
    // Used as a handle: the test passes it back to the functions below and does not look behind
    // it.
    auto* const proxy = AddressOf<void*>(QX_KEY_PROXY_ADDRESS);
    const auto setVector = AddressOf<QX_SetSpectrumVectorFunction>(QX_KEY_SET_SPECTRUM_VECTOR);
    const auto setCorrection = AddressOf<QX_SetCorrecturSpectrumFunction>(QX_KEY_SET_CORRECTUR_SPECTRUM);
    const Floats white(QX_SPECTRUM_SIZE, 1.0f);
    const Floats dark(QX_SPECTRUM_SIZE, 0.1f);
    // Two usable spectra and then a null, so that a count of 2 is valid and a count of 3 runs into
    // the null.
    const float* spectra[] = {white.data(), dark.data(), nullptr};

    // Nothing changes for an unknown proxy, a null that would be read, or a negative count.
    int elsewhere = 0;
    // &elsewhere is a valid address, but not that of a proxy, so it has to be recognised as
    // unknown without being read as one.
    setVector(&elsewhere, spectra, 2);
    setVector(proxy, nullptr, 1);
    setVector(proxy, spectra, -1);
    setVector(proxy, spectra, 3);
    setCorrection(&elsewhere, true, dark.data());
    setCorrection(proxy, true, nullptr);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
    EXPECT_THAT(SpectrumOf(), Near(Floats(QX_SPECTRUM_SIZE, 0.5f), 0.01f));

    // The same array with a count it can serve replaces the measured sample by two.
    setVector(proxy, spectra, 2);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 2);
    // Compared exactly, because these values are handed over and not measured.
    EXPECT_EQ(SpectrumOf(1), dark);

    // Correction factors of 2 double every later reading.
    const Floats twice(QX_SPECTRUM_SIZE, 2.0f);
    setCorrection(proxy, true, twice.data());
    // A patch of 0.25 times the factor 2 must read as 0.5.
    Measure(mInstrument, Scenes::Patch(Scenes::Flat(0.25)));
    EXPECT_THAT(SpectrumOf(), Near(Floats(QX_SPECTRUM_SIZE, 0.5f), 0.01f));
    // Null is fine here, since no factors are read when the correction is switched off.
    setCorrection(proxy, false, nullptr);

    // A proxy whose context is gone is as unknown as any other address, also to the next proxy, which may
    // well be made at the same place, until that gives out its own address.
    for (int context = 0; context < 4; ++context) {
        // Drops the context and with it the proxy that the old address belonged to.
        Set(QX_KEY_RESET, QX_DEVICE_SPECTROPHOTOMETER);
        setVector(proxy, spectra, 2);
        ExpectWorking();
        // Tried again after a measurement, when the new context is in full use and its proxy may
        // stand at the old address.
        setVector(proxy, spectra, 2);
        setCorrection(proxy, true, twice.data());
        // One sample means that the stale address was ignored; the two spectra would have made it
        // 2.
        EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);
        ExpectWorking();
    }
    // Reading the option gives out the address of the current proxy, and from here on it is
    // accepted, even if it equals the old one.
    auto* const next = AddressOf<void*>(QX_KEY_PROXY_ADDRESS);
    setVector(next, spectra, 2);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 2);
    EXPECT_THAT(*mReports, IsEmpty());
}

}  // namespace
}  // namespace Testing
